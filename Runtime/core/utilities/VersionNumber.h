#pragma once
// The numeric form of engine version texts such as "4.3.1f2", which orders
// versions by comparing plain integers.

#include <cstdint>

/// Bits 31-28 major tens, 27-24 major units, 23-20 minor, 19-16 patch,
/// 15-13 release code (d 1, a 2, b 3, f or r 4, p 5, other 0; either case),
/// 11-8 / 7-4 / 3-0 build hundreds / tens / units. Each field keeps its last
/// decimal digit. Without a release letter the release is r with build 0.
/// Empty or null text gives 0; bad text gives a partial number.
uint32_t GetNumericVersion(const char* version);
