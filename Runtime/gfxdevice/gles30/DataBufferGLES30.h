#pragma once
// The OpenGL ES 3 device's GL buffers and the process-wide pool that hands
// out buffers filled anew each frame. The pool counts device frames and keeps
// a released buffer out of reuse while a draw of this or the previous frame
// may still read it; buffers are written with invalidation, never
// unsynchronised, so the rule only spares the driver a stall. Free buffers
// unused for long are deleted, large ones sooner. Main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

enum DataBufferUsageGLES30
{
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndex = 3,
    kDataBufferDynamicIndex = 4,
    kDataBufferStaticUniform = 5,
    kDataBufferDynamicUniform = 6,
    kDataBufferUsageCount = 7,
};

class DataBufferPoolGLES30;

/// Buffers are written through mappings with invalidation (all but Adreno GPUs).
bool WritesBuffersThroughMappingGLES30();

class DataBufferGLES30
{
public:
    /// A free buffer's entry in its pool map, kept by the buffer while it is
    /// out of the map so that going back in allocates nothing.
    using PoolEntry = std::multimap<int, DataBufferGLES30*>::node_type;

    DataBufferGLES30(DataBufferPoolGLES30& owner, int size, int usage);
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    /// GL storage of size bytes, filled from data when given.
    void Allocate(int size, const void* data);
    /// Storage of at least size bytes.
    void Reserve(int size);
    void Upload(int offset, int size, const void* data);
    void* Map(int offset, int size, GLbitfield access);
    void FlushMappedRange(int offset, int size);
    void Unmap();
    void MarkUpdated();
    /// Every user stamps the buffer after the draw that read it.
    void MarkRendered();
    /// A draw of this or the previous frame used it.
    bool IsInFlight() const;
    /// Back to the pool.
    void Release();
    /// A new GL name of the kind and size, no storage yet: a spare buffer taken again.
    void Renew(int size, int usage);
    /// Gives back the GL storage and its name (a trimmed buffer kept as a spare).
    void DropStorage();

    GLuint GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    GLenum GetTarget() const { return m_Target; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetLastRenderedFrame() const { return m_LastRendered; }
    /// The context that owned the name is gone.
    void ForgetName() { m_Name = 0; }
    /// The pool's entry for this buffer while it is in use (empty before its first release).
    PoolEntry& GetPoolEntry() { return m_PoolEntry; }

private:
    DataBufferPoolGLES30& m_Owner;
    GLuint m_Name = 0;
    int m_Size;
    int m_Usage;
    GLenum m_Target;
    GLenum m_Hint;
    bool m_Allocated = false;
    uint32_t m_LastUpdated = 0;
    uint32_t m_LastRendered;
    PoolEntry m_PoolEntry;
};

class DataBufferPoolGLES30
{
public:
    static DataBufferPoolGLES30& Get();

    /// A buffer of at least size bytes and below twice size: a free one of
    /// the kind, else a new one.
    DataBufferGLES30* AcquireBuffer(int size, int usage);
    /// A free buffer as AcquireBuffer takes it, or null (counted as no miss): nothing is made.
    DataBufferGLES30* TakeFreeBuffer(int size, int usage);
    void ReleaseBuffer(DataBufferGLES30* buffer);
    /// Once per device frame: pending buffers out of flight become free, and
    /// every tenth frame free buffers unused for long give back their GL
    /// storage, kept as spares (up to kSpareBuffers) for later misses.
    void EndFrame();
    /// The context is gone: every pooled buffer forgets its name and is freed.
    void DeleteAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetFreeCount() const;
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetSpareCount() const { return m_Spares.size(); }
    /// Trimmed buffers kept without storage: a screen made again takes no heap call for them.
    static constexpr size_t kSpareBuffers = 1024;
    /// Acquisitions served by a free buffer and those that made a new one.
    uint64_t GetHits() const { return m_Hits; }
    uint64_t GetMisses() const { return m_Misses; }
    uint64_t GetTrims() const { return m_Trims; }

private:
    DataBufferPoolGLES30() = default;
    /// Into the free map of its kind under its size, through its kept entry when it has one.
    void AddFree(DataBufferGLES30* buffer);

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Pending;
    std::vector<DataBufferGLES30*> m_Spares;
    std::multimap<int, DataBufferGLES30*> m_Free[kDataBufferUsageCount];
    uint64_t m_Hits = 0;
    uint64_t m_Misses = 0;
    uint64_t m_Trims = 0;
};
