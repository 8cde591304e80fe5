#include "device/common_block.h"

#include "base/conversions.h"
#include "device/common_block_fields.h"

namespace tamiq {
namespace {

using enum FieldFormat;

constexpr bool kEditable = true;
constexpr bool kFixed = false;

/// Each layout is written down once, as calls of `Field`: they list the fields and decode them in one pass.
class FieldTable {
public:
    FieldTable(ByteReader bytes, std::size_t size) : block_(bytes.Slice(0, size)) {}

    FieldTable& Field(QString title, std::size_t offset, std::size_t width, FieldFormat format, bool editable)
    {
        fields_.push_back({std::move(title), offset, width, format, editable});
        return *this;
    }

    template <std::unsigned_integral Number>
    void Into(Number& value) const
    {
        const std::uint32_t stored = Last().Number(block_);
        value =
            static_cast<Number>(Last().Format == Bcd ? BcdToByte(static_cast<std::uint8_t>(stored)) : stored);
    }

    void Into(PasswordText& text) const { CopyBytes(block_.View(Last().Offset, Last().Width), text); }
    void Into(CivilTime& time) const { time = Last().Clock(block_); }
    void Into(RunTime& time) const { time = ReadRunTime(block_, Last().Offset); }

    RingPointer Ring(const QString& name, std::size_t lapAt, std::size_t positionAt, FieldFormat format)
    {
        RingPointer ring;
        Field("Круг " + name, lapAt, 1, Decimal, kEditable).Into(ring.Lap);
        Field("№ записи " + name, positionAt, 2, format, kEditable).Into(ring.Position);
        return ring;
    }

    Bytes Image() const { return {block_.View().begin(), block_.View().end()}; }
    std::vector<CommonField> TakeFields() { return std::move(fields_); }

private:
    const CommonField& Last() const { return fields_.back(); }

