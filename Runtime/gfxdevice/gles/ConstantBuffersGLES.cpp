/*
 * Keeps a CPU copy beside each uniform buffer and uploads a buffer only after its copy changed.
 * Register makes a buffer, FindAndSetBinding turns its name and size into an index and stores a
 * binding point, SetData writes through that index, and Commit uploads and binds. m_Keys and
 * m_Buffers run in parallel, so one index serves both and they have to grow and empty together. An
 * index stays good until Clear or ForgetAll.
 */
#include "Runtime/gfxdevice/gles/ConstantBuffersGLES.h"

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"

#include <cstring>

namespace
{
// GL buffers go into the memory accounting under their name with the top two bits set.
uintptr_t AccountingKey(GLuint buffer)
{
    return static_cast<uintptr_t>(buffer) | 0xC0000000u;
}

int MakeKey(int nameID, int size)
{
    // Name 5 with size 64 gives 0x00400005. SizeOfKey reads the size back from the upper half, so
    // a size has to fit in 16 bits.
    return static_cast<int>((static_cast<uint32_t>(nameID) & 0xFFFFu) | (static_cast<uint32_t>(size) << 16));
}
} // namespace

ConstantBuffersGLES::~ConstantBuffersGLES()
{
    Clear();
}

void ConstantBuffersGLES::Clear()
{
    // GL may hand a deleted name out again, and a point still remembered under it would then look
    // bound when it is not.
    std::memset(m_Bound, 0, sizeof(m_Bound));
    for (Buffer& buffer : m_Buffers)
    {
        VELTO_FREE(kMemGfxDevice, buffer.data);
        if (buffer.buffer != 0)
        {
            UnregisterAllocationRecord(AccountingKey(buffer.buffer));
            GLESBufferBindings::DeleteBuffers(1, &buffer.buffer);
        }
    }
    m_Buffers.clear();
    m_Keys.clear();
}

void ConstantBuffersGLES::ForgetAll()
{
    for (Buffer& buffer : m_Buffers)
    {
        if (buffer.buffer != 0)
            UnregisterAllocationRecord(AccountingKey(buffer.buffer));
        // With the name zeroed, Clear frees the CPU copy and makes no GL delete for it.
        buffer.buffer = 0;
    }
    Clear();
}

int ConstantBuffersGLES::Register(int nameID, int size)
{
    const int key = MakeKey(nameID, size);
    for (int existing : m_Keys)
    {
        if (existing == key)
            return key;
    }
    Buffer buffer;
    buffer.data = static_cast<uint8_t*>(VELTO_MALLOC(kMemGfxDevice, size > 0 ? static_cast<size_t>(size) : 1));
    std::memset(buffer.data, 0, size > 0 ? static_cast<size_t>(size) : 1);
    glGenBuffers(1, &buffer.buffer);
    glBindBuffer(GL_UNIFORM_BUFFER, buffer.buffer);
    glBufferData(GL_UNIFORM_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
    RegisterAllocationRecord(AccountingKey(buffer.buffer), size, this, __FILE__, __LINE__);
    buffer.bindingPoint = -1;
    // Dirty from the start, so the first Commit uploads the zeroed copy; the glBufferData above
    // reserves storage with undefined contents.
    buffer.dirty = 1;
    m_Buffers.push_back(buffer);
    m_Keys.push_back(key);
    return key;
}

int ConstantBuffersGLES::FindAndSetBinding(int nameID, int bindingPoint, int size)
{
    const int key = MakeKey(nameID, size);
    for (size_t i = 0; i < m_Keys.size(); ++i)
    {
        if (m_Keys[i] != key)
            continue;
        if (bindingPoint >= 0)
            m_Buffers[i].bindingPoint = static_cast<int16_t>(bindingPoint);
        return static_cast<int>(i);
    }
    return -1;
}

void ConstantBuffersGLES::ResetBindings()
{
    for (Buffer& buffer : m_Buffers)
        buffer.bindingPoint = -1;
}

void ConstantBuffersGLES::SetData(int index, int offset, const void* source, int length)
{
    Buffer& buffer = m_Buffers[static_cast<size_t>(index)];
    const int size = SizeOfKey(m_Keys[static_cast<size_t>(index)]);
    // Compared by subtraction so that a large offset cannot overflow. With size 64, offset 60 and
    // length 8 the test is 60 > 56, and the write is dropped whole rather than cut short.
    if (offset < 0 || length <= 0 || offset > size - length)
        return;
    uint8_t* destination = buffer.data + offset;
    if (std::memcmp(destination, source, static_cast<size_t>(length)) == 0)
        return;
    std::memcpy(destination, source, static_cast<size_t>(length));
    buffer.dirty = 1;
}

void ConstantBuffersGLES::Commit()
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        Buffer& buffer = m_Buffers[i];
        if (buffer.dirty)
        {
            glBindBuffer(GL_UNIFORM_BUFFER, buffer.buffer);
            glBufferData(GL_UNIFORM_BUFFER, SizeOfKey(m_Keys[i]), buffer.data, GL_DYNAMIC_DRAW);
            ++m_Uploads;
        }
        const int point = buffer.bindingPoint;
        // m_Bound is what GL has at each point and survives ResetBindings, so a buffer given its
        // old point again costs no bind.
        if (point >= 0 && point < kMaxBindings && m_Bound[point] != buffer.buffer && entries.glBindBufferBase != nullptr)
        {
            entries.glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(point), buffer.buffer);
            m_Bound[point] = buffer.buffer;
        }
        buffer.dirty = 0;
    }
}
