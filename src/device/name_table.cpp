#include "device/name_table.h"

#include <span>

namespace tamiq {
namespace {

constexpr const char* kOldComponents[] = {"CO2",      "N2",          "Метан",    "Этан",     "Пропан",
                                          "и-Бутан",  "н-Бутан",     "и-Пентан", "н-Пентан", "Гексан",
                                          "Кислород", "Сероводород", "Прочие"};

constexpr const char* kKm9Components[] = {"CO2",      "N2",          "Метан",    "Этан",     "Пропан",
                                          "и-Бутан",  "н-Бутан",     "и-Пентан", "н-Пентан", "Гексан",
                                          "Кислород", "Сероводород", "Гептан",   "Октан",    "Нонан"};

constexpr const char* kVektaComponents[] = {
    "N2",       "CO2",      "H2S",      "Метан",  "Этан",   "Пропан",  "н-Бутан",
    "и-Бутан",  "н-Пентан", "и-Пентан", "Гексан", "Гептан", "н-Октан", "Водяной пар",
    "Кислород", "Водород",  "Гелий",    "Аргон",  "Этилен", "Аммиак",  "Оксид углерода",
    "Резерв",   "Резерв",   "Резерв",   "Резерв"};

constexpr const char* kMedia[] = {"Не определена",
                                  "Воздух",
                                  "Природный газ",
                                  "Попутный газ",
                                  "Диоксид углерода",
                                  "Азот",
                                  "Нефтяной газ",
                                  "Коксовый газ",
                                  "Аргон",
                                  "Водяной пар",
                                  "Вода",
                                  "Этан",
                                  "Пропан",
                                  "Бутан",
                                  "Ацетилен",
                                  "Этилен",
                                  "Пользовательская среда",
                                  "Природный газ",
                                  "Природный газ",
                                  "Природный газ"};

constexpr const char* kMethods[] = {"---",
                                    "ГСССД 008-79",
                                    "NX-19",
                                    "ВНИЦ СМВ",
                                    "ГСССД 96-86",
                                    "ГСССД 004-78",
                                    "ГСССД МР113-2003",
                                    "ВНИЦ СМВ",
                                    "ГСССД 179-96",
                                    "ГСССД Р007-80",
                                    "ГСССД 002-77",
                                    "ГСССД 048-82",
                                    "ГСССД 147-90",
                                    "ГСССД Р127-85",
                                    "---",
                                    "047-83",
                                    "---",
                                    "GERG-91",
                                    "ГОСТ 30319.2-2015",
                                    "ГОСТ 30319.3-2015"};

constexpr const char* kVektaMedia[] = {"Не определена",
                                       "Газ природный",
                                       "Газ природный",
                                       "Газ попутный",
                                       "Газ попутный",
                                       "Пропан-бутан",
                                       "Воздух",
                                       "Азот",
                                       "Углекислый газ",
                                       "Аргон",
                                       "Водяной пар",
                                       "Этан",
                                       "Аммиак",
                                       "Ацетилен",
                                       "Этилен",
                                       "Кислород",
                                       "Водород",
                                       "Гелий",
                                       "Вода",
                                       "Состав пользователя ",
                                       "Газ природный",
                                       "Газ природный",
                                       "Газовая смесь по ГСССД МР 118",
                                       "Резерв",
                                       "Резерв",
                                       "Резерв"};

constexpr const char* kVektaMethods[] = {"---",
                                         "NX-19",
                                         "GERG-91",
                                         "ВНИЦ СМВ",
                                         "ГСССД МР113-2003",
                                         "---",
                                         "ГСССД 008-79",
                                         "ГСССД 004-78",
                                         "ГСССД 96-86",
                                         "ГСССД 179-96",
                                         "ГСССД Р007-80",
                                         "ГСССД 048-82",
                                         "---",
                                         "---",
                                         "047-83",
                                         "---",
                                         "---",
                                         "---",
                                         "ГСССД 002-77",
                                         "---",
                                         "ГОСТ 30319.2-2015",
                                         "ГОСТ 30319.3-2015",
                                         "ГСССД МР118",
                                         "---",
                                         "---",
                                         "---"};

constexpr const char* kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                   "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

QString NameAt(std::span<const char* const> names, int firstCode, int code)
{
    return code >= firstCode && code - firstCode < std::ssize(names) ? names[code - firstCode] : "";
}

} // namespace

QString NameTable(NameGroup group, int code)
{
    switch (group) {
    case NameGroup::OldComponent: return NameAt(kOldComponents, 1, code);
    case NameGroup::Km9Component: return NameAt(kKm9Components, 1, code);
    case NameGroup::VektaComponent: return NameAt(kVektaComponents, 0, code);
    case NameGroup::Medium: return NameAt(kMedia, 0, code);
    case NameGroup::Method: return NameAt(kMethods, 0, code);
    case NameGroup::VektaMedium: return NameAt(kVektaMedia, 0, code);
    case NameGroup::VektaMethod: return NameAt(kVektaMethods, 0, code);
    case NameGroup::Month: return NameAt(kMonths, 1, code);
    }
    return {};
}

} // namespace tamiq
