// The serialized read of ComputeShader on arbitrary bytes: read into a fresh
// object, awoken as after a load (which makes its binding tables and
// constant-buffer block), then every parameter, texture and buffer it names
// set and every kernel dispatched, and destroyed.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/shaders/compute/ComputeShader.h"

#include "fuzz/FuzzEngineStart.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeShaders();
    RegisterAllClasses();
    Object::CallClassInitializers();
    // Dispatch goes as far as it would on a device with compute.
    GetGraphicsCaps().hasComputeShaders = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ComputeShader* shader = ProduceObject<ComputeShader>();
    dynamic_array<UInt8> bytes(kMemTempAlloc);
    bytes.assign(data, data + size);
    ReadObjectFromBuffer(*shader, bytes);
    shader->CheckConsistency();
    shader->AwakeAfterLoad(kDidLoadFromDisk);
    const float values[16] = {};
    for (const ComputeShaderCB& cb : shader->GetConstantBuffers())
        for (const ComputeShaderParam& param : cb.params)
            shader->SetValueParam(param.name.index, sizeof(values), values);
    const int kernels = static_cast<int>(shader->GetKernels().size());
    for (int k = 0; k < kernels; ++k)
    {
        const ComputeShaderKernel& kernel = shader->GetKernels()[k];
        for (const ComputeShaderResource& texture : kernel.textures)
            shader->SetTexture(k, texture.name.index, 1);
        for (const ComputeShaderResource& output : kernel.outBuffers)
            shader->SetBuffer(k, output.name.index, 1);
        shader->Dispatch(k, 1, 1, 1);
    }
    DestroyObjectAndFree(shader);
    return 0;
}
