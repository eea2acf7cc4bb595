// The serialized reads of the shader asset, materials, the script mapper and
// program sources on arbitrary bytes. The first byte picks the class; the
// rest is the object's data, read into a fresh object that is then awoken as
// after a load (a shader parses and builds its text on a made-up program
// device, a material builds its sheet against it) and destroyed.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/shaders/asset/Shader.h"

#include "fuzz/FuzzShaderStart.h"

#include <cstddef>
#include <cstdint>

namespace
{
const int kShaderClasses[] = {ClassID(Shader), ClassID(Material), ClassID(ScriptMapper), ClassID(CGProgram)};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartShaderFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Object* object =
        Object::CreateByClassID(kShaderClasses[data[0] % (sizeof(kShaderClasses) / sizeof(kShaderClasses[0]))]);
    if (object == nullptr)
        return 0;
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    bytes.assign(data + 1, data + size);
    ReadObjectFromBuffer(*object, bytes);
    object->CheckConsistency();
    object->AwakeAfterLoad(kDidLoadFromDisk);
    DestroyObjectAndFree(object);
    // Shaders the read queued for the error shader must not outlive the input.
    Shader::ReplaceQueuedShaders();
    return 0;
}
