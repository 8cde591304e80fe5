#include "app/formats/rtf_reader.h"
#include "app/formats/xls_file.h"
#include "support/paths.h"

namespace tamiq {
namespace {

using testing::ElementsAre;

QStringList ReadWithXlrd(const TextTable& table)
{
    const Bytes bytes = MakeXlsFile(table).value();
    QTemporaryFile file;
    file.open();
    file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    file.flush();
    QProcess xlrd;
    xlrd.setProcessChannelMode(QProcess::MergedChannels);
    xlrd.start("/usr/bin/python3", {test::TestsDir() + "/app/read_xls.py", file.fileName()});
    xlrd.waitForFinished(-1);
    return QString(xlrd.readAll()).trimmed().split(u'\n');
}

TEST(XlsFile, KeepsCyrillicAndTurnsOnlyFiguresIntoNumbers)
{
    EXPECT_THAT(
        ReadWithXlrd({{"Объем, м3", "№", "Дата"}, {"-12,50", "007", "05.03.2024"}, {"3", "", "=1+1"}}),
        ElementsAre("Лист1 3 3", "'Объем, м3'; '№'; 'Дата'", "-12.5 as 0.00; '007'; '05.03.2024'",
                    "3.0 as 0; ''; '=1+1'"));
    EXPECT_EQ(MakeXlsFile({QStringList(257, "x")}), std::nullopt);
}

// More than 7 MB, for which the list of the allocation table's sectors outgrows the header.
TEST(XlsFile, GoesOnInASecondSheet)
{
    const QString filler(50, u'я');
    TextTable table;
    for (int row = 0; row <= 65'536; ++row)
        table.push_back({filler + QString::number(row)});
    const auto cell = [&](const char* number) { return '\'' + filler + number + '\''; };
    EXPECT_THAT(ReadWithXlrd(table), ElementsAre("Лист1 65536 1", cell("0"), cell("1"), cell("65535"),
                                                 "Лист2 1 1", cell("65536")));
}

TEST(RtfReader, KeepsTextAndEmphasisAndSurvivesDamage)
{
    QTextDocument document;
    ASSERT_TRUE(
        ReadRtf(R"({\rtf1{\fonttbl{\f0 Arial;}}{\*\generator x}\qc{\b \'cf\u1091?}\{a\}\par\pard <b>}}}\'f)",
                document));
    EXPECT_TRUE(document.toPlainText().startsWith("Пу{a}\n<b>"));
    EXPECT_EQ(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(document.begin().begin().fragment().text(), "Пу");
    EXPECT_EQ(document.begin().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(ReadRtf("plain", document));
}

} // namespace
} // namespace tamiq
