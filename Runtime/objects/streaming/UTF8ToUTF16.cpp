/*
 * Converts UTF-8 to UTF-16 one sequence at a time: the lead byte gives the length, IsLegalUTF8
 * checks the bytes, and the code point is then assembled and written as one or two units.
 * ConvertUTF8ToUTF16 holds the loop, and the two wrappers add the sizing of the target and reduce
 * its result to a bool.
 */
#include "Runtime/objects/streaming/UTF8ToUTF16.h"
#include "Runtime/objects/streaming/UnicodeReplacement.h"

namespace
{
constexpr UInt32 kMaxBMP = 0xFFFF;
constexpr UInt32 kMaxUTF16 = 0x10FFFF;
constexpr UInt32 kSurrogateHighStart = 0xD800;
constexpr UInt32 kSurrogateLowStart = 0xDC00;
constexpr UInt32 kSurrogateLowEnd = 0xDFFF;

// Continuation bytes after a lead byte: 0 below 0xC0, then 1, 2, 3, 4, 5.
int TrailingBytes(UInt8 lead)
{
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 1;
    if (lead < 0xF0)
        return 2;
    if (lead < 0xF8)
        return 3;
    if (lead < 0xFC)
        return 4;
    return 5;
}

// What the shifted bytes of a sequence of 1 + trailing bytes add beyond the code point.
constexpr UInt32 kSequenceOffsets[6] = {0x00000000u, 0x00003080u, 0x000E2080u,
                                        0x03C82080u, 0xFA082080u, 0x82082080u};

// Reads length bytes from sequence, so the caller must have checked that they exist. Sequences of
// five or six bytes are refused outright.
bool IsLegalUTF8(const UInt8* sequence, int length)
{
    if (length < 1 || length > 4)
        return false;
    for (int i = length - 1; i >= 2; --i)
    {
        if (sequence[i] < 0x80 || sequence[i] > 0xBF)
            return false;
    }
    if (length >= 2)
    {
        const UInt8 second = sequence[1];
        if (second > 0xBF)
            return false;
        // The second byte's range depends on the lead: 0xE0 and 0xF0 exclude overlong forms, 0xED
        // excludes the surrogates, and 0xF4 excludes values above 0x10FFFF.
        switch (sequence[0])
        {
        case 0xE0: if (second < 0xA0) return false; break;
        case 0xED: if (second > 0x9F) return false; break;
        case 0xF0: if (second < 0x90) return false; break;
        case 0xF4: if (second > 0x8F) return false; break;
        default: if (second < 0x80) return false;
        }
    }
    // Refuses a stray continuation byte as well as 0xC0 and 0xC1, which could only start overlong
    // forms.
    if (sequence[0] >= 0x80 && sequence[0] < 0xC2)
        return false;
    return sequence[0] <= 0xF4;
}
} // namespace

UTFConversionResult ConvertUTF8ToUTF16(const UInt8** source, const UInt8* sourceEnd, UInt16** target,
                                       UInt16* targetEnd, bool lenient)
{
    const UInt8* in = *source;
    UInt16* out = *target;
    UTFConversionResult result = kUTFConversionOK;
    while (in < sourceEnd)
    {
        const int trailing = TrailingBytes(*in);
        // A sequence needs trailing + 1 bytes: lead 0xE2 has 2 trailing, so with 2 bytes left it
        // is cut off. Testing this first keeps IsLegalUTF8 inside the source.
        if (trailing >= sourceEnd - in)
        {
            result = kUTFSourceExhausted;
            break;
        }
        if (!IsLegalUTF8(in, trailing + 1))
        {
            result = kUTFSourceIllegal;
            break;
        }
        UInt32 codePoint = 0;
        for (int i = 0; i <= trailing; ++i)
            codePoint = (codePoint << 6) + in[i];
        // Removes the marker bits summed in with the payload: 0xC3 0xA9 gives 0x3169, and minus
        // 0x3080 that is 0xE9.
        codePoint -= kSequenceOffsets[trailing];

        if (out >= targetEnd)
        {
            result = kUTFTargetExhausted;
            break;
        }
        const bool surrogate = codePoint >= kSurrogateHighStart && codePoint <= kSurrogateLowEnd;
        if (codePoint <= kMaxBMP && !surrogate)
            *out++ = static_cast<UInt16>(codePoint);
        else if (codePoint > kMaxUTF16 || surrogate)
        {
            if (!lenient)
            {
                result = kUTFSourceIllegal;
                break;
            }
            *out++ = static_cast<UInt16>(kUnicodeReplacementCharacter);
        }
        else
        {
            if (targetEnd - out < 2)
            {
                result = kUTFTargetExhausted;
                break;
            }
            // U+1F600 becomes 0xF600 here, which splits into 0xD83D and 0xDE00.
            codePoint -= 0x10000;
            *out++ = static_cast<UInt16>((codePoint >> 10) + kSurrogateHighStart);
            *out++ = static_cast<UInt16>((codePoint & 0x3FF) + kSurrogateLowStart);
        }
        in += trailing + 1;
    }
    *source = in;
    *target = out;
    return result;
}

bool UTF8ToUTF16(const char* text, size_t length, UInt16* target, int& count)
{
    count = 0;
    if (length == 0)
        return true;
    if (text == nullptr || target == nullptr)
        return false;
    const UInt8* in = reinterpret_cast<const UInt8*>(text);
    UInt16* out = target;
    // A target of length units suffices, since no sequence yields more units than it has bytes.
    // Only ill-formed text fails; an exhausted source keeps what was converted so far.
    if (ConvertUTF8ToUTF16(&in, in + length, &out, target + length, true) == kUTFSourceIllegal)
        return false;
    count = static_cast<int>(out - target);
    return true;
}

bool UTF8ToUTF16Array(const std::string& text, dynamic_array<UInt16>& utf16)
{
    utf16.resize_uninitialized(text.size());
    int count = 0;
    const bool converted = UTF8ToUTF16(text.data(), text.size(), utf16.data(), count);
    // Shrinks from the one-unit-per-byte upper bound to the real count, which is 0 after a
    // failure.
    utf16.resize_uninitialized(static_cast<size_t>(count));
    return converted;
}
