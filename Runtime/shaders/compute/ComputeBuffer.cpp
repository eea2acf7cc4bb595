/*
 * Wraps one device buffer ID for its whole life: the constructor takes it, the other calls pass it
 * to the device, and the destructor gives it back. A handle of 0 means no device existed at
 * construction, and transfers and counter copies then do nothing. Both transfer directions share
 * one size calculation.
 */
#include "Runtime/shaders/compute/ComputeBuffer.h"

#include "Runtime/gfxdevice/GfxDevice.h"

#include <algorithm>

namespace
{
// Bits 2 and 4 together: type 4 passes the test in CopyCount, type 1 does not.
constexpr uint32_t kComputeBufferCounterTypes = 6;
} // namespace

ComputeBuffer::ComputeBuffer(int count, int stride, uint32_t type) : m_Count(count), m_Stride(stride), m_Type(type)
{
    if (!IsGfxDeviceCreated())
        return;
    m_Handle = GetGfxDevice().CreateComputeBufferID();
    GetGfxDevice().CreateComputeBuffer(m_Handle, count, stride, type);
}

ComputeBuffer::~ComputeBuffer()
{
    if (m_Handle != 0 && IsGfxDeviceCreated())
    {
        // The buffer goes before its ID, which the device could otherwise hand out while still in
        // use.
        GetGfxDevice().DestroyComputeBuffer(m_Handle);
        GetGfxDevice().FreeComputeBufferID(m_Handle);
    }
    m_Handle = 0;
}

int ComputeBuffer::BytesToMove(int byteCount) const
{
    if (m_Stride <= 0 || m_Count <= 0 || byteCount <= 0)
        return 0;
    // 64-bit: count * stride of a script's buffer may pass 2^31.
    const int64_t bytes = std::min<int64_t>(static_cast<int64_t>(m_Count) * m_Stride, byteCount);
    // With 10 elements of 16 bytes and byteCount 100, min(160, 100) is 100, and 100 / 16 * 16
    // gives 96. The result never exceeds byteCount, so it fits an int.
    return static_cast<int>(bytes / m_Stride * m_Stride);
}

void ComputeBuffer::SetData(const void* source, int byteCount)
{
    if (source == nullptr || byteCount == 0 || m_Handle == 0 || !IsGfxDeviceCreated())
        return;
    GetGfxDevice().SetComputeBufferData(m_Handle, source, BytesToMove(byteCount));
}

void ComputeBuffer::GetData(void* destination, int byteCount)
{
    if (destination == nullptr || byteCount == 0 || m_Handle == 0 || !IsGfxDeviceCreated())
        return;
    GetGfxDevice().GetComputeBufferData(m_Handle, destination, BytesToMove(byteCount));
}

void ComputeBuffer::CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int destinationOffset)
{
    if (source == nullptr || destination == nullptr || source->m_Handle == 0 || destination->m_Handle == 0)
        return;
    if ((source->m_Type & kComputeBufferCounterTypes) == 0 || !IsGfxDeviceCreated())
        return;
    GetGfxDevice().CopyComputeBufferCount(source->m_Handle, destination->m_Handle, destinationOffset);
}
