/*
 * Plain records that a compute shader asset is read into and written from, nested as kernels with
 * their resource lists and constant buffers with their parameters. Each record transfers its own
 * fields and the containers call down into them, so the order of the calls is the binary layout:
 * moving, adding or dropping one makes existing data read wrongly. Values are taken as they come,
 * and range checks are left to the code that builds the run-time state.
 */
#pragma once
// The serialized records of a compute shader: kernels with the resources
// they bind, and constant buffers with their named parameters.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/core/utilities/BaseTypes.h"
#include "Runtime/objects/serialize/SerializeTypes.h"
#include "Runtime/shaders/properties/FastPropertyName.h"

#include <vector>

/// A named resource of a kernel at a bind point.
struct ComputeShaderResource
{
    // Matched by its index, not by comparing text, when a setter looks for the resource.
    FastPropertyName name;
    int bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderResource"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(bindPoint, "bindPoint");
    }
};

struct ComputeShaderBuiltinSampler
{
    // Both numbers are later packed into one 32-bit word, so only the low 16 bits of each survive.
    int sampler = 0;
    int bindPoint = 0;

    static const char* GetTypeString() { return "ComputeShaderBuiltinSampler"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(sampler, "sampler");
        transfer.Transfer(bindPoint, "bindPoint");
    }
};

/// A value of a constant buffer, at a byte offset inside it.
struct ComputeShaderParam
{
    FastPropertyName name;
    int type = 0;
    // Counted from the start of its own constant buffer, not of the shader's whole data block.
    int offset = 0;
    int arraySize = 0;
    int rowCount = 0;
    int colCount = 0;

    static const char* GetTypeString() { return "ComputeShaderParam"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(type, "type");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(arraySize, "arraySize");
        transfer.Transfer(rowCount, "rowCount");
        transfer.Transfer(colCount, "colCount");
    }
};

struct ComputeShaderCB
{
    FastPropertyName name;
    // Accepted from 0 to 65536; outside that the buffer is kept with size 0 and takes no values.
    int byteSize = 0;
    std::vector<ComputeShaderParam> params;

    static const char* GetTypeString() { return "ComputeShaderCB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(byteSize, "byteSize");
        transfer.Transfer(params, "params");
    }
};

/// Meta flag of the kernel's code bytes in the type tree.
constexpr TransferMetaFlags kComputeCodeMetaFlag = 0x1;

struct ComputeShaderKernel
{
    FastPropertyName name;
    // Uses of the shader's constant buffers, tied to them by name; the bind point belongs to this
    // kernel, so two kernels may place one buffer differently.
    std::vector<ComputeShaderResource> cbs;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderBuiltinSampler> builtinSamplers;
    std::vector<ComputeShaderResource> inBuffers;
    std::vector<ComputeShaderResource> outBuffers;
    /// The compiled kernel.
    dynamic_array<UInt8> code = dynamic_array<UInt8>(kMemDynamicArray);

    static const char* GetTypeString() { return "ComputeShaderKernel"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(name, "name");
        transfer.Transfer(cbs, "cbs");
        transfer.Transfer(textures, "textures");
        transfer.Transfer(builtinSamplers, "builtinSamplers");
        transfer.Transfer(inBuffers, "inBuffers");
        transfer.Transfer(outBuffers, "outBuffers");
        transfer.Transfer(code, "code", kComputeCodeMetaFlag);
        // The code can have any byte length, so padding follows it and the next kernel starts on a
        // 4-byte boundary: 10 bytes of code are followed by 2 of padding.
        transfer.Align();
    }
};
