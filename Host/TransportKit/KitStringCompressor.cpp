// Strings as a 16-bit length and the bytes, cut at a character boundary.

#include "TransportKit/StringCompressor.h"

#include <algorithm>
#include <cstring>

namespace TransportKit
{

StringCompressor* StringCompressor::Instance()
{
    static StringCompressor instance;
    return &instance;
}

// The limit counts a terminator that is never written, so 1 or less leaves no room. Text is not
// read when length is 0, which lets EncodeString pass null.
size_t EncodedStringLength(const char* text, size_t length, int maxCharsToWrite)
{
    if (maxCharsToWrite <= 1)
        return 0;
    // For an "h" followed by a two-byte character and a maximum of 3, the limit is 2, which falls
    // on the continuation byte; stepping back to 1 keeps only the "h".
    size_t limit = std::min<size_t>({length, size_t(maxCharsToWrite - 1), 0xFFFFu});
    if (limit == length)
        return limit;
    // Step back over continuation bytes so the cut falls before a
    // character's lead byte.
    while (limit > 0 && (static_cast<unsigned char>(text[limit]) & 0xC0u) == 0x80u)
        --limit;
    return limit;
}

void StringCompressor::EncodeString(const char* input, int maxCharsToWrite, BitStream* output, int)
{
    const size_t length = input ? std::strlen(input) : 0;
    const size_t kept = EncodedStringLength(input, length, maxCharsToWrite);
    output->Write(static_cast<uint16_t>(kept));
    output->Write(input, static_cast<uint32_t>(kept));
}

bool StringCompressor::DecodeString(std::string* output, int maxCharsToWrite, BitStream* input, int)
{
    output->clear();
    const uint32_t start = input->GetReadOffset();
    uint16_t length = 0;
    if (!input->Read(length))
        return false;
    // The strict comparison mirrors the encoder, which keeps at most maxCharsToWrite - 1 bytes. On
    // failure the stream goes back to the length field and output stays empty.
    if (maxCharsToWrite <= 0 || length >= static_cast<unsigned>(maxCharsToWrite) ||
        uint64_t(length) * 8 > input->GetNumberOfUnreadBits())
    {
        input->SetReadOffset(start);
        return false;
    }
    output->resize(length);
    input->Read(output->data(), length);
    return true;
}

} // namespace TransportKit
