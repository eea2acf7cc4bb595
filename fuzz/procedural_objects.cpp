// The serialized reads of the procedural classes on arbitrary bytes. The
// first byte picks ProceduralMaterial, ProceduralTexture or SubstanceArchive;
// the rest is the object's data, read into a fresh object that is then
// awoken as after a load and destroyed.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/procedural/RegisterProcedural.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>

namespace
{
const int kClasses[] = {ClassID(ProceduralMaterial), ClassID(ProceduralTexture), ClassID(SubstanceArchive)};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    InitializeProcedural();
    RegisterAllClasses();
    Object::CallClassInitializers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Object* object = Object::CreateByClassID(kClasses[data[0] % (sizeof(kClasses) / sizeof(kClasses[0]))]);
    if (object == nullptr)
        return 0;
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    ReadObjectFromBuffer(*object, bytes);
    object->CheckConsistency();
    object->AwakeAfterLoad(kDidLoadFromDisk);
    DestroyObjectAndFree(object);
    return 0;
}
