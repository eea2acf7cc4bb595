/*
 * Packs immediate-mode vertices into one byte array whose layout widens as normals and texture
 * coordinates come into use. The setters change the current vertex and, through Widen, rebuild the
 * vertices already stored when a part first needs room; AppendVertex then copies the current
 * vertex out in that same layout. The part mask, stride and count describe the array together, so
 * a changed mask needs its matching stride. Clear picks the next batch's layout from what the
 * current vertex still holds.
 */
#include "Runtime/gfxdevice/gles20/ImmediateBufferGLES20.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace
{
constexpr int kPartCount = 1 + ImmediateBufferGLES20::kTexCoordSets;

/// All three bit patterns zero: -0.0 and NaN count as values, as a stored
/// float would give them to the shader.
bool IsZero(const float* value)
{
    uint32_t bits[3];
    std::memcpy(bits, value, sizeof(bits));
    return (bits[0] | bits[1] | bits[2]) == 0;
}
} // namespace

size_t ImmediateBufferGLES20::StrideOf(uint32_t parts)
{
    return kPositionColorBytes + kPartBytes * static_cast<size_t>(std::popcount(parts));
}

const float* ImmediateBufferGLES20::PartValue(int bit) const
{
    return bit == 0 ? m_Current.normal : m_Current.texCoords[bit - 1];
}

int ImmediateBufferGLES20::GetPartOffset(uint32_t part) const
{
    if (std::popcount(part) == 1 && (m_Shared & part) != 0)
        part = TexCoordPart(0);
    if ((m_Parts & part) == 0 || std::popcount(part) != 1)
        return -1;
    // Stored parts lie in bit order, so the number of stored lower bits gives the place. With the
    // normal, set 0 and set 2 stored, m_Parts is 0b1011; set 2 is part 8, two lower bits are set,
    // and its offset is 16 + 2 * 12 = 40.
    return static_cast<int>(kPositionColorBytes + kPartBytes * std::popcount(m_Parts & (part - 1)));
}

void ImmediateBufferGLES20::SetNormal(float x, float y, float z)
{
    m_Current.normal[0] = x;
    m_Current.normal[1] = y;
    m_Current.normal[2] = z;
    if ((m_Parts & kNormalPart) == 0 && !IsZero(m_Current.normal))
        Widen(kNormalPart);
}

void ImmediateBufferGLES20::SetTexCoord(int set, float x, float y, float z)
{
    // Sharing ends before the test at the end: a set that took its copy is in m_Parts by then, and
    // is not widened with zeros over the values its vertices had.
    if (set == 0)
    {
        for (uint32_t rest = m_Shared; rest != 0; rest &= rest - 1)
            StopSharing(rest & -rest);
    }
    else if ((m_Shared & TexCoordPart(set)) != 0)
        StopSharing(TexCoordPart(set));
    float* value = m_Current.texCoords[set];
    value[0] = x;
    value[1] = y;
    value[2] = z;
    if ((m_Parts & TexCoordPart(set)) == 0 && !IsZero(value))
        Widen(TexCoordPart(set));
}

void ImmediateBufferGLES20::SetTexCoordAll(int count, float x, float y, float z)
{
    // A set can share when every stored vertex holds set 0's value in it:
    // it shares already, there are none, or both are zero in all of them.
    const bool setZeroStored = (m_Parts & TexCoordPart(0)) != 0;
    uint32_t sharing = 0;
    for (int set = 1; set < count; ++set)
    {
        const uint32_t part = TexCoordPart(set);
        if ((m_Shared & part) != 0 || m_Count == 0 || ((m_Parts & part) == 0 && !setZeroStored))
            sharing |= part;
    }
    // Only an empty batch gets here, as a stored set is not chosen to share once there are
    // vertices; the stride can change with nothing to move.
    if ((m_Parts & sharing) != 0)
    {
        m_Parts &= ~sharing;
        m_Stride = StrideOf(m_Parts);
    }
    // Set 0's new value ends the sharing of the sets left out, which keep theirs.
    m_Shared &= ~sharing;
    SetTexCoord(0, x, y, z);
    m_Shared = sharing;
    for (int set = 1; set < count; ++set)
    {
        if ((sharing & TexCoordPart(set)) == 0)
            SetTexCoord(set, x, y, z);
        else
        {
            float* value = m_Current.texCoords[set];
            value[0] = x;
            value[1] = y;
            value[2] = z;
        }
    }
}

