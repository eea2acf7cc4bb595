#pragma once
// A VBO that keeps a CPU copy of its vertex data, for the OpenGL ES 2 device:
// streams are mapped into the copy (CPU skinning writes there) and the API
// buffers are rebuilt from it. In the copy the streams lie one after another
// in stream order, each rounded up to 16 bytes.

#include "Runtime/gfxdevice/buffers/VBO.h"

#include <cstddef>

/// One flag per stream mode: which streams UpdateVertexData lays out and copies.
struct VBOStreamModeSet
{
    bool modes[kStreamModeCount] = {true, true, true};
};

class BufferedVBO : public VBO
{
public:
    BufferedVBO() = default;
    ~BufferedVBO() override;

    /// False when the stream's mode is 0 or there is no copy.
    bool MapVertexStream(VertexStreamData& out, unsigned stream) override;
    void UnmapVertexStream(unsigned stream) override;
    void UnloadSourceVertices() override;
    int GetRuntimeMemorySize() const override { return static_cast<int>(m_AllocatedSize); }

    /// Lays out and copies the streams whose mode is in the set and whose
    /// source holds channels; the others are left empty. Reallocates only when
    /// the total size changes. False (nothing changed) when memory runs out.
    bool UpdateVertexData(const VertexBufferData& data, const VBOStreamModeSet& update = VBOStreamModeSet());

    /// The channel's first element in the copy and its stream's stride; (null, 0) when absent.
    uint8_t* GetChannelPointer(int channel, uint32_t& stride) const;
    void GetChannelPointers(uint8_t* pointers[6], uint32_t strides[6]) const;
    /// The same as offsets from the start of the copy.
    void GetChannelOffsets(size_t offsets[6], uint32_t strides[6]) const;

    const VertexBufferData& GetCopy() const { return m_Copy; }
    size_t GetAllocatedSize() const { return m_AllocatedSize; }

private:
    void FreeCopy();

    VertexBufferData m_Copy;
    size_t m_AllocatedSize = 0;
};
