#pragma once
// The game's byte compressor: raw LZF blocks (no header, no length) over
// Debian's liblzf, bound by name from the script class ByteCompressor.
// Thread-safe: the worker-thread jobs compress and decompress with it.

#include <cstdint>

/// Largest output Decompress makes; a block that needs more is refused.
constexpr int32_t kByteCompressorMaxOutput = 64 * 1024 * 1024;

/// Bytes that Compress may need for inputLength bytes; LZF never needs
/// more, so a buffer of this size is never refused.
constexpr int64_t ByteCompressorBound(int64_t inputLength)
{
    return inputLength + inputLength / 16 + 64;
}

enum ByteCompressorStatus : int32_t
{
    kByteCompressorDone = 0,
    /// The block is whole but longer than the output: *length is its length.
    kByteCompressorOutputTooSmall = 1,
    kByteCompressorCorrupt = 2,
    kByteCompressorTooLong = 3,
};

extern "C"
{
/// Compresses input into output; returns the bytes written, 0 when the
/// output is shorter than ByteCompressorBound or an argument is bad.
int32_t ByteCompressorCompress(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputCapacity);

/// Decompresses into output when the block fits (*length = bytes written).
/// When it does not, tries buffers twice as long, up to
/// kByteCompressorMaxOutput, in its own memory, and answers the block's
/// length so that the caller can give a buffer of exactly that size.
int32_t ByteCompressorDecompress(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputCapacity,
                                 int32_t* length);
}
