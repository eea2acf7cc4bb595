/*
 * Keeps a mesh's vertex streams and indices in pooled GL buffers, with a copy in main memory to
 * compare new data with and to refill the buffers after a lost context. Each stream has a small
 * ring of buffers: a write moves on from a buffer the GPU may still read, and a draw reads the one
 * the ring points at. An upload of an unchanged layout writes into the buffers held, another one
 * releases them and starts anew. Draws find their attributes through vertex arrays cached by
 * channel assignment and ring positions. Those arrays record buffer names, so replacing a buffer
 * in a filled slot must also clear them.
 */
#include "Runtime/gfxdevice/gles30/VBOGLES30.h"

#include "Runtime/gfxdevice/buffers/IndexAppending.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/VertexAttribsGLES20.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"

#include <algorithm>
#include <cstring>

namespace
{
DataBufferPoolGLES30& Pool()
{
    return DataBufferPoolGLES30::Get();
}

// Takes the pointer by reference and nulls it, so the slot cannot be released twice and counts as
// empty for the code that fills rings.
void ReleaseToPool(DataBufferGLES30*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}

/// The name belonged to the lost context: dropped without a GL call.
void DropLost(DataBufferGLES30*& buffer)
{
    if (buffer == nullptr)
        return;
    // GL may give the old number to another buffer in the new context, so deleting it there would
    // destroy the wrong one. The object is not handed back to the pool either, as its name is
    // dead.
    buffer->ForgetName();
    delete buffer;
    buffer = nullptr;
}
} // namespace

GLES3VBO::GLES3VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

GLES3VBO::~GLES3VBO()
{
    ReleaseBuffers();
}

int GLES3VBO::StreamKind(unsigned stream) const
{
    return m_StreamModes[stream] == kStreamModeDynamic ? kDataBufferDynamicVertex : kDataBufferStaticVertex;
}

// Channel masks and strides are left as they were; UploadVertexData overwrites them right after.
// Vertex arrays are not touched here, so callers pair this with ClearVertexArrays.
void GLES3VBO::ReleaseStreams()
{
    for (Stream& stream : m_StreamBuffers)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
            ReleaseToPool(buffer);
        stream.copy.clear();
        stream.copy.shrink_to_fit();
        stream.ring = 0;
        stream.holdsCopy = false;
    }
}

void GLES3VBO::ClearVertexArrays()
{
    for (CachedVertexArray& entry : m_VertexArrays)
    {
        // This makes a GL call and so needs the context that made the arrays. RestoreBuffers,
        // whose context is gone, resets the entries without it.
        if (entry.vertexArray != 0)
            GLESBufferBindings::DeleteVertexArrays(1, &entry.vertexArray);
        entry = CachedVertexArray();
    }
    m_NextVertexArray = 0;
}

void GLES3VBO::ReleaseBuffers()
{
    ReleaseToPool(m_IndexBuffer);
    ReleaseStreams();
    ClearVertexArrays();
}

// Tells whether RewriteVertexData may be used: same vertex count, channels, masks and strides, and
// a fitting buffer in each stream that needs one. Stream offsets are not compared, since a rewrite
// reads them afresh from the new data.
bool GLES3VBO::KeepsLayoutOf(const VertexBufferData& data) const
{
    if (std::max(data.vertexCount, 0) != m_VertexCount || !std::equal(std::begin(m_Channels), std::end(m_Channels),
                                                                      std::begin(data.channels)))
        return false;
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        const Stream& stream = m_StreamBuffers[s];
        const VertexStreamInfo& source = data.streams[s];
        if (stream.channelMask != source.channelMask || stream.stride != source.stride)
            return false;
        const DataBufferGLES30* buffer = stream.buffers[stream.ring];
        // The same condition under which UploadVertexData acquires a buffer. Without it a stream
        // with no channels or no bytes, which has no buffer, would force a rebuild at each upload.
        const bool held = stream.channelMask != 0 && m_VertexCount > 0 && source.stride != 0;
        // The usage differs after a change of the stream's mode or after
        // GetTransformFeedbackTarget has swapped the buffer; both then lead to a full rebuild.
        if (held && (buffer == nullptr || buffer->GetUsage() != StreamKind(s)))
            return false;
    }
    return true;
}

