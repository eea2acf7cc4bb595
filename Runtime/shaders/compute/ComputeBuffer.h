#pragma once
// The native object behind the scripts' compute buffers: count elements of
// stride bytes in device memory, with upload, read-back and counter copy.
// The devices keep no compute buffers; only the buffer ID is taken and given
// back. Main thread.

#include <cstdint>

class ComputeBuffer
{
public:
    /// type: the scripts' bit set (2 and 4 carry a counter).
    ComputeBuffer(int count, int stride, uint32_t type);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    /// Move min(count * stride, byteCount) bytes, rounded down to whole
    /// elements; nothing for a null pointer, 0 bytes or no buffer.
    void SetData(const void* source, int byteCount);
    void GetData(void* destination, int byteCount);
    /// The source's counter into the destination at offset, when the source
    /// has one (type & 6).
    static void CopyCount(ComputeBuffer* source, ComputeBuffer* destination, int destinationOffset);

    int GetCount() const { return m_Count; }
    int GetStride() const { return m_Stride; }
    uint32_t GetType() const { return m_Type; }
    /// The device buffer ID; 0 when none.
    int GetHandle() const { return m_Handle; }
    /// The bytes SetData and GetData move for byteCount.
    int BytesToMove(int byteCount) const;

private:
    int m_Count;
    int m_Stride;
    uint32_t m_Type;
    int m_Handle = 0;
};
