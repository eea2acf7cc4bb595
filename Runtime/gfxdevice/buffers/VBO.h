#pragma once
// The vertex buffer contract of the devices: every mesh draws through a VBO
// that GfxDevice::CreateVBO made and that stays linked into the device's VBO
// list until DeleteVBO. Per stream it keeps a mode (0 none, 1 a CPU copy is
// kept, 2 dynamic) and whether the stream is mapped for writing. All on the
// thread that owns the API context; mapped memory is written by skinning jobs.

#include "Runtime/gfxdevice/buffers/VertexBufferData.h"

#include <cstdint>

class ChannelAssigns;
class VBOList;

/// Stream modes.
enum VBOStreamMode
{
    kStreamModeNoAccess = 0,
    kStreamModeWritePersist = 1,
    kStreamModeDynamic = 2,
    kStreamModeCount = 3,
};

class VBO
{
public:
    virtual ~VBO();
    VBO(const VBO&) = delete;
    VBO& operator=(const VBO&) = delete;

    virtual void UploadVertexData(const VertexBufferData& data) = 0;
    virtual void UploadIndexData(const uint16_t* indices, int indexCount) = 0;
    virtual void DrawIndexed(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount,
                             int topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    /// Draws with the caller's 16-bit index list (static batching).
    virtual void DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                   int topology, uint32_t firstVertex, uint32_t vertexRangeEnd,
                                   uint32_t vertexCount) = 0;
    /// Re-creates the API buffers from the kept data after the context was replaced.
    virtual void RestoreBuffers() {}
    /// A writable pointer to the stream; marks it mapped. False when it cannot be mapped.
    virtual bool MapVertexStream(VertexStreamData& out, unsigned stream) = 0;
    virtual void UnmapVertexStream(unsigned stream) = 0;
    virtual bool IsStreamMapped(unsigned stream) const { return m_IsStreamMapped[stream]; }
    virtual bool HasLostVertexBuffer() const = 0;
    virtual bool HasLostIndexBuffer() const { return false; }
    virtual bool IsVertexBufferMissing() const { return false; }
    virtual bool IsIndexBufferMissing() const { return false; }
    virtual void UnloadSourceVertices() {}
    virtual void ReservedSlot15(void*) {}
    virtual void SetStreamMode(unsigned stream, int mode) { m_StreamModes[stream] = static_cast<uint8_t>(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetRuntimeMemorySize() const = 0;
    /// Drops the API buffer names without deleting them (the context that
    /// owned them is gone).
    virtual void ForgetBuffers() {}
    virtual void ReservedSlot20(void*) {}

    /// Some stream has the mode and holds channels.
    bool HasStreamWithMode(int mode) const;
    int GetStreamMode(unsigned stream) const { return m_StreamModes[stream]; }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }

    VBO* GetNextInList() const { return m_Next; }
    bool IsInList() const { return m_List != nullptr; }

protected:
    VBO();

    VertexStreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams];
    bool m_IsStreamMapped[kMaxVertexStreams];
    bool m_IndicesDynamic;

private:
    friend class VBOList;
    VBOList* m_List = nullptr;
    VBO* m_Prev = nullptr;
    VBO* m_Next = nullptr;
};

/// The device's VBOs in creation order; a VBO leaves it when it is destroyed.
class VBOList
{
public:
    VBOList() = default;
    /// The VBOs still listed stay alive; they only forget the list.
    ~VBOList();
    VBOList(const VBOList&) = delete;
    VBOList& operator=(const VBOList&) = delete;

    void PushBack(VBO& vbo);
    void Remove(VBO& vbo);
    VBO* GetFirst() const { return m_Head; }
    int GetCount() const { return m_Count; }

private:
    VBO* m_Head = nullptr;
    VBO* m_Tail = nullptr;
    int m_Count = 0;
};
