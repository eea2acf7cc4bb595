// The builder's skeleton data entries on arbitrary sources: each input is a
// data source whose collection atlas and skeleton document are files the
// harness writes beside it, so the entry's checks walk a real document.

#include "DataBuilder/DataSource.h"
#include "DataBuilder/SkeletonDataSource.h"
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
    std::remove((g_Folder + "/rider.skeleton").c_str());
    rmdir(g_Folder.c_str());
}

// A 256 x 256 RGBA PNG: its header is all the atlas entry reads.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5c, 0x72, 0xa8,
    0x66, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Two bones, an IK pair, two slots, a skin over both and two animations.
const char kDocument[] =
    "{\"bones\": [{\"name\": \"root\"}, {\"name\": \"arm\", \"parent\": \"root\"}],"
    " \"ik\": [{\"name\": \"reach\", \"bones\": [\"root\", \"arm\"], \"target\": \"arm\"}],"
    " \"slots\": [{\"name\": \"body\", \"bone\": \"root\"}, {\"name\": \"hand\", \"bone\": \"arm\"}],"
    " \"skins\": {\"default\": {\"body\": {\"body\": {}}, \"hand\": {\"hand\": {\"path\": \"parts/hand\"}}}},"
    " \"animations\": {\"run\": {}, \"jump\": {}}}\n";

void WriteFile(const std::string& name, const void* bytes, size_t size)
{
    if (FILE* out = std::fopen((g_Folder + "/" + name).c_str(), "wb"))
    {
        std::fwrite(bytes, 1, size, out);
        std::fclose(out);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    char pattern[] = "/tmp/fuzz-skeleton-data-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_Folder = pattern;
    WriteFile("atlas.png", kPng, sizeof(kPng));
    WriteFile("rider.skeleton", kDocument, sizeof(kDocument) - 1);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DataSourceFile file;
    if (ParseDataSourceText(g_Folder + "/fuzz.json", std::string(reinterpret_cast<const char*>(data), size), file) &&
        ExpandSpriteAtlases(file))
        ExpandSkeletonData(file);
    return 0;
}