void ImmediateBufferGLES20::StopSharing(uint32_t part)
{
    m_Shared &= ~part;
    // With set 0 not stored both were zero in every vertex: nothing to keep.
    if ((m_Parts & TexCoordPart(0)) != 0)
        Widen(part, TexCoordPart(0));
}

bool ImmediateBufferGLES20::AppendVertex(float x, float y, float z)
{
    if (m_Count >= kMaxVertices)
        return false;
    Reserve((m_Count + 1) * m_Stride);
    m_Current.position[0] = x;
    m_Current.position[1] = y;
    m_Current.position[2] = z;
    uint8_t* out = m_Data.get() + m_Count * m_Stride;
    // Position and colour are the first 16 bytes of Current, so one copy takes both. The parts
    // follow from the lowest bit up, the order GetPartOffset counts in.
    std::memcpy(out, &m_Current, kPositionColorBytes);
    out += kPositionColorBytes;
    for (uint32_t rest = m_Parts; rest != 0; rest &= rest - 1)
    {
        std::memcpy(out, PartValue(std::countr_zero(rest)), kPartBytes);
        out += kPartBytes;
    }
    ++m_Count;
    return true;
}

void ImmediateBufferGLES20::Reserve(size_t bytes)
{
    if (bytes <= m_Capacity)
        return;
    constexpr size_t kFirstBytes = 1024;
    constexpr size_t kMostBytes = static_cast<size_t>(kMaxVertices) * kMaxStride;
    // The first 16-byte vertex gets 1024 bytes, room for 64 like it. The cap is 2048 * 124 =
    // 253952 bytes, which a full batch of the widest vertices just fills.
    const size_t capacity = std::min(std::max({bytes, m_Capacity * 2, kFirstBytes}), kMostBytes);
    std::unique_ptr<uint8_t[]> data(new uint8_t[capacity]);
    if (m_Data != nullptr)
        std::memcpy(data.get(), m_Data.get(), m_Count * m_Stride);
    m_Data = std::move(data);
    m_Capacity = capacity;
}

void ImmediateBufferGLES20::Clear()
{
    m_Count = 0;
    m_Parts = 0;
    m_Shared = 0;
    const float* setZero = m_Current.texCoords[0];
    // Set 0 is bit 1, so it is settled before the later sets are compared with it. A zero part
    // ends up in neither mask.
    for (int bit = 0; bit < kPartCount; ++bit)
    {
        const float* value = PartValue(bit);
        if (IsZero(value))
            continue;
        // Equal to a stored set 0: the batch begins sharing it.
        if (bit > 1 && std::memcmp(value, setZero, kPartBytes) == 0 && (m_Parts & TexCoordPart(0)) != 0)
            m_Shared |= 1u << bit;
        else
            m_Parts |= 1u << bit;
    }
    m_Stride = StrideOf(m_Parts);
}

void ImmediateBufferGLES20::Widen(uint32_t part, uint32_t copyFrom)
{
    const uint32_t parts = m_Parts | part;
    const size_t stride = StrideOf(parts);
    Reserve(m_Count * stride);
    // From the last vertex back: each moves up, never over one not yet moved.
    for (size_t i = m_Count; i-- > 0;)
    {
        // Old and new places can overlap, hence the local copy: going from 16 to 28 bytes, vertex
        // 1 moves to byte 28 while its old bytes run from 16 to 32.
        uint8_t vertex[kMaxStride];
        std::memcpy(vertex, m_Data.get() + i * m_Stride, m_Stride);
        uint8_t* out = m_Data.get() + i * stride;
        std::memcpy(out, vertex, kPositionColorBytes);
        size_t from = kPositionColorBytes;
        size_t to = kPositionColorBytes;
        for (int bit = 0; bit < kPartCount; ++bit)
        {
            const uint32_t mask = 1u << bit;
            if ((parts & mask) == 0)
                continue;
            if ((m_Parts & mask) != 0)
            {
                std::memcpy(out + to, vertex + from, kPartBytes);
                from += kPartBytes;
            }
            else if (copyFrom != 0)
                std::memcpy(out + to, vertex + GetPartOffset(copyFrom), kPartBytes);
            else
                std::memset(out + to, 0, kPartBytes);
            to += kPartBytes;
        }
    }
    // Set only after the loop, because Reserve, the reads by m_Stride and GetPartOffset(copyFrom)
    // all rely on the old layout.
    m_Parts = parts;
    m_Stride = stride;
}
