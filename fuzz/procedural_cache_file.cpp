// The procedural output cache's file reader on arbitrary bytes: the first
// byte picks the texture format the chain must be in (raw or PVRTC, the two
// procedural textures use), the rest is the file. A file it accepts must
// describe a chain of exactly its data's size.

#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/procedural/cache/ProceduralOutputCache.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const TextureFormat format = data[0] % 2 == 0 ? TextureFormat::RGBA32 : TextureFormat::PVRTC_RGBA4;
    SubstanceOutputRecord record;
    if (!ParseProceduralCacheFile(data + 1, size - 1, format, record))
        return 0;
    const int mips = record.mipmapCount != 0 ? record.mipmapCount
                                             : MipLevelCountForSize(record.level0Width, record.level0Height, 1);
    if (static_cast<size_t>(MipChainByteSize(record.level0Width, record.level0Height, format, mips)) + 16 != size - 1)
        std::abort();
    SubstanceSystem::OnFree(record.buffer);
    return 0;
}
