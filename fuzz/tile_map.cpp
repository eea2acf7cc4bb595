// The builder's tile map entries on arbitrary sources: each input is the
// "tileMap" entry's JSON, beside the atlas and the data object it may name.

#include "DataBuilder/DataSource.h"
#include "DataBuilder/TileMapSource.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string entry(reinterpret_cast<const char*>(data), size);
    const std::string source =
        "{\"objects\": [{\"id\": 5, \"class\": \"MonoBehaviour\", \"spriteAtlas\": {\"sprites\": "
        "[{\"name\": \"block\"}, {\"name\": \"dot\"}]}},"
        " {\"id\": 6, \"class\": \"MonoBehaviour\"},"
        " {\"id\": 50, \"class\": \"MonoBehaviour\", \"tileMap\": " +
        entry + "}]}";
    DataSourceFile file;
    if (ParseDataSourceText("/tmp/fuzz-tile-map/fuzz.json", source, file))
        ExpandTileMaps(file);
    return 0;
}
