#pragma once
// The compute shader asset: precompiled kernels with the resources they bind
// and the constant buffers their parameters live in. Scripts find a kernel,
// set values, textures and buffers, and dispatch it; the values are kept in
// CPU copies of the constant buffers and in per-kernel binding tables.
//
// This system's OpenGL ES devices run no compute programs: program handles
// stay 0 and, with the capabilities saying so, dispatch only reports that the
// platform lacks compute shaders. The CPU state is kept all the same.
//
// The tables hold 16 constant buffers per shader and 16 textures, samplers,
// input buffers and outputs per kernel; what a file lists beyond them is
// reported when the run-time state is made and left unbound.
//
// Main thread.

#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/shaders/compute/ComputeShaderTypes.h"

#include <array>
#include <cstdint>
#include <vector>

/// The most constant buffers a shader, and the most of each resource kind a
/// kernel, binds.
constexpr int kMaxComputeTableEntries = 16;
/// A constant buffer larger than this is refused (left empty).
constexpr int kMaxComputeConstantBufferBytes = 65536;
/// Bit 31 of an output's bind point: the output is bound to a texture.
constexpr uint32_t kComputeOutputIsTexture = 0x80000000u;

/// One kernel's bindings as dispatch hands them to the device.
struct ComputeKernelBindings
{
    using Table = std::array<int, kMaxComputeTableEntries>;

    void* program = nullptr;
    /// Per constant buffer of the shader; -1 where the kernel does not use it.
    Table constantBufferBindPoints{};
    Table textureBindPoints{};
    Table textureIDs{};
    /// Bind point in the low 16 bits, sampler in the high 16.
    Table samplerWords{};
    Table inputBindPoints{};
    Table inputBuffers{};
    /// kComputeOutputIsTexture set when the output is a texture.
    std::array<uint32_t, kMaxComputeTableEntries> outputBindPoints{};
    Table outputBuffers{};
    Table outputTextures{};
    int textureCount = 0;
    int samplerCount = 0;
    int inputCount = 0;
    int outputCount = 0;
};

class ComputeShader : public NamedObject
{
    REGISTER_DERIVED_CLASS(ComputeShader, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    ComputeShader(MemoryLabel label, ObjectCreationMode mode);
    ~ComputeShader() override;

    /// Rebuilds the run-time state from the kernels and constant buffers.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    size_t GetAllocatedSize() const override { return sizeof(*this); }

    /// Index of the first kernel of the name; -1 when none.
    int FindKernel(ShaderPropertyID name) const;
    /// Copies byteCount bytes into every parameter of the name, in every
    /// constant buffer; stops at the first that the value does not fit.
    void SetValueParam(ShaderPropertyID name, int byteCount, const void* source);
    void SetTexture(int kernel, ShaderPropertyID name, int textureID);
    void SetBuffer(int kernel, ShaderPropertyID name, int bufferHandle);
    /// Reports "Platform does not support compute shaders" on such a device.
    void Dispatch(int kernel, int x, int y, int z);

    std::vector<ComputeShaderKernel>& GetKernels() { return m_Kernels; }
    std::vector<ComputeShaderCB>& GetConstantBuffers() { return m_ConstantBuffers; }
    /// Run-time state (tests and the bindings).
    int GetKernelCount() const { return m_KernelCount; }
    const ComputeKernelBindings& GetKernelBindings(int kernel) const { return m_Bindings[kernel]; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    int GetTotalConstantBufferSize() const { return m_TotalSize; }
    const UInt8* GetConstantBufferData() const { return m_Data.data(); }
    /// The start of constant buffer i in the data block.
    int GetConstantBufferOffset(int i) const { return m_Offsets[i]; }
    /// The constant buffers the tables hold: at most 16.
    int GetBoundConstantBufferCount() const;

private:
    void CreateRuntime();
    void ReleaseRuntime();
    bool IsValidKernel(int kernel) const { return static_cast<unsigned>(kernel) < static_cast<unsigned>(m_KernelCount); }

    std::vector<ComputeShaderKernel> m_Kernels;
    std::vector<ComputeShaderCB> m_ConstantBuffers;

    dynamic_array<ComputeKernelBindings> m_Bindings = dynamic_array<ComputeKernelBindings>(kMemShader);
    int m_KernelCount = 0;
    dynamic_array<UInt8> m_Data = dynamic_array<UInt8>(kMemShader);
    int m_TotalSize = 0;
    uint32_t m_DirtyMask = 0;
    std::array<int, kMaxComputeTableEntries> m_Offsets{};
    std::array<int, kMaxComputeTableEntries> m_Sizes{};
    std::array<int, kMaxComputeTableEntries> m_DeviceHandles{};
};

template <class TransferFunction>
void ComputeShader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Kernels, "kernels");
    transfer.Transfer(m_ConstantBuffers, "constantBuffers");
}

void RegisterClass_ComputeShader();
