// The builder's bitmap font entries on arbitrary glyph tables: each input is
// the glyph table a fixed "bitmapFont" source names, beside a PNG header of
// the size the tables claim.

#include "DataBuilder/BitmapFontSource.h"
#include "DataBuilder/DataSource.h"

#include "fuzz/FuzzEngineStart.h"
#include "fuzz/FuzzInputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace
{
// A 256 x 256 RGBA PNG header: all the font entry reads of the image.
const unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x06, 0x00, 0x00, 0x00, 0x5c, 0x72, 0xa8,
    0x66, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

const char kSource[] =
    "{\"objects\": [{\"id\": 31, \"class\": \"Material\"},"
    " {\"id\": 50, \"class\": \"MonoBehaviour\", \"bitmapFont\": {\"png\": \"font.png\", \"glyphs\": \"fuzz.glyphs\","
    " \"material\": {\"id\": 31}, \"unitsPerTexel\": 0.04, \"size\": {\"orthoSize\": 3.2, \"targetHeight\": 640}}}]}";
// The source read once: its parsing is the data source target's, and it
// was a fifth of each input's time here.
DataSourceFile g_Source;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    WriteFuzzInputFile("font.png", kPng, sizeof(kPng));
    if (!ParseDataSourceText(FuzzInputFolder() + "/fuzz.json", kSource, g_Source))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WriteFuzzInputFile("fuzz.glyphs", data, size);
    DataSourceFile file = g_Source;
    ExpandBitmapFonts(file);
    return 0;
}
