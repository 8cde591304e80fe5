#include "app/windows/about_form.h"

#include "app/widgets/controls.h"
#include "app/windows/centring.h"
#include "base/version.h"

#include <QFormLayout>
#include <QToolTip>
#include <QUrl>

namespace tamiq {
namespace {

constexpr const char* kMakerInfo = "По вопросам о приборе обращайтесь к его изготовителю.";

QLabel* Selectable(const QString& text, const QString& name)
{
    QLabel* const label = MakeLabel(text, name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == "http" || url.scheme() == "https");
}

QLabel* LinkTo(const QUrl& url)
{
    const QString address = url.toString(QUrl::RemoveUserInfo).toHtmlEscaped();
    QLabel* const link = Named("lblDownloadPage", new QLabel(QString("<a href=\"%1\">%1</a>").arg(address)));
    link->setOpenExternalLinks(true);
    return link;
}

} // namespace

TAboutForm::TAboutForm(const ViscosityLibrary& library, const QString& downloadPage, QWidget* parent)
    : QDialog(parent)
{
    constexpr int kMargin = 18;
    setObjectName("AboutForm");
    setWindowTitle("Велзо-КХ. Коммерческий отчет");
    setPalette(QPalette(palette().button().color(), QToolTip::palette().toolTipBase().color()));

    auto* const form = new QFormLayout(this);
    form->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    form->setSizeConstraint(QLayout::SetFixedSize);
    for (const char* const line : {"Велзо-КХ.", "Коммерческий отчет"}) {
        QLabel* const title = MakeLabel(line);
        title->setProperty("role", "title");
        form->addRow(title);
    }
    form->addRow("Версия", Selectable(ProgramVersion(), "lblVersion"));
    form->addRow(Selectable(kMakerInfo, "memVelzoInfo"));
    form->addRow(
        Field("Контрольные суммы файла Morkan.dll", Selectable('(' + library.Version + ')', "lblMorkanVer")));
    form->addRow("MD5", Selectable(library.MD5, "lblMD5Morkan"));
    form->addRow("CRC32", Selectable(library.Crc32, "lblCRC32Morkan"));

    if (const QUrl url(downloadPage); IsWebAddress(url))
        form->addRow(WideField("Отсюда можно скачать свежую версию:", LinkTo(url)));
    QPushButton* const close = MakeButton("btClose", "Закрыть");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    form->addRow(Field(QString(), close));

    adjustSize();
    CentreOnFirstMonitor(*this);
}

} // namespace tamiq
