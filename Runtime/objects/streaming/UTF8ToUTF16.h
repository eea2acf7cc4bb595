#pragma once
// Engine text (UTF-8) to the UTF-16 code units the immediate-mode GUI and the
// audio module hand to their libraries: the Unicode Consortium's reference
// conversion with its legality rules.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"

#include <cstddef>
#include <string>

enum UTFConversionResult
{
    kUTFConversionOK = 0,
    /// The last sequence runs past the end of the source.
    kUTFSourceExhausted = 1,
    /// No room in the target for the next sequence.
    kUTFTargetExhausted = 2,
    /// An ill-formed sequence (or, when not lenient, a surrogate or a value above 0x10FFFF).
    kUTFSourceIllegal = 3,
};

/// Converts [*source, sourceEnd) into [*target, targetEnd), advancing both
/// cursors past what was converted; on a failure the source cursor stays at
/// the sequence that failed. lenient turns unencodable values into 0xFFFD.
UTFConversionResult ConvertUTF8ToUTF16(const UInt8** source, const UInt8* sourceEnd, UInt16** target,
                                       UInt16* targetEnd, bool lenient);

/// Converts length bytes of text into target (room for length units),
/// leniently. False with count 0 for ill-formed text; a sequence cut off at
/// the end is dropped.
bool UTF8ToUTF16(const char* text, size_t length, UInt16* target, int& count);
/// Sizes utf16 (under its own label) to the units of text; false (and empty)
/// for ill-formed text.
bool UTF8ToUTF16Array(const std::string& text, dynamic_array<UInt16>& utf16);
