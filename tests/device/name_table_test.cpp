#include "device/name_table.h"

namespace tamiq {
namespace {

TEST(NameTable, AddsTheCodeToItsGroupsBaseInOneTable)
{
    const std::tuple<NameGroup, int, const char*> cases[] = {
        {NameGroup::OldComponent, 13, "Прочие"},
        {NameGroup::OldComponent, 14, "CO2"}, // entry 14, the first of the next group
        {NameGroup::Km9Component, 15, "Нонан"},
        {NameGroup::Km9Component, 16, ""}, // entries 29 to 49 are empty
        {NameGroup::Km9Component, 37, "N2"},
        {NameGroup::VektaComponent, 0, "N2"},
        {NameGroup::VektaComponent, 24, "Резерв"},
        {NameGroup::Medium, 19, "Природный газ"},
        {NameGroup::Method, 17, "GERG-91"},
        {NameGroup::VektaMedium, 19, "Состав пользователя "},
        {NameGroup::VektaMethod, 22, "ГСССД МР118"},
        {NameGroup::Month, 2, "фераль"},
        {NameGroup::Month, 12, "декабрь"},
        {NameGroup::Month, 13, ""},
        {NameGroup::Month, 0, "---"},
        {NameGroup::OldComponent, 0, ""},
        {NameGroup::OldComponent, -1, ""},
        {NameGroup::VektaMethod, 255, ""},
    };
    for (const auto& [group, code, name] : cases)
        EXPECT_EQ(NameTable(group, code), name) << static_cast<int>(group) << ' ' << code;
}

} // namespace
} // namespace tamiq
