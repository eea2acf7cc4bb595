// The builder's bitmap font entries on arbitrary glyph tables: each input is
// the glyph table a fixed "bitmapFont" source names, beside a PNG header of
// the size the tables claim.

#include "DataBuilder/BitmapFontSource.h"
#include "DataBuilder/DataSource.h"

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
    std::remove((g_Folder + "/font.png").c_str());
    std::remove((g_Folder + "/fuzz.glyphs").c_str());
    rmdir(g_Folder.c_str());
}

// A 256 x 256 RGBA PNG header: all the font entry reads of the image.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5c, 0x72, 0xa8,
    0x66, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

const char kSource[] =
    "{\"objects\": [{\"id\": 31, \"class\": \"Material\"},"
    " {\"id\": 50, \"class\": \"MonoBehaviour\", \"bitmapFont\": {\"png\": \"font.png\", \"glyphs\": \"fuzz.glyphs\","
    " \"material\": {\"id\": 31}, \"unitsPerTexel\": 0.04, \"size\": {\"orthoSize\": 3.2, \"targetHeight\": 640}}}]}";

void WriteFile(const std::string& name, const void* data, size_t size)
{
    if (FILE* out = std::fopen((g_Folder + "/" + name).c_str(), "wb"))
    {
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    char pattern[] = "/tmp/fuzz-bitmap-font-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::abort();
    g_Folder = pattern;
    WriteFile("font.png", kPng, sizeof(kPng));
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFile("fuzz.glyphs", data, size);
    DataSourceFile file;
    if (ParseDataSourceText(g_Folder + "/fuzz.json", kSource, file))
        ExpandBitmapFonts(file);
    return 0;
}
