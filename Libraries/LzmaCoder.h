#pragma once
// The game's LZMA coder: raw LZMA1 streams over Debian's liblzma, for the
// stand-alone layout whose 13-byte header the script class LzmaHelper
// writes and reads itself. Bound by name from that class; a coder is one
// stream's state, used from one thread at a time.

#include <cstdint>

/// The properties' size: the lc/lp/pb byte, then the dictionary size.
constexpr int32_t kLzmaPropertiesSize = 5;
/// Largest dictionary a decoder allocates for a stream of unknown length.
constexpr uint32_t kLzmaMaxUnknownLengthDictionary = 64u * 1024u * 1024u;

enum LzmaCoderStatus : int32_t
{
    /// More input or more output room wanted.
    kLzmaCoderMore = 0,
    kLzmaCoderStreamEnd = 1,
    kLzmaCoderCorrupt = 2,
    kLzmaCoderOutOfMemory = 3,
    /// The properties name settings that liblzma refuses.
    kLzmaCoderBadProperties = 4,
    /// The input ended before the stream did.
    kLzmaCoderTruncated = 5,
};

extern "C"
{
/// The five property bytes that an encoder made by LzmaCoderOpenEncoder writes. Returns 1, 0 on failure.
int32_t LzmaEncoderProperties(uint8_t* properties);

/// An encoder with liblzma's default settings for exactly `length` bytes
/// (no end marker: the header carries the length); null when liblzma refuses.
void* LzmaCoderOpenEncoder(int64_t length);

/// A decoder for the given properties; `length` -1 means unknown, the
/// stream then ending at its end marker. Null with *status set when refused.
void* LzmaCoderOpenDecoder(const uint8_t* properties, int64_t length, int32_t* status);

/// Codes what fits: reads from input, writes into output, tells how much of
/// each it used. `finish` 1 when no input follows this.
int32_t LzmaCoderRun(void* coder, const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputCapacity,
                     int32_t finish, int32_t* consumed, int32_t* produced);

void LzmaCoderClose(void* coder);
}
