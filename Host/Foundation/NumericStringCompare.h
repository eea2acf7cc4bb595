#pragma once
// The platform's string comparison with the numeric-search option: runs of
// decimal digits compare by their value, everything else character by
// character. So "4.10" comes after "4.2", "007" equals "7", and "8.0" comes
// before "8.0.2".

#include <string_view>

namespace HostFoundation
{
/// -1 when a orders before b, 0 when equal, 1 when after.
int CompareNumeric(std::string_view a, std::string_view b);
} // namespace HostFoundation