// Fills the empty slots of a dynamic stream's ring up front, leaving those already filled. Other
// streams keep their single buffer until WritableStreamBuffer finds a free one.
void GLES3VBO::TakeRing(unsigned stream, int size)
{
    if (m_StreamModes[stream] != kStreamModeDynamic)
        return;
    Stream& s = m_StreamBuffers[stream];
    for (DataBufferGLES30*& buffer : s.buffers)
        if (buffer == nullptr)
            buffer = Pool().AcquireBuffer(size, StreamKind(stream));
}

// Returns the buffer to write next and may move the ring, so callers must read s.ring only
// afterwards. The stream must already hold a buffer at its ring position, else the result is null.
// The result can still be in flight, when the ring has come round or no free buffer was found; the
// writer has to check.
DataBufferGLES30* GLES3VBO::WritableStreamBuffer(unsigned stream, int size)
{
    Stream& s = m_StreamBuffers[stream];
    if (s.buffers[s.ring] != nullptr && s.buffers[s.ring]->IsInFlight())
    {
        // A dynamic stream's ring was taken with its layout; another's grows
        // only by a free buffer of the pool, as a new one would take the heap
        // mid-frame. Without one the current buffer is written on with new
        // storage (the driver's orphaning: no stall).
        const int next = (s.ring + 1) % kRingSize;
        if (s.buffers[next] == nullptr)
            s.buffers[next] = Pool().TakeFreeBuffer(size, StreamKind(stream));
        if (s.buffers[next] != nullptr)
            s.ring = next;
    }
    return s.buffers[s.ring];
}

// Runs only after KeepsLayoutOf has agreed, which means that each stream with bytes has a buffer
// and a copy of exactly the size computed here.
void GLES3VBO::RewriteVertexData(const VertexBufferData& data)
{
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_StreamBuffers[s];
        const VertexStreamInfo& source = data.streams[s];
        m_Streams[s] = source;
        const size_t size = static_cast<size_t>(m_VertexCount) * source.stride;
        if (source.channelMask == 0 || size == 0)
            continue;
        // The offset test also keeps bufferSize - offset from wrapping round, as both are
        // unsigned.
        const bool hasBytes = data.buffer != nullptr && source.offset < data.bufferSize;
        // With 100 vertices of stride 32 the stream needs 3200 bytes; a source with 3000 left
        // gives 3000, and the last 200 are taken as zero, in the comparison as in the copy.
        const size_t given = hasBytes ? std::min(size, data.bufferSize - source.offset) : 0;
        // A script setting the same vertices each frame: the buffer already holds them.
        if (stream.holdsCopy && (given == 0 || std::memcmp(stream.copy.data(), data.buffer + source.offset, given) == 0) &&
            std::all_of(stream.copy.begin() + given, stream.copy.end(), [](uint8_t byte) { return byte == 0; }))
            continue;
        std::fill(stream.copy.begin() + given, stream.copy.end(), 0);
        if (given != 0)
            std::memcpy(stream.copy.data(), data.buffer + source.offset, given);
        // Storage of the size already there is written in place, not made anew.
        DataBufferGLES30* buffer = WritableStreamBuffer(s, static_cast<int>(size));
        // A buffer in flight gets new storage through Allocate instead, so that draws already
        // issued keep reading the old bytes.
        if (buffer->IsAllocated() && buffer->GetSize() == static_cast<int>(size) && !buffer->IsInFlight())
            buffer->Upload(0, static_cast<int>(size), stream.copy.data());
        else
            buffer->Allocate(static_cast<int>(size), stream.copy.data());
        // From here the buffer at the ring position matches the copy, which lets the next upload
        // of equal data be skipped. Whatever writes the buffer without the copy must reset this
        // flag.
        stream.holdsCopy = true;
    }
}

