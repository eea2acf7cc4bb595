// Downloaded blocks into the byte compressor's decompression (ghosts and
// catalogues arrive compressed): whatever the bytes, the answer is one of
// its statuses, a whole block's length fits the limit and a second call with
// exactly that room gives the same bytes; and the bytes compressed come back
// from their block. The first two bytes pick the first output's room.

#include "Libraries/ByteCompressor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > (1u << 20))
        return 0;
    const int32_t room = (data[0] | (data[1] << 8)) % 4096;
    const uint8_t* block = data + 2;
    const int32_t blockLength = static_cast<int32_t>(size - 2);

    std::vector<uint8_t> output(room + 1);
    int32_t length = -1;
    const int32_t status = ByteCompressorDecompress(block, blockLength, output.data(), room, &length);
    if (status == kByteCompressorDone)
    {
        if (length < 0 || length > room)
            std::abort();
    }
    else if (status == kByteCompressorOutputTooSmall)
    {
        if (length <= room || length > kByteCompressorMaxOutput)
            std::abort();
        std::vector<uint8_t> exact(length);
        int32_t again = -1;
        if (ByteCompressorDecompress(block, blockLength, exact.data(), length, &again) != kByteCompressorDone ||
            again != length)
            std::abort();
    }
    else if (status != kByteCompressorCorrupt && status != kByteCompressorTooLong)
        std::abort();

    std::vector<uint8_t> compressed(ByteCompressorBound(blockLength));
    const int32_t written = ByteCompressorCompress(block, blockLength, compressed.data(),
                                                   static_cast<int32_t>(compressed.size()));
    if (blockLength > 0 && written <= 0)
        std::abort();
    std::vector<uint8_t> back(blockLength + 1);
    int32_t backLength = -1;
    if (blockLength > 0 &&
        (ByteCompressorDecompress(compressed.data(), written, back.data(), blockLength, &backLength) !=
             kByteCompressorDone ||
         backLength != blockLength || std::memcmp(back.data(), block, blockLength) != 0))
        std::abort();
    return 0;
}