    ByteReader block_;
    std::vector<CommonField> fields_;
};

QString Numbered(const char* title, std::size_t index)
{
    return title + QString::number(index + 1);
}

CommonBlock400 Layout400(FieldTable& t)
{
    CommonBlock400 b;
    b.Image = t.Image();
    t.Field("Версия", 0, 2, Decimal, kEditable).Into(b.Version);
    t.Field("№ в сети в.у.", 2, 1, Decimal, kFixed).Into(b.Address);
    t.Field("№ в сети ПП", 3, 1, Decimal, kFixed).Into(b.PPAddress);
    t.Field("Скорость в.у.", 4, 1, Decimal, kFixed).Into(b.SpeedCode);
    t.Field("Скорость ПП", 5, 1, Decimal, kFixed);
    t.Field("Период опроса ПП", 6, 1, Tenths, kFixed);
    t.Field("Время ответа от ПП", 7, 1, Tenths, kFixed);
    t.Field("FLAGset", 8, 1, Hex, kEditable).Into(b.FLAGset);
    t.Field("T дог.", 9, 2, Decimal, kEditable);
    t.Field("P дог.", 11, 2, Decimal, kEditable);
    t.Field("Дог. расход мин.", 13, 4, Signed, kEditable).Into(b.ContractFlowLow);
    t.Field("Дог. расход бол.", 17, 4, Signed, kEditable).Into(b.ContractFlowHigh);
    t.Field("T гран.", 21, 2, Decimal, kEditable).Into(b.BoundaryTemperature);
    t.Field("Пароль уст.", 23, 6, Password, kFixed);
    t.Field("Пароль конст.", 29, 6, Password, kFixed).Into(b.ConstantsPassword);
    t.Field("Пароль в.у.", 35, 2, PasswordWord, kFixed);
    t.Field("Отч. час", 37, 1, Bcd, kEditable).Into(b.ReportHour);
    t.Field("Нач. месяца", 38, 1, Bcd, kEditable).Into(b.MonthStartDay);
    t.Field("Маска инд.", 39, 1, Hex, kFixed);
    t.Field("Маска печ.", 40, 1, Hex, kFixed);
    t.Field("Маска арх.", 41, 1, Hex, kFixed);
    t.Field("Тек. дата", 42, 7, BcdClock, kFixed).Into(b.Clock);
    t.Field("InstrRTC", 49, 1, Hex, kFixed);
    t.Field("Час зим./лет.", 50, 1, Bcd, kEditable).Into(b.SeasonChangeHour);
    t.Field("Корр. часов", 51, 1, Correction, kFixed).Into(b.ClockCorrection);
    t.Field("Время нар.", 52, 4, OperatingTime, kFixed).Into(b.OperatingTime);
    b.EventsRing = t.Ring("АС", 56, 57, Decimal);
    b.HoursRing = t.Ring("АПЧ", 59, 60, Decimal);
    b.ConstantsRing = t.Ring("АК", 62, 63, Decimal);
    t.Field("Флаг А", 65, 1, Hex, kFixed);
    t.Field("Размерность газа", 66, 1, Decimal, kFixed);
    t.Field("Резерв", 67, 3, HexBytes, kFixed);
    t.Field("CRC", 70, 2, HexWord, kFixed);
    return b;
}

CommonBlock800 Layout800(FieldTable& t)
{
    constexpr std::size_t kPrintMaskCount = 3;
    CommonBlock800 b;
    b.Image = t.Image();
    t.Field("Версия", 0, 2, Decimal, kEditable).Into(b.Version);
    t.Field("№ в сети в.у.", 2, 1, Decimal, kEditable).Into(b.Address);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        t.Field(Numbered("№ в сети ПП", i), 3 + i, 1, Decimal, kEditable).Into(b.PPAddresses[i]);
    t.Field("Скорость в.у.", 7, 1, Decimal, kEditable).Into(b.SpeedCode);
    t.Field("Скорость ПП", 8, 1, Decimal, kEditable);
    t.Field("Пароль в.у.", 9, 2, PasswordWord, kFixed);
    t.Field("FLAGset", 11, 2, Hex, kEditable).Into(b.FLAGset);
    t.Field("№ ПП инд.", 13, 1, Decimal, kEditable).Into(b.DisplayedPP);
    t.Field("Флаг ПП подкл. ПП", 14, 1, Hex, kEditable).Into(b.ConnectedMask);
    t.Field("Отч. час", 15, 1, Decimal, kEditable).Into(b.ReportHour);
    t.Field("Нач. месяца", 16, 1, Decimal, kEditable).Into(b.MonthStartDay);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        t.Field(Numbered("Дог. расход ", i), 17 + 4 * i, 4, Signed, kEditable).Into(b.ContractFlows[i]);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        t.Field(Numbered("Тех. потери ", i), 33 + 4 * i, 4, Losses, kEditable).Into(b.DailyLosses[i]);
    t.Field("Период записи тек.", 49, 1, Squared, kEditable);
    t.Field("Тек. строка записи", 50, 4, Decimal, kEditable);
    t.Field("Пароль конст.", 54, 6, Password, kEditable).Into(b.ConstantsPassword);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        t.Field(Numbered("Маска инд. ", i), 60 + i, 1, Hex, kEditable);
    for (std::size_t i = 0; i < kPrintMaskCount; ++i)
        t.Field(Numbered("Маска печ. ", i), 64 + i, 1, Hex, kEditable);
    t.Field("FLAGset_1", 67, 1, Hex, kEditable).Into(b.FLAGset_1);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        t.Field(Numbered("Маска арх. ", i), 68 + i, 1, Hex, kEditable);
    t.Field("Тек. дата", 72, 7, BinaryClock, kFixed).Into(b.Clock);
    t.Field("Час зим./лет.", 79, 1, Bcd, kFixed);
    b.SeasonChangeHour = b.Image[79]; // the full grid reads this byte as BCD, the user's grid as it stands
    t.Field("Корр. часов", 80, 1, Correction, kFixed).Into(b.ClockCorrection);
    t.Field("Время нар.", 81, 4, OperatingTime, kFixed).Into(b.OperatingTime);
    b.EventsRing = t.Ring("АС", 85, 86, Signed);
    b.HoursRing = t.Ring("АПЧ", 88, 89, Signed);
    b.DaysRing = t.Ring("АПД", 91, 92, Signed);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        b.GasChangeRings[i] = t.Ring(Numbered("АКГ ", i), 94 + i, 98 + 2 * i, Signed);
    for (std::size_t i = 0; i < kTransducerCount; ++i)
        b.ConstantsRings[i] = t.Ring(Numbered("АК ", i), 106 + i, 110 + 2 * i, Signed);
    t.Field("Флаг А АС", 118, 1, Hex, kEditable);
    t.Field("Флаг А АПЧ", 119, 1, Hex, kEditable);
    t.Field("Нов.контр.час", 120, 1, Decimal, kEditable).Into(b.NewReportHour);
    t.Field("Тек.число мес.", 121, 1, Decimal, kEditable);
    for (std::size_t i = 0; i < b.Formulas.size(); ++i) {
        t.Field(Numbered("Формула канала ", kTransducerCount + i), 122 + i, 1, Formula, kFixed)
            .Into(b.Formulas[i].Bits);
    }
    t.Field("Зводской №", 127, 2, Decimal, kEditable).Into(b.FactoryNumber);
    t.Field("Резерв", 129, 1, Build, kEditable);
    t.Field("Сертификат", 130, 1, Decimal, kEditable).Into(b.Certificate);
    t.Field("CRC", 131, 2, HexWord, kFixed);
    return b;
}

} // namespace

std::vector<int> ChannelFormula::Members() const
{
    std::vector<int> members;
    for (int transducer = 1; transducer <= kTransducerCount; ++transducer) {
        if (Includes(transducer))
            members.push_back(transducer);
    }
    return members;
}

QString ChannelFormula::TermOf(int member) const
{
    return (Subtracts(member) ? "-Q" : "+Q") + QString::number(member);
}

QString FormatChannelSumFormula(ChannelFormula formula)
{
    QString terms;
    for (const int member : formula.Members())
        terms += formula.TermOf(member);
    return terms.isEmpty() ? terms : "Sum=" + terms;
}

ChannelFormula CommonBlock800::FormulaOf(int channel) const
{
    if (!IsVirtualChannel(channel) || channel > kLastChannel)
        return {};
    return Formulas[static_cast<std::size_t>(channel - kTransducerCount - 1)];
}

std::uint32_t CommonField::Number(ByteReader block) const
{
    return Width == 1 ? block.U8(Offset) : Width == 2 ? block.U16(Offset) : block.U32(Offset);
}

CivilTime CommonField::Clock(ByteReader block) const
{
    const auto at = [&](std::size_t i) {
        return Format == BcdClock ? block.Bcd(Offset + i) : block.U8(Offset + i);
    };
    return {.Year = kBaseYear + at(6),
            .Month = at(5),
            .Day = at(4),
            .Hour = at(2),
            .Minute = at(1),
            .Second = at(0)};
}

CommonBlock400 DecodeCommonBlock400(ByteReader bytes)
{
    FieldTable table(bytes, kCommonBlock400Size);
    return Layout400(table);
}

CommonBlock800 DecodeCommonBlock800(ByteReader bytes)
{
    FieldTable table(bytes, kCommonBlock800Size);
    return Layout800(table);
}

std::vector<CommonField> CommonFieldsOf(Firmware firmware)
{
    const Bytes blank(kCommonBlock800Size);
    FieldTable table(blank, blank.size());
    if (firmware.Is400Family())
        Layout400(table);
    else if (firmware.Is500Family() || HasCommonBlock800(firmware))
        Layout800(table);

    std::vector<CommonField> fields = table.TakeFields();
    if (firmware.Is500Family()) {
        // The formulas and the factory number that follows them are all that its block lacks.
        const auto formulas = std::ranges::find(fields, Formula, &CommonField::Format);
        fields.erase(formulas, std::ranges::find(fields, Build, &CommonField::Format));
    }
    return fields;
}

} // namespace tamiq