void GLES3VBO::UploadVertexData(const VertexBufferData& data)
{
    // The same layout again (a mesh whose vertices move): its buffers are
    // written where they are, so the cached vertex arrays stay valid.
    if (KeepsLayoutOf(data))
    {
        RewriteVertexData(data);
        return;
    }
    // Streams and vertex arrays go together: an array kept past this point would still refer to
    // the buffers just given up.
    ReleaseStreams();
    ClearVertexArrays();
    m_VertexCount = std::max(data.vertexCount, 0);
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_StreamBuffers[s];
        const VertexStreamInfo& source = data.streams[s];
        m_Streams[s] = source;
        stream.channelMask = source.channelMask;
        stream.stride = source.stride;
        const size_t size = static_cast<size_t>(m_VertexCount) * source.stride;
        if (source.channelMask == 0 || size == 0)
            continue;
        // Filled with zeros first, so that vertices beyond the end of a short source read as zero
        // and not as leftovers.
        stream.copy.assign(size, 0);
        // A source shorter than its layout claims gives what it holds.
        const bool hasBytes = data.buffer != nullptr && source.offset < data.bufferSize;
        if (hasBytes)
            std::memcpy(stream.copy.data(), data.buffer + source.offset,
                        std::min(size, data.bufferSize - source.offset));
        DataBufferGLES30* buffer = Pool().AcquireBuffer(static_cast<int>(size), StreamKind(s));
        // Without source bytes only storage is set aside. holdsCopy then stays false, so the next
        // upload writes even if its data is all zero.
        if (hasBytes)
            buffer->Allocate(static_cast<int>(size), stream.copy.data());
        else
            buffer->Reserve(static_cast<int>(size));
        stream.buffers[0] = buffer;
        stream.holdsCopy = hasBytes;
        // Comes after slot 0 is set, since TakeRing fills each empty slot and would otherwise
        // acquire a buffer that slot 0 then overwrites.
        TakeRing(s, static_cast<int>(size));
    }
    std::copy(std::begin(data.channels), std::end(data.channels), std::begin(m_Channels));
}

