/*
 * DataBufferGLES30 wraps one GL buffer whose storage is made by its first write, and
 * DataBufferPoolGLES30 hands such buffers out and takes them back. A released buffer waits in the
 * pending list while the GPU may still read it, then moves to the free list of its usage, sorted
 * by size. EndFrame advances the frame counter that all ages are measured by, moves pending
 * buffers on and drops the storage of those long unused. Buffers without storage are kept as
 * spares for a later miss. MarkRendered must be called for drawn buffers, since the waiting
 * depends on it.
 */
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"

#include <algorithm>
#include <cstring>

namespace
{
struct UsageGL
{
    GLenum target;
    GLenum hint;
};

// Indexed by the usage code, so the order of the rows must match the codes.
const UsageGL kUsages[kDataBufferUsageCount] = {
    {GL_ARRAY_BUFFER, GL_STATIC_DRAW},          {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
    {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY}, {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
    {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW}, {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
    {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW}};

/// The target a buffer is written through. The index binding belongs to the
/// bound vertex array, so an index buffer written through it would leave
/// that array with the wrong indices (and its next draw must bind its own
/// again); the copy target belongs to no array.
GLenum WriteTarget(GLenum target)
{
    return target == GL_ELEMENT_ARRAY_BUFFER ? GL_COPY_WRITE_BUFFER : target;
}

/// Vertex and copy targets stay bound for the next draw or upload to find
/// (the bindings are filtered); the other targets are left unbound.
void FinishBinding(GLenum target)
{
    if (target != GL_ARRAY_BUFFER && target != GL_ELEMENT_ARRAY_BUFFER && target != GL_COPY_WRITE_BUFFER)
        glBindBuffer(target, 0);
}
} // namespace

bool WritesBuffersThroughMappingGLES30()
{
    return !GetGraphicsCaps().gles.isAdreno;
}

DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& owner, int size, int usage) : m_Owner(owner)
{
    Renew(size, usage);
}

// Used for new buffers and for spares. It generates a name without freeing an old one, so the
// buffer must have none, as after DropStorage.
void DataBufferGLES30::Renew(int size, int usage)
{
    m_Size = size;
    m_Usage = usage;
    m_Allocated = false;
    // Two frames back is the nearest age at which IsInFlight is false, so a buffer released
    // without being drawn can be used again at once.
    m_LastRendered = m_Owner.GetFrame() - 2;
    if (usage >= 0 && usage < kDataBufferUsageCount)
    {
        m_Target = kUsages[usage].target;
        m_Hint = kUsages[usage].hint;
    }
    else
    {
        PrintConsole("ERROR: Invalid DataBufferGLES30 binding: %d", usage);
        PrintConsole("ERROR: Invalid DataBufferGLES30 usage: %d", usage);
        m_Target = GL_COPY_WRITE_BUFFER;
        m_Hint = GL_DYNAMIC_DRAW;
    }
    glGenBuffers(1, &m_Name);
}

void DataBufferGLES30::DropStorage()
{
    if (m_Name != 0)
    {
        // The record is keyed by the name and must go while the name is still known.
        UnregisterAllocationRecord(GLESBufferBindings::RecordKey(m_Name));
        GLESBufferBindings::DeleteBuffers(1, &m_Name);
    }
    m_Name = 0;
    m_Allocated = false;
}

DataBufferGLES30::~DataBufferGLES30()
{
    DropStorage();
}

void DataBufferGLES30::Allocate(int size, const void* data)
{
    const GLenum target = WriteTarget(m_Target);
    GLESBufferBindings::BindBuffer(target, m_Name);
    glBufferData(target, size, data, m_Hint);
    FinishBinding(target);
    m_Size = size;
    m_LastUpdated = m_Owner.GetFrame();
    m_Allocated = true;
    // New storage keeps the buffer's record: an upload every frame takes no memory.
    if (!ResizeAllocationRecord(GLESBufferBindings::RecordKey(m_Name), size))
        RegisterAllocationRecord(GLESBufferBindings::RecordKey(m_Name), size, this, __FILE__, __LINE__);
}

// Both cases leave the contents undefined, and growing loses what was there. On a buffer without
// storage the size becomes the one asked for, even if that is less than the size it was made with.
void DataBufferGLES30::Reserve(int size)
{
    if (!m_Allocated || m_Size < size)
        Allocate(size, nullptr);
}

void DataBufferGLES30::Upload(int offset, int size, const void* data)
{
    if (!m_Allocated)
    {
        // A first write that covers the whole buffer allocates and fills it in one call. A partial
        // one needs storage of the full size first. Later writes do not grow the buffer, so offset
        // + size must stay within its storage.
        if (offset == 0 && size == m_Size)
        {
            Allocate(size, data);
            return;
        }
        Allocate(m_Size, nullptr);
    }
    const GLenum target = WriteTarget(m_Target);
    GLESBufferBindings::BindBuffer(target, m_Name);
    if (GetGraphicsCaps().gles.useMapBufferForWrites)
    {
        void* mapped = glMapBufferRange(target, offset, size, GL_MAP_WRITE_BIT);
        if (mapped != nullptr)
            std::memcpy(mapped, data, static_cast<size_t>(size));
        glUnmapBuffer(target);
    }
    else
        glBufferSubData(target, offset, size, data);
    FinishBinding(target);
    m_LastUpdated = m_Owner.GetFrame();
}

void* DataBufferGLES30::Map(int offset, int size, GLbitfield access)
{
    if (!m_Allocated)
        Allocate(m_Size, nullptr);
    const GLenum target = WriteTarget(m_Target);
    GLESBufferBindings::BindBuffer(target, m_Name);
    void* pointer = glMapBufferRange(target, offset, size, access);
    // The mapping belongs to the buffer and not to the binding, so the pointer stays valid when
    // the target is unbound. FlushMappedRange and Unmap bind the buffer again for the same reason.
    FinishBinding(target);
    return pointer;
}

void DataBufferGLES30::FlushMappedRange(int offset, int size)
{
    const GLenum target = WriteTarget(m_Target);
    GLESBufferBindings::BindBuffer(target, m_Name);
    // GL counts this offset from the start of the mapped range, not of the buffer, and the range
    // must have been mapped with GL_MAP_FLUSH_EXPLICIT_BIT.
    glFlushMappedBufferRange(target, offset, size);
    FinishBinding(target);
}

void DataBufferGLES30::Unmap()
{
    const GLenum target = WriteTarget(m_Target);
    GLESBufferBindings::BindBuffer(target, m_Name);
    glUnmapBuffer(target);
    FinishBinding(target);
    m_LastUpdated = m_Owner.GetFrame();
}

void DataBufferGLES30::MarkUpdated()
{
    m_LastUpdated = m_Owner.GetFrame();
}

void DataBufferGLES30::MarkRendered()
{
    m_LastRendered = m_Owner.GetFrame();
}

bool DataBufferGLES30::IsInFlight() const
{
    // A buffer drawn in frame 10 is in flight during frames 10 and 11 and free from frame 12.
    return m_Owner.GetFrame() - m_LastRendered < 2u;
}

void DataBufferGLES30::Release()
{
    m_Owner.ReleaseBuffer(this);
}

DataBufferPoolGLES30& DataBufferPoolGLES30::Get()
{
    // The pool is never destroyed, so no GL calls are made from a static destructor at exit.
    static DataBufferPoolGLES30* pool = new DataBufferPoolGLES30();
    return *pool;
}

DataBufferGLES30* DataBufferPoolGLES30::TakeFreeBuffer(int size, int usage)
{
    if (usage < 0 || usage >= kDataBufferUsageCount)
        return nullptr;
    std::multimap<int, DataBufferGLES30*>& free = m_Free[usage];
    auto found = free.lower_bound(size);
    // Takes the smallest buffer that fits, but not one of twice the size or more: a request for
    // 1000 bytes accepts 1000 to 1999. The buffer keeps its own size, which may be larger than the
    // request.
    if (found == free.end() || found->first >= 2 * size)
        return nullptr;
    DataBufferGLES30* buffer = found->second;
    // The buffer keeps its entry: a steady frame's release and acquire allocate nothing.
    buffer->GetPoolEntry() = free.extract(found);
    ++m_Hits;
    return buffer;
}

DataBufferGLES30* DataBufferPoolGLES30::AcquireBuffer(int size, int usage)
{
    if (DataBufferGLES30* buffer = TakeFreeBuffer(size, usage))
        return buffer;
    ++m_Misses;
    if (m_Spares.empty())
        return new DataBufferGLES30(*this, size, usage);
    // A spare has neither name nor storage, so Renew can give it a new size and usage; this saves
    // creating the object and its list entry.
    DataBufferGLES30* buffer = m_Spares.back();
    m_Spares.pop_back();
    buffer->Renew(size, usage);
    return buffer;
}

void DataBufferPoolGLES30::ReleaseBuffer(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    // There is no free list for an invalid usage, so such a buffer is deleted instead of pooled.
    if (buffer->GetUsage() < 0 || buffer->GetUsage() >= kDataBufferUsageCount)
    {
        delete buffer;
        return;
    }
    if (buffer->IsInFlight())
        m_Pending.push_back(buffer);
    else
        AddFree(buffer);
}

void DataBufferPoolGLES30::AddFree(DataBufferGLES30* buffer)
{
    std::multimap<int, DataBufferGLES30*>& free = m_Free[buffer->GetUsage()];
    DataBufferGLES30::PoolEntry& entry = buffer->GetPoolEntry();
    // A buffer that has never been in a free list has no entry yet, so its first return allocates
    // one.
    if (entry.empty())
    {
        free.emplace(buffer->GetSize(), buffer);
        return;
    }
    // Its size may have changed while it was in use.
    entry.key() = buffer->GetSize();
    entry.mapped() = buffer;
    free.insert(std::move(entry));
}

void DataBufferPoolGLES30::EndFrame()
{
    // The counter moves first, so the tests below use the new frame's number.
    ++m_Frame;
    for (size_t i = 0; i < m_Pending.size();)
    {
        DataBufferGLES30* buffer = m_Pending[i];
        if (buffer->IsInFlight())
        {
            ++i;
            continue;
        }
        AddFree(buffer);
        // The last buffer fills the gap and i stays where it is, so the moved buffer is tested
        // next. The order of the list is not kept.
        m_Pending[i] = m_Pending.back();
        m_Pending.pop_back();
    }
    if (m_Frame % 10 != 0)
        return;
    if (m_Spares.capacity() == 0)
        m_Spares.reserve(kSpareBuffers);
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
    {
        for (auto entry = free.begin(); entry != free.end();)
        {
            DataBufferGLES30* buffer = entry->second;
            // Large buffers go sooner: 300,000 bytes or more after about 9 frames.
            const float unused = static_cast<float>(m_Frame - buffer->GetLastRenderedFrame());
            // The weight is about one frame per 6000 bytes, up to 50. A buffer of 60,000 bytes
            // weighs 10 and goes after about 49 unused frames, a tiny one after about 59. As this
            // runs every tenth frame, a buffer can stay a few frames longer.
            const float sizeWeight = std::min(static_cast<float>(buffer->GetSize()) * 0.00016666666f, 50.0f);
            if (unused + sizeWeight >= 59.0f)
            {
                ++m_Trims;
                // Taken before the entry is extracted or erased, after which it can no longer be
                // used to step through the list.
                auto next = std::next(entry);
                // The GL storage goes; the buffer and its entry stay for a later miss.
                if (m_Spares.size() < kSpareBuffers)
                {
                    buffer->DropStorage();
                    buffer->GetPoolEntry() = free.extract(entry);
                    m_Spares.push_back(buffer);
                }
                else
                {
                    delete buffer;
                    free.erase(entry);
                }
                entry = next;
            }
            else
                ++entry;
        }
    }
}

void DataBufferPoolGLES30::DeleteAll()
{
    for (DataBufferGLES30* buffer : m_Pending)
    {
        // Forgetting the name first keeps the destructor from deleting it in GL. Buffers that
        // callers still hold are in none of the lists and are not touched here.
        buffer->ForgetName();
        delete buffer;
    }
    m_Pending.clear();
    // Spares lost their names in DropStorage, so there is nothing to forget.
    for (DataBufferGLES30* buffer : m_Spares)
        delete buffer;
    m_Spares.clear();
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
    {
        for (auto& entry : free)
        {
            entry.second->ForgetName();
            delete entry.second;
        }
        free.clear();
    }
}

size_t DataBufferPoolGLES30::GetFreeCount() const
{
    // Counts the free lists only; pending buffers and spares are left out.
    size_t count = 0;
    for (const auto& free : m_Free)
        count += free.size();
    return count;
}
