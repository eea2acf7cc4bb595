#pragma once
// UTF-16 code units (script strings) to engine text (UTF-8). A lone surrogate
// becomes the replacement character U+FFFD, so every string has a text and
// two different strings never collapse into the same empty one.

#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>

/// Appends the UTF-8 form of count units to text.
void AppendUTF16AsUTF8(const UInt16* units, size_t count, std::string& text);
