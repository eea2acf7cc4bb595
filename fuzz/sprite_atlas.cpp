// The builder's sprite atlas entries, sprite ids by name and TextAsset bytes
// on arbitrary sources: each input is a data source whose atlas texture and
// byte files are the PNG the harness writes beside it.

#include "DataBuilder/DataSource.h"
#include "DataBuilder/SpriteAtlasSource.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
std::string g_Folder;

void RemoveFolder()
{
    std::remove((g_Folder + "/atlas.png").c_str());
    rmdir(g_Folder.c_str());
}

// A 2 x 2 RGBA PNG: its header is all the atlas entry reads.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5c, 0x72, 0xa8,
    0x66, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    char pattern[] = "/tmp/fuzz-sprite-atlas-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_Folder = pattern;
    if (FILE* out = std::fopen((g_Folder + "/atlas.png").c_str(), "wb"))
    {
        std::fwrite(kPng, 1, sizeof(kPng), out);
        std::fclose(out);
    }
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataSourceFile file;
    if (ParseDataSourceText(g_Folder + "/fuzz.json", std::string(reinterpret_cast<const char*>(data), size), file))
        ExpandSpriteAtlases(file);
    return 0;
}
