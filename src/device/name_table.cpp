#include "device/name_table.h"

#include <array>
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

constexpr const char* kMonths[] = {"январь", "фераль", "март",     "апрель",  "май",    "июнь",
                                   "июль",   "август", "сентябрь", "октябрь", "ноябрь", "декабрь"};

struct Group {
    std::span<const char* const> Names;
    int Base; ///< the entry before the group's first code
    int FirstCode;
};

constexpr Group kGroups[] = {
    {kOldComponents, 0, 1}, {kKm9Components, 13, 1}, {kVektaComponents, 50, 0}, {kMedia, 75, 0},
    {kMethods, 95, 0},      {kVektaMedia, 115, 0},   {kVektaMethods, 141, 0},   {kMonths, 166, 1},
};
constexpr int kEntries = 178;

/// Entries 1 to 178; those that no group fills (29 to 49) stay empty.
constexpr std::array<const char*, kEntries + 1> MakeTable()
{
    std::array<const char*, kEntries + 1> table{};
    for (const Group& group : kGroups) {
        for (std::size_t at = 0; at < group.Names.size(); ++at)
            table.at(group.Base + group.FirstCode + at) = group.Names[at];
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

QString NameTable(NameGroup group, int code)
{
    // A code is an offset into the one table, so a code beyond its group reads the entries after it.
    const int entry = kGroups[static_cast<int>(group)].Base + code;
    return entry >= 1 && entry <= kEntries && kTable.at(entry) ? kTable.at(entry) : "";
}

} // namespace tamiq