void GLES3VBO::UploadIndexData(const uint16_t* indices, int indexCount)
{
    // A null pointer or a negative count is treated as no indices, which ends in the release of
    // the buffer below.
    const size_t count = indices != nullptr ? static_cast<size_t>(std::max(indexCount, 0)) : 0;
    // The same triangles again: the buffer already holds them.
    if (m_IndexBuffer != nullptr && count == m_Indices.size() && std::equal(indices, indices + count, m_Indices.begin()))
        return;
    m_Indices.assign(indices, indices + (indices != nullptr ? std::max(indexCount, 0) : 0));
    const int bytes = static_cast<int>(m_Indices.size() * sizeof(uint16_t));
    if (bytes == 0)
    {
        // With no buffer DrawIndexed returns at once, so a mesh without indices draws nothing.
        ReleaseToPool(m_IndexBuffer);
        return;
    }
    // A buffer a recent draw may still read is not rewritten.
    if (m_IndexBuffer != nullptr && m_IndexBuffer->IsInFlight())
        ReleaseToPool(m_IndexBuffer);
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer =
            Pool().AcquireBuffer(bytes, AreIndicesDynamic() ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
    m_IndexBuffer->Allocate(bytes, m_Indices.data());
}

// Packs the ring positions one byte per stream, the first stream highest. If the last two streams
// stand at 1 and 2 and the others at 0, the key is 0x0102. A moved ring therefore selects another
// vertex array instead of making the cached ones stale.
uint32_t GLES3VBO::RingKey() const
{
    uint32_t key = 0;
    for (const Stream& stream : m_StreamBuffers)
        key = key << 8 | static_cast<uint32_t>(stream.ring);
    return key;
}

void GLES3VBO::GetChannelSources(VertexChannelSourcesGLES30& sources) const
{
    for (int channel = 0; channel < 6; ++channel)
    {
        const ChannelInfo& info = m_Channels[channel];
        if (!info.IsValid() || info.stream >= kMaxVertexStreams)
            continue;
        const Stream& stream = m_StreamBuffers[info.stream];
        const DataBufferGLES30* buffer = stream.buffers[stream.ring];
        // A channel with no buffer, or one its stream does not carry, keeps the defaults of
        // sources.
        if (buffer == nullptr || !(stream.channelMask & (1u << channel)))
            continue;
        sources.buffers[channel] = buffer->GetName();
        sources.offsets[channel] = info.offset;
        sources.strides[channel] = static_cast<uint16_t>(stream.stride);
        sources.formats[channel] = info.format;
        sources.dimensions[channel] = info.dimension;
    }
}

// Returns 0 when the cache is full, and the caller then sets the attributes for that draw itself.
// The buffer names in sources are not part of the key: for given ring positions they stay the same
// until the arrays are cleared.
GLuint GLES3VBO::FindOrCreateVertexArray(const ChannelAssigns& channels, const VertexChannelSourcesGLES30& sources)
{
    const uint32_t key = RingKey();
    for (const CachedVertexArray& entry : m_VertexArrays)
    {
        if (entry.vertexArray != 0 && entry.ringKey == key && entry.channels == channels)
            return entry.vertexArray;
    }
    CachedVertexArray& entry = m_VertexArrays[m_NextVertexArray];
    // Entries are filled in turn and none is evicted, so an occupied entry here means the index
    // has wrapped and all are taken. Further combinations stay uncached until ClearVertexArrays.
    if (entry.vertexArray != 0)
        return 0;
    VertexLayoutGLES30 layout;
    BuildVertexLayoutGLES30(m_Device, channels, sources, layout);
    glGenVertexArrays(1, &entry.vertexArray);
    // Attribute state is recorded into whichever vertex array is bound, so the binding has to
    // precede the recording.
    GLESBufferBindings::BindVertexArray(entry.vertexArray);
    RecordVertexAttributesGLES30(layout);
    entry.ringKey = key;
    entry.channels = channels;
    m_NextVertexArray = (m_NextVertexArray + 1) % kVertexArrayCacheSize;
    return entry.vertexArray;
}

// The common end of the draw calls: it gathers the channel sources, binds a cached vertex array or
// sets the attributes directly, draws, then marks the buffers used.
void GLES3VBO::Draw(const ChannelAssigns& channels, DataBufferGLES30* indexBuffer, uintptr_t indexOffset,
                    uint32_t indexCount, int topology, uint32_t vertexCount)
{
    VertexChannelSourcesGLES30 sources;
    GetChannelSources(sources);
    // Coordinate generation feeds attributes from the device's state of the draw: not cached.
    const bool cacheable = !m_Device.AnyTexGenUsesPosition() && !m_Device.AnyTexGenUsesNormal();
    const GLuint vertexArray = cacheable ? FindOrCreateVertexArray(channels, sources) : 0;
    if (vertexArray == 0)
    {
        VertexLayoutGLES30 layout;
        BuildVertexLayoutGLES30(m_Device, channels, sources, layout);
        BindVertexAttributesGLES30(m_Device, layout);
    }
    TellVertexColorGLES30(m_Device, channels, sources);
    // A vertex array is left bound: whatever draws from the default one binds that first.
    if (vertexArray != 0)
        GLESBufferBindings::BindVertexArray(vertexArray);
    // The element array binding is part of the vertex array in ES 3. It is set after the array is
    // bound, and at each draw, as a cached array would otherwise bring back the index buffer of
    // its last draw.
    GLESBufferBindings::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer != nullptr ? indexBuffer->GetName() : 0);
    DrawElementsGLES20(m_Device, topology, indexCount, reinterpret_cast<const void*>(indexOffset), vertexCount);
    for (const Stream& stream : m_StreamBuffers)
    {
        // The mark lets a later write learn through IsInFlight that it has to move the ring or
        // take new storage. Only the slot just drawn from gets it.
        if (stream.buffers[stream.ring] != nullptr)
            stream.buffers[stream.ring]->MarkRendered();
    }
    if (indexBuffer != nullptr)
        indexBuffer->MarkRendered();
}

