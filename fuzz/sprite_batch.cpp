// The builder's static sprite batch entries on arbitrary sources: each input
// is the "spriteBatch" entry's JSON, beside a collection object it may name.

#include "DataBuilder/DataSource.h"
#include "DataBuilder/SpriteBatchSource.h"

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
    const std::string source = "{\"objects\": [{\"id\": 5, \"class\": \"MonoBehaviour\"},"
                               " {\"id\": 50, \"class\": \"MonoBehaviour\", \"spriteBatch\": " +
                               entry + "}]}";
    DataSourceFile file;
    if (ParseDataSourceText("/tmp/fuzz-sprite-batch/fuzz.json", source, file))
        ExpandSpriteBatches(file);
    return 0;
}
