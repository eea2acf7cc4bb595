// Every engine class's read transfer on arbitrary bytes. The first two bytes
// of the input pick a class among all that can be made (the player's, the
// scripting ones and the core's, registered as the data builder starts the
// engine); the rest is that object's serialized data, read into a fresh
// object, which is then destroyed.

#include "DataBuilder/DataBuilderEngine.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/TransferUtility.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
std::vector<int>& ConcreteClasses()
{
    static std::vector<int> classes;
    return classes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    StaticInitList::RunInitializers();
    SetPrintHook([](int, const char*, va_list) { return 0; });
    StartDataBuilderEngine(nullptr);
    Object::CollectDerivedClassIDs(ClassID(Object), ConcreteClasses(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<int>& classes = ConcreteClasses();
    if (size < 2 || classes.empty())
        return 0;
    const int classID = classes[(data[0] | (data[1] << 8)) % classes.size()];
    Object* object = Object::CreateByClassID(classID);
    if (object == nullptr)
        return 0;
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    bytes.assign(data + 2, data + size);
    ReadObjectFromBuffer(*object, bytes);
    DestroyObjectAndFree(object);
    return 0;
}
