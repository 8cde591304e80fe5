#pragma once

#include <QString>

namespace tamiq {

enum class NameGroup {
    OldComponent,   ///< gas components of the older transducers, from 1
    Km9Component,   ///< gas components of the КМ9 transducers, from 1
    VektaComponent, ///< the fixed component order of firmware 950 to 999, from 0
    Medium,         ///< media of the 400, 700 and 800 families
    Method,         ///< their calculation methods, by medium
    VektaMedium,    ///< media of firmware 950 to 999
    VektaMethod,    ///< their calculation methods, by medium
    Month,          ///< from 1
};

/// The name of a code that a device reports. A code outside its group has an empty name.
QString NameTable(NameGroup group, int code);

/// The medium of firmware 900 to 999 whose composition the user sets.
constexpr int kVektaUserMedium = 19;

/// The calculation method of a medium of firmware 900 to 999. The user's own medium is named after its
/// composition once one is known.
inline QString VektaMethodName(int medium, const QString& userMediumName)
{
    return medium == kVektaUserMedium && !userMediumName.isEmpty()
               ? userMediumName
               : NameTable(NameGroup::VektaMethod, medium);
}

/// The calculation method of a medium, in the names of firmware 900 to 999 when `vekta`.
inline QString MethodName(bool vekta, int medium, const QString& userMediumName)
{
    return vekta ? VektaMethodName(medium, userMediumName) : NameTable(NameGroup::Method, medium);
}

} // namespace tamiq
