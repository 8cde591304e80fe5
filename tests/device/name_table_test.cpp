#include "device/name_table.h"

namespace tamiq {
namespace {

TEST(NameTable, NamesACodeOnlyWithinItsGroup)
{
    const std::tuple<NameGroup, int, const char*> cases[] = {
        {NameGroup::OldComponent, 1, "CO2"},    {NameGroup::OldComponent, 13, "Прочие"},
        {NameGroup::OldComponent, 14, ""}, // the next group's first entry is not this group's
        {NameGroup::Km9Component, 15, "Нонан"}, {NameGroup::Km9Component, 40, ""},
        {NameGroup::VektaComponent, 0, "N2"},   {NameGroup::VektaComponent, 24, "Резерв"},
        {NameGroup::Method, 17, "GERG-91"},     {NameGroup::Month, 2, "февраль"},
        {NameGroup::Month, 12, "декабрь"},      {NameGroup::Month, 13, ""},
        {NameGroup::OldComponent, 0, ""},       {NameGroup::OldComponent, -1, ""},
        {NameGroup::VektaMethod, 255, ""},
    };
    for (const auto& [group, code, name] : cases)
        EXPECT_EQ(NameTable(group, code), name) << static_cast<int>(group) << ' ' << code;
}

} // namespace
} // namespace tamiq
