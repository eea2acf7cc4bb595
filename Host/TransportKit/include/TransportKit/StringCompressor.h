#pragma once
// The kit's string coding: a 16-bit length, then the bytes. The name keeps
// the call's shape; the bytes are stored as they are.

#include "TransportKit/BitStream.h"

#include <string>

namespace TransportKit
{

class StringCompressor
{
public:
    static StringCompressor* Instance();

    /// Writes at most maxCharsToWrite - 1 bytes of input, cut back to the
    /// start of a UTF-8 character so that no character is split.
    void EncodeString(const char* input, int maxCharsToWrite, BitStream* output, int languageID = 0);
    /// false when the length is missing, longer than the bits left, or not
    /// below maxCharsToWrite; the text is then empty and the read position
    /// is back where it was.
    bool DecodeString(std::string* output, int maxCharsToWrite, BitStream* input, int languageID = 0);
};

/// The byte count EncodeString keeps of text for a limit.
size_t EncodedStringLength(const char* text, size_t length, int maxCharsToWrite);

} // namespace TransportKit
