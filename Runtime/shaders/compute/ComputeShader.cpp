/*
 * Turns the serialized kernels and constant buffers into fixed-size binding tables and one block
 * of CPU memory, which the setters then fill. Loading releases the old state and builds the new
 * one; until that has happened the kernel count and the sizes are 0, so the setters ignore what
 * they are given. Values go into the shared block and mark their buffer dirty, while textures and
 * buffers go into the table of a single kernel. Dispatch passes the kernel's program to the device
 * and clears the dirty bits of the buffers that kernel uses.
 */
#include "Runtime/shaders/compute/ComputeShader.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_CLASS(ComputeShader)
IMPLEMENT_OBJECT_SERIALIZE(ComputeShader)

namespace
{
/// The entries the tables hold; the rest is reported once per list.
template <class Entries>
int BoundCount(const Entries& entries, const char* what, const ComputeShader& shader, const ComputeShaderKernel& kernel)
{
    // The count returned here bounds the loops that write the 16-entry tables, so a longer list
    // can't run past them.
    const int count = static_cast<int>(std::min<size_t>(entries.size(), kMaxComputeTableEntries));
    if (entries.size() > kMaxComputeTableEntries)
        ErrorStringObject(FormatString("Compute shader '%s' kernel '%s' lists %zu %s; only the first %d are bound",
                                       shader.GetName(), kernel.name.GetName(), entries.size(), what,
                                       kMaxComputeTableEntries),
                          shader.GetInstanceID());
    return count;
}
} // namespace

