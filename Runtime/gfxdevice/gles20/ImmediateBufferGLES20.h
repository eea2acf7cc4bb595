#pragma once
// The immediate-mode batch of the OpenGL ES devices: the current vertex, and
// the batch's vertices packed with only the parts in use. Position and colour
// are always stored; the normal and each texture-coordinate set only once
// they hold a value other than zero. A part left out has its attribute array
// off at the draw, which GL reads as (0, 0, 0, 1): what three stored zero
// floats read as. A part that comes into use mid-batch widens the vertices
// stored so far, with zeros, so every vertex keeps the value it was given.
//
// Scripts and blits set every texture-coordinate set at once, to one value:
// such sets share set 0's storage (one copy a vertex, not eight) as long as
// every vertex holds the same in them. A set given its own value stops
// sharing first, taking a copy of set 0's values for the vertices so far.
//
// The storage grows with the batch (doubling, up to a full batch of the
// widest vertices) and is kept: a sky's 24 vertices hold a few hundred
// bytes, not the quarter megabyte a full batch would.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class ImmediateBufferGLES20
{
public:
    enum
    {
        kTexCoordSets = 8,
        /// The devices end a batch at 2044 to 2046 vertices.
        kMaxVertices = 2048,
        kPositionColorBytes = 16,
        kPartBytes = 12,
        kMaxStride = kPositionColorBytes + kPartBytes * (1 + kTexCoordSets),
    };
    /// Part bits: the normal at bit 0, texture-coordinate set i at bit 1 + i.
    static constexpr uint32_t kNormalPart = 1u;
    static constexpr uint32_t TexCoordPart(int set) { return 2u << set; }

    void SetNormal(float x, float y, float z);
    void SetColor(uint32_t rgba) { m_Current.color = rgba; }
    /// A set outside 0 to 7 is the caller's to refuse.
    void SetTexCoord(int set, float x, float y, float z);
    /// Sets 0 to count - 1 to one value, as SetTexCoord on each would
    /// (count 1 to 8), storing it once where it can.
    void SetTexCoordAll(int count, float x, float y, float z);
    /// Appends the current vertex at this position; false (nothing stored)
    /// when the batch is full.
    bool AppendVertex(float x, float y, float z);
    /// AppendVertex for the usual vertex, position and colour alone, in a few
    /// inline stores; false, with nothing stored, for any other.
    bool AppendPositionColor(float x, float y, float z)
    {
        if (m_Parts != 0 || (m_Count + 1) * kPositionColorBytes > m_Capacity || m_Count >= kMaxVertices)
            return false;
        const float position[3] = {x, y, z};
        uint8_t* out = m_Data.get() + m_Count * kPositionColorBytes;
        std::memcpy(out, position, sizeof(position));
        std::memcpy(out + sizeof(position), &m_Current.color, sizeof(m_Current.color));
        ++m_Count;
        return true;
    }
    /// Empties the batch. The current vertex stays, and the parts stored
    /// shrink to those it holds.
    void Clear();

    size_t GetCount() const { return m_Count; }
    size_t GetStride() const { return m_Stride; }
    size_t GetByteSize() const { return m_Count * m_Stride; }
    const uint8_t* GetData() const { return m_Data.get(); }
    /// The bytes the storage holds room for.
    size_t GetCapacity() const { return m_Capacity; }
    /// The parts stored in their own place.
    uint32_t GetParts() const { return m_Parts; }
    /// The texture-coordinate sets read from set 0's place.
    uint32_t GetSharedParts() const { return m_Shared; }
    /// The byte offset of a part in a vertex (position is at 0, colour at
    /// 12; a shared set gives set 0's); -1 for a part not stored.
    int GetPartOffset(uint32_t part) const;

private:
    struct Current
    {
        float position[3];
        uint32_t color;
        float normal[3];
        float texCoords[kTexCoordSets][3];
    };
    static size_t StrideOf(uint32_t parts);
    const float* PartValue(int bit) const;
    /// Stores a part in every vertex so far: zeros, or a copy of the stored
    /// part copyFrom (a part bit).
    void Widen(uint32_t part, uint32_t copyFrom = 0);
    /// A shared set in its own place again, with the values it had.
    void StopSharing(uint32_t part);
    /// Room for at least bytes, the vertices so far kept.
    void Reserve(size_t bytes);

    Current m_Current = {};
    uint32_t m_Parts = 0;
    // Sets whose value in every stored vertex and in the current one is set
    // 0's, bit for bit; never in m_Parts.
    uint32_t m_Shared = 0;
    size_t m_Stride = kPositionColorBytes;
    size_t m_Count = 0;
    size_t m_Capacity = 0;
    std::unique_ptr<uint8_t[]> m_Data;
};