// Quads are expanded into triangles from the copy in m_Indices, as ES has no quad primitive; other
// topologies draw straight from the index buffer.
void GLES3VBO::DrawIndexed(const ChannelAssigns& channels, uint32_t firstIndexByte, uint32_t indexCount, int topology,
                           uint32_t, uint32_t vertexCount)
{
    if (m_IndexBuffer == nullptr)
        return;
    if (topology != kPrimitiveQuads)
    {
        Draw(channels, m_IndexBuffer, firstIndexByte, indexCount, topology, vertexCount);
        return;
    }
    const size_t first = std::min<size_t>(firstIndexByte / sizeof(uint16_t), m_Indices.size());
    // Both values are clamped to the indices held. With 20 indices, a start at byte 24 (index 12)
    // and 12 requested, 8 remain, so 2 quads are drawn as 12 triangle indices. As first never
    // exceeds the size, the subtraction cannot wrap.
    const size_t quads = std::min<size_t>(indexCount / 4, (m_Indices.size() - first) / 4);
    if (quads == 0)
        return;
    std::vector<uint16_t> triangles(quads * 6);
    QuadsToTriangles(triangles.data(), triangles.size() * sizeof(uint16_t), m_Indices.data() + first, quads);
    const int bytes = static_cast<int>(triangles.size() * sizeof(uint16_t));
    DataBufferGLES30* buffer = Pool().AcquireBuffer(bytes, kDataBufferDynamicIndex);
    buffer->Allocate(bytes, triangles.data());
    Draw(channels, buffer, 0, static_cast<uint32_t>(triangles.size()), kPrimitiveQuads, vertexCount);
    // Released only after Draw has marked it rendered, so the pool gets it back with its use
    // recorded.
    buffer->Release();
}

void GLES3VBO::DrawCustomIndexed(const ChannelAssigns& channels, const uint16_t* indices, uint32_t indexCount,
                                 int topology, uint32_t firstVertex, uint32_t vertexRangeEnd, uint32_t)
{
    if (indices == nullptr || indexCount == 0)
        return;
    const int bytes = static_cast<int>(indexCount * sizeof(uint16_t));
    DataBufferGLES30* buffer = Pool().AcquireBuffer(bytes, kDataBufferDynamicIndex);
    buffer->Allocate(bytes, indices);
    // The range end is exclusive: 10 to 34 gives 24 vertices. A reversed range gives 0 instead of
    // wrapping to a huge count.
    Draw(channels, buffer, 0, indexCount, topology, vertexRangeEnd > firstVertex ? vertexRangeEnd - firstVertex : 0);
    buffer->Release();
}

// Hands out memory for the whole stream, either the mapped buffer or the copy, which is then
// uploaded on unmapping. UnmapVertexStream finds the buffer through the ring again, so the ring
// must not move between the two calls.
bool GLES3VBO::MapVertexStream(VertexStreamData& out, unsigned stream)
{
    if (stream >= kMaxVertexStreams)
        return false;
    Stream& s = m_StreamBuffers[stream];
    const int size = m_VertexCount * static_cast<int>(s.stride);
    if (s.channelMask == 0 || size == 0)
        return false;
    WritableStreamBuffer(stream, size);
    // Cleared before the caller writes anything, so that a later upload is not skipped by
    // comparing with outdated bytes.
    s.holdsCopy = false;
    uint8_t* pointer = s.copy.data();
    if (WritesBuffersThroughMappingGLES30())
    {
        // Invalidating lets the driver drop the old contents instead of waiting for them. The
        // memory is then undefined, and the caller has to write all the vertices, not just the
        // changed ones.
        pointer =
            static_cast<uint8_t*>(s.buffers[s.ring]->Map(0, size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT));
        // The stream is not flagged as mapped on failure, so a following unmap does nothing.
        if (pointer == nullptr)
            return false;
    }
    out.buffer = pointer;
    out.channelMask = s.channelMask;
    out.stride = s.stride;
    out.vertexCount = static_cast<uint32_t>(m_VertexCount);
    m_IsStreamMapped[stream] = true;
    return true;
}

void GLES3VBO::UnmapVertexStream(unsigned stream)
{
    if (stream >= kMaxVertexStreams || !m_IsStreamMapped[stream])
        return;
    Stream& s = m_StreamBuffers[stream];
    if (WritesBuffersThroughMappingGLES30())
        s.buffers[s.ring]->Unmap();
    else
    {
        s.buffers[s.ring]->Allocate(m_VertexCount * static_cast<int>(s.stride), s.copy.data());
        // Here the caller wrote into the copy itself, so copy and buffer agree. Bytes written
        // through a mapping never reach the copy, which is why the other branch leaves the flag
        // false.
        s.holdsCopy = true;
    }
    m_IsStreamMapped[stream] = false;
}

