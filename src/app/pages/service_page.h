#pragma once

#include "app/widgets/grid_view.h"
#include "app/widgets/panel.h"
#include "app/widgets/path_edit.h"
#include "app/widgets/radio_group.h"
#include "run/run_options.h"

#include <span>

namespace tamiq {

/// "Дополнительные настройки"
class ServicePage : public QWidget {
public:
    /// `digitsGrid` must outlive the page.
    ServicePage(Dialogs& dialogs, Grid& digitsGrid);

    /// Service mode is on exactly while this page's panel is not hidden.
    bool InServiceMode() const { return !apSecretOptions->isHidden(); }

    const Precision& Digits() const { return digits_; }
    void SetDigits(const Precision& digits);

    Panel* const apSecretOptions = new Panel("apSecretOptions", "Сервисный режим");
    QCheckBox* const chbIgnoreFlashCorrect =
        MakeCheckBox("chbIgnoreFlashCorrect", "Игнорировать корректность записи флэш-носителя");
    QCheckBox* const chbDontReadCommonBlock =
        MakeCheckBox("chbDontReadCommonBlock", "Не читать блок общих данных");
    QCheckBox* const chbIgnoreCRCCommonBlock =
        MakeCheckBox("chbIgnoreCRCCommonBlock", "Игнорировать корректность записи блока общих данных");
    QCheckBox* const chbIgnoreCorrectEEP =
        MakeCheckBox("chbIgnoreCorrectEEP", "Игнорировать корректность записи блока EEP");
    QCheckBox* const chbMockUpCommonBlock =
        MakeCheckBox("chbMockUpCommonBlock", "Использовать свой вариант блока общих данных");
    QPushButton* const btMockUpCommonBlock =
        MakeButton("btMockUpCommonBlock", "Утвердить свой Блок общих данных");
    QCheckBox* const chbShowEmptyRawEvents =
        MakeCheckBox("chbShowEmptyRawEvents", "Выводить \"пустые\" события", true);
    QCheckBox* const chbShowEvents = MakeCheckBox("chbShowEvents", "Выводить события посуточно");
    QCheckBox* const chbDontLogCOMPort = MakeCheckBox("chbDontLogCOMPort", "Не вести лог COM-порта");
    QCheckBox* const chbShowErrorOnlyInProcess =
        MakeCheckBox("chbShowErrorOnlyInProcess", "Выводить только ошибки");
    RadioGroup* const rgSecretConnectType = new RadioGroup(
        "rgSecretConnectType",
        {"Основной", "FE/FF", "Рег-Файл ", "Флэш-файл", "USB-Flash (3)", "ModBus/ASCII (03/16)"}, 2);
    PathEdit* const txBinFile;
    QComboBox* const cmbUSBList1 = MakeCombo("cmbUSBList1");
    QPushButton* const btReadOpt = MakeButton("btReadOpt", "Read");
    QPushButton* const btWriteFl2toFlash = MakeButton(
        "btWriteFl2toFlash", "Write", "Записать содержимое fl2/bin-файла во флэш через адатпер \"Тип 2\"");
    QPushButton* const btEraseFlash = MakeButton("btEraseFlash", "Erase", "Стереь флэшку");
    GridView* const asSecretOptions;

private:
    void asSecretOptionsEditingDone();

    Precision digits_;
};

/// A precision setting: its key in the settings file and its row in the service grid.
struct PrecisionSetting {
    const char* Key;
    const char* Title;
    int Precision::*Digits;
};

std::span<const PrecisionSetting> PrecisionSettings();

} // namespace tamiq
