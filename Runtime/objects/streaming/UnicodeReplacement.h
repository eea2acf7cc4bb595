#pragma once
// The code point both text converters put in place of what they cannot
// carry over (a lone surrogate, an unencodable value).

#include "Runtime/core/utilities/BaseTypes.h"

inline constexpr UInt32 kUnicodeReplacementCharacter = 0xFFFD;
