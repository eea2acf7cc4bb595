/*
 * Compresses and decompresses raw LZF blocks in buffers that the caller owns. A raw block does not
 * tell its unpacked length, so decompression tries the caller's buffer first and, when that is too
 * small, unpacks into larger trial buffers just to learn the length. No state is kept between
 * calls.
 */
#include "Libraries/ByteCompressor.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <lzf.h>

#include <cerrno>

namespace
{
enum class Attempt
{
    Done,
    TooSmall,
    Corrupt,
};

// liblzf answers 0 for a failure and gives the reason in errno, where E2BIG means that the output
// was too short. length is written only on success.
Attempt TryDecompress(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t capacity, int32_t& length)
{
    // Cleared so that an E2BIG left by an earlier call cannot pass for this one's answer.
    errno = 0;
    const unsigned int written = lzf_decompress(input, static_cast<unsigned int>(inputLength), output,
                                                static_cast<unsigned int>(capacity));
    if (written > 0)
    {
        length = static_cast<int32_t>(written);
        return Attempt::Done;
    }
    return errno == E2BIG ? Attempt::TooSmall : Attempt::Corrupt;
}
} // namespace

extern "C"
{
int32_t ByteCompressorCompress(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputCapacity)
{
    // The bound is worked out in 64 bits: 1000 input bytes need room for 1000 + 62 + 64 = 1126.
    if (input == nullptr || output == nullptr || inputLength <= 0 || outputCapacity < ByteCompressorBound(inputLength))
        return 0;
    return static_cast<int32_t>(lzf_compress(input, static_cast<unsigned int>(inputLength), output,
                                             static_cast<unsigned int>(outputCapacity)));
}

int32_t ByteCompressorDecompress(const uint8_t* input, int32_t inputLength, uint8_t* output, int32_t outputCapacity,
                                 int32_t* length)
{
    *length = 0;
    if (input == nullptr || inputLength <= 0 || outputCapacity < 0 || (output == nullptr && outputCapacity > 0))
        return kByteCompressorCorrupt;
    if (outputCapacity > 0)
    {
        switch (TryDecompress(input, inputLength, output, outputCapacity, *length))
        {
            case Attempt::Done: return kByteCompressorDone;
            case Attempt::Corrupt: return kByteCompressorCorrupt;
            case Attempt::TooSmall: break;
        }
    }
    // Only one trial buffer lives at a time, so the peak stays at the limit.
    int64_t capacity = outputCapacity > 0 ? outputCapacity : 4 * static_cast<int64_t>(inputLength);
    // The starting size itself is not tried here. 100 input bytes without an output buffer start
    // at 400, so the first trial has 800 bytes; the last one has exactly the limit.
    while (capacity < kByteCompressorMaxOutput)
    {
        capacity = capacity * 2 < kByteCompressorMaxOutput ? capacity * 2 : kByteCompressorMaxOutput;
        void* trial = AllocateLabelled(static_cast<size_t>(capacity), 16, kMemDefault,
                                       kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
        // *length is still 0 here, since a failed attempt does not write it.
        if (trial == nullptr)
            return kByteCompressorTooLong;
        const Attempt attempt = TryDecompress(input, inputLength, static_cast<uint8_t*>(trial),
                                              static_cast<int32_t>(capacity), *length);
        FreeLabelled(trial, kMemDefault);
        if (attempt == Attempt::Done)
            return kByteCompressorOutputTooSmall;
        if (attempt == Attempt::Corrupt)
            return kByteCompressorCorrupt;
    }
    *length = 0;
    return kByteCompressorTooLong;
}
}