// Rebuilds everything in a new context from the copies in main memory. The old buffers are dropped
// first, in all ring slots, and the rings start again at slot 0.
void GLES3VBO::RestoreBuffers()
{
    if (m_IndexBuffer != nullptr)
    {
        DropLost(m_IndexBuffer);
        if (!m_Indices.empty())
        {
            const int bytes = static_cast<int>(m_Indices.size() * sizeof(uint16_t));
            m_IndexBuffer =
                Pool().AcquireBuffer(bytes, AreIndicesDynamic() ? kDataBufferDynamicIndex : kDataBufferStaticIndex);
            m_IndexBuffer->Allocate(bytes, m_Indices.data());
        }
    }
    for (unsigned s = 0; s < kMaxVertexStreams; ++s)
    {
        Stream& stream = m_StreamBuffers[s];
        for (DataBufferGLES30*& buffer : stream.buffers)
            DropLost(buffer);
        stream.ring = 0;
        const int size = m_VertexCount * static_cast<int>(stream.stride);
        if (stream.channelMask == 0 || size <= 0)
            continue;
        stream.buffers[0] = Pool().AcquireBuffer(size, StreamKind(s));
        stream.buffers[0]->Allocate(size, stream.copy.data());
        stream.holdsCopy = true;
        TakeRing(s, size);
    }
    // The vertex arrays died with the context too.
    for (CachedVertexArray& entry : m_VertexArrays)
        entry = CachedVertexArray();
    m_NextVertexArray = 0;
}

// Counts each filled ring slot, so a stream with two buffers of 3200 bytes adds 6400. The copies
// in main memory are left out.
int GLES3VBO::GetRuntimeMemorySize() const
{
    int total = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const Stream& stream : m_StreamBuffers)
    {
        for (const DataBufferGLES30* buffer : stream.buffers)
            total += buffer != nullptr ? buffer->GetSize() : 0;
    }
    return total;
}

// Gives the buffer of stream 0 that transform feedback is to write, or 0 when the stream has no
// bytes. Draws afterwards read the same buffer, as the ring stays on it.
GLuint GLES3VBO::GetTransformFeedbackTarget()
{
    Stream& stream = m_StreamBuffers[0];
    const int size = m_VertexCount * static_cast<int>(stream.stride);
    if (stream.channelMask == 0 || size == 0)
        return 0;
    // The ring moves even if the next slot is empty, unlike in WritableStreamBuffer, because a
    // missing buffer is acquired just below.
    if (stream.buffers[stream.ring] != nullptr && stream.buffers[stream.ring]->IsInFlight())
        stream.ring = (stream.ring + 1) % kRingSize;
    DataBufferGLES30*& slot = stream.buffers[stream.ring];
    if (slot == nullptr || slot->GetUsage() != kDataBufferTransformFeedback)
    {
        ReleaseToPool(slot);
        slot = Pool().AcquireBuffer(size, kDataBufferTransformFeedback);
        // Cached vertex arrays may point at the buffer the slot held.
        ClearVertexArrays();
    }
    slot->Reserve(size);
    slot->MarkUpdated();
    // The GPU's results never reach the copy; with the flag left true, an upload equal to the old
    // copy could be taken for already present.
    stream.holdsCopy = false;
    return slot->GetName();
}

// The stream number is not checked and must be below kMaxVertexStreams. The name holds only until
// the next write, which may move the ring.
GLuint GLES3VBO::GetStreamBuffer(unsigned stream) const
{
    const Stream& s = m_StreamBuffers[stream];
    return s.buffers[s.ring] != nullptr ? s.buffers[s.ring]->GetName() : 0;
}

GLuint GLES3VBO::GetIndexBuffer() const
{
    return m_IndexBuffer != nullptr ? m_IndexBuffer->GetName() : 0;
}

int GLES3VBO::GetCachedVertexArrayCount() const
{
    return static_cast<int>(std::count_if(std::begin(m_VertexArrays), std::end(m_VertexArrays),
                                          [](const CachedVertexArray& entry) { return entry.vertexArray != 0; }));
}