ComputeShader::ComputeShader(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

ComputeShader::~ComputeShader()
{
    ReleaseRuntime();
}

void ComputeShader::AwakeAfterLoad(AwakeFromLoadMode)
{
    // Release comes first because it walks the old bindings by the old kernel count, and
    // CreateRuntime overwrites both.
    ReleaseRuntime();
    CreateRuntime();
}

int ComputeShader::GetBoundConstantBufferCount() const
{
    return static_cast<int>(std::min<size_t>(m_ConstantBuffers.size(), kMaxComputeTableEntries));
}

void ComputeShader::CreateRuntime()
{
    // IsValidKernel tests this count and not the size of m_Kernels, so an index is accepted only
    // when bindings exist for it.
    m_KernelCount = static_cast<int>(m_Kernels.size());
    m_Bindings.resize_initialized(m_Kernels.size(), ComputeKernelBindings());
    const int bufferCount = GetBoundConstantBufferCount();
    if (m_ConstantBuffers.size() > kMaxComputeTableEntries)
        ErrorStringObject(FormatString("Compute shader '%s' has %zu constant buffers; only the first %d are kept",
                                       GetName(), m_ConstantBuffers.size(), kMaxComputeTableEntries),
                          GetInstanceID());

    for (int k = 0; k < m_KernelCount; ++k)
    {
        const ComputeShaderKernel& kernel = m_Kernels[k];
        ComputeKernelBindings& bindings = m_Bindings[k];
        // The devices build no compute programs: the handle stays empty.
        bindings.program = nullptr;
        // 0 is a usable bind point, so unused entries need -1; Dispatch tells them apart by the
        // sign.
        bindings.constantBufferBindPoints.fill(-1);
        for (const ComputeShaderResource& cb : kernel.cbs)
        {
            for (int i = 0; i < bufferCount; ++i)
            {
                // Kernels refer to constant buffers by name. The first match takes the bind point,
                // and a name that is not among the bound buffers is skipped.
                if (m_ConstantBuffers[i].name == cb.name)
                {
                    bindings.constantBufferBindPoints[i] = cb.bindPoint;
                    break;
                }
            }
        }
        bindings.textureCount = BoundCount(kernel.textures, "textures", *this, kernel);
        for (int j = 0; j < bindings.textureCount; ++j)
            bindings.textureBindPoints[j] = kernel.textures[j].bindPoint;
        bindings.samplerCount = BoundCount(kernel.builtinSamplers, "built-in samplers", *this, kernel);
        for (int j = 0; j < bindings.samplerCount; ++j)
        {
            const ComputeShaderBuiltinSampler& sampler = kernel.builtinSamplers[j];
            // Bind point 2 with sampler 3 packs to 0x00030002. The mask keeps the high bits of a
            // negative bind point out of the sampler half.
            bindings.samplerWords[j] = static_cast<int>((static_cast<uint32_t>(sampler.bindPoint) & 0xFFFFu) |
                                                        (static_cast<uint32_t>(sampler.sampler) << 16));
        }
        bindings.inputCount = BoundCount(kernel.inBuffers, "input buffers", *this, kernel);
        for (int j = 0; j < bindings.inputCount; ++j)
            bindings.inputBindPoints[j] = kernel.inBuffers[j].bindPoint;
        bindings.outputCount = BoundCount(kernel.outBuffers, "outputs", *this, kernel);
        // Kept unsigned because bit 31 serves as the texture flag, which SetTexture sets and
        // SetBuffer clears.
        for (int j = 0; j < bindings.outputCount; ++j)
            bindings.outputBindPoints[j] = static_cast<uint32_t>(kernel.outBuffers[j].bindPoint);
    }

    m_TotalSize = 0;
    m_DirtyMask = 0;
    for (int i = 0; i < bufferCount; ++i)
    {
        // Buffers lie end to end in one block. Sizes 64, 70000 and 32 give offsets 0, 64 and 64
        // and a total of 96, since the refused one counts as 0. At most 16 * 65536 bytes can add
        // up, which fits an int.
        int size = m_ConstantBuffers[i].byteSize;
        if (size < 0 || size > kMaxComputeConstantBufferBytes)
        {
            ErrorStringObject(FormatString("Compute shader '%s' constant buffer '%s' of %d bytes is outside 0..%d; "
                                           "it is left empty",
                                           GetName(), m_ConstantBuffers[i].name.GetName(), size,
                                           kMaxComputeConstantBufferBytes),
                              GetInstanceID());
            size = 0;
        }
        m_Sizes[i] = size;
        m_Offsets[i] = m_TotalSize;
        m_TotalSize += size;
    }
    // Zero-filled, so a parameter that is never set reads as 0.
    m_Data.resize_initialized(static_cast<size_t>(m_TotalSize), 0);
}

void ComputeShader::ReleaseRuntime()
{
    if (IsGfxDeviceCreated())
    {
        // Must run before m_Bindings is cleared below, because the program handles live there.
        for (int k = 0; k < m_KernelCount; ++k)
        {
            if (m_Bindings[k].program != nullptr)
                GetGfxDevice().DestroyComputeProgram(m_Bindings[k].program);
        }
        GetGfxDevice().DestroyComputeConstantBuffers(GetBoundConstantBufferCount(), m_DeviceHandles.data());
    }
    // Everything returns to its starting values, so a second release, such as the destructor's
    // after a reload, finds no old handles.
    m_Bindings.clear_dealloc();
    m_KernelCount = 0;
    m_Data.clear_dealloc();
    m_TotalSize = 0;
    m_DirtyMask = 0;
    m_Offsets.fill(0);
    m_Sizes.fill(0);
    m_DeviceHandles.fill(0);
}

int ComputeShader::FindKernel(ShaderPropertyID name) const
{
    // Searches the serialized kernels, so a name can be found before the run-time state exists;
    // the setters still refuse that index.
    for (size_t k = 0; k < m_Kernels.size(); ++k)
    {
        if (m_Kernels[k].name.index == name)
            return static_cast<int>(k);
    }
    return -1;
}

void ComputeShader::SetValueParam(ShaderPropertyID name, int byteCount, const void* source)
{
    if (source == nullptr || byteCount < 0)
        return;
    // Only buffers the run-time state sized take values; before it exists
    // every size is 0 and nothing is written.
    for (int i = 0; i < GetBoundConstantBufferCount(); ++i)
    {
        for (const ComputeShaderParam& param : m_ConstantBuffers[i].params)
        {
            if (param.name.index != name)
                continue;
            // A negative offset from a file would write before the buffer.
            const int64_t size = m_Sizes[i];
            // In a buffer of 64 bytes, offset 60 takes 4 bytes (64 in all) but not 8 (68). The sum
            // is 64-bit so a large byteCount can't wrap around. Leaving here keeps the values
            // already written to earlier parameters.
            if (param.offset < 0 || param.offset >= size || static_cast<int64_t>(param.offset) + byteCount > size)
                return;
            m_DirtyMask |= 1u << i;
            std::memcpy(m_Data.data() + m_Offsets[i] + param.offset, source, static_cast<size_t>(byteCount));
        }
    }
}

void ComputeShader::SetTexture(int kernel, ShaderPropertyID name, int textureID)
{
    if (!IsValidKernel(kernel))
        return;
    ComputeKernelBindings& bindings = m_Bindings[kernel];
    const ComputeShaderKernel& source = m_Kernels[kernel];
    // The count is the clamped one, so j stays inside both the file's list and the table.
    for (int j = 0; j < bindings.textureCount; ++j)
    {
        if (source.textures[j].name.index == name)
        {
            bindings.textureIDs[j] = textureID;
            break;
        }
    }
    // Outputs are searched as well, because one name may stand in both lists; a name found in
    // neither changes nothing.
    for (int j = 0; j < bindings.outputCount; ++j)
    {
        if (source.outBuffers[j].name.index == name)
        {
            bindings.outputTextures[j] = textureID;
            bindings.outputBindPoints[j] |= kComputeOutputIsTexture;
            break;
        }
    }
}

void ComputeShader::SetBuffer(int kernel, ShaderPropertyID name, int bufferHandle)
{
    if (!IsValidKernel(kernel))
        return;
    ComputeKernelBindings& bindings = m_Bindings[kernel];
    const ComputeShaderKernel& source = m_Kernels[kernel];
    for (int j = 0; j < bindings.inputCount; ++j)
    {
        if (source.inBuffers[j].name.index == name)
        {
            bindings.inputBuffers[j] = bufferHandle;
            break;
        }
    }
    for (int j = 0; j < bindings.outputCount; ++j)
    {
        if (source.outBuffers[j].name.index == name)
        {
            bindings.outputBuffers[j] = bufferHandle;
            // The texture ID set earlier stays in outputTextures; this bit alone says which of the
            // two tables counts for the output.
            bindings.outputBindPoints[j] &= ~kComputeOutputIsTexture;
            break;
        }
    }
}

void ComputeShader::Dispatch(int kernel, int x, int y, int z)
{
    // Tested before the kernel index, so the message appears even for an invalid kernel.
    if (!GetGraphicsCaps().hasComputeShaders)
    {
        ErrorString("Platform does not support compute shaders");
        return;
    }
    if (!IsValidKernel(kernel))
        return;
    const ComputeKernelBindings& bindings = m_Bindings[kernel];
    // The devices' compute is empty: the constant buffers and resources have
    // nowhere to go, and the program handed on is the empty one.
    if (IsGfxDeviceCreated())
        GetGfxDevice().DispatchComputeProgram(bindings.program, x, y, z);
    for (int i = 0; i < GetBoundConstantBufferCount(); ++i)
    {
        // Buffers this kernel does not use stay dirty for one that does. With buffers 0 and 2 in
        // use, a mask of 0b111 becomes 0b010.
        if (bindings.constantBufferBindPoints[i] >= 0)
            m_DirtyMask &= ~(1u << i);
    }
}
