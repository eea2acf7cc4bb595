// The data builder's JSON sources on arbitrary text: the file name, the object
// list and each object's fields as the builder reads them before any class is
// made.

#include "DataBuilder/DataSource.h"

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
    DataSourceFile file;
    ParseDataSourceText("fuzz.json", std::string(reinterpret_cast<const char*>(data), size), file);
    return 0;
}
