// The engine side of scripts' Mesh calls: what each setter checks, which
// channels it adds or removes, and what it tells the mesh's users.

#include "Runtime/renderers/mesh/Mesh.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/renderers/mesh/CombineMeshes.h"
#include "Runtime/textures/strips/TriangleStrips.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace
{
// Clamps to 0..1 and rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128, and 1 becomes 255.
// A NaN fails the comparison with 0 and so becomes 0, which keeps the cast to a byte defined.
UInt8 ColorByte(float value)
{
    value = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    return static_cast<UInt8>(value * 255.0f + 0.5f);
}

// Copies one float channel out, element by element through its stride. The caller's array must
// hold GetVertexCount() elements of T. A missing channel, or one stored in a format other than
// float, gives false and leaves the array untouched, because reading packed values as T would
// yield nonsense.
template <class T>
bool CopyOut(const VertexData& data, int channel, T* out)
{
    if (!data.HasChannel(channel) || data.GetChannel(channel).format != kChannelFormatFloat)
        return false;
    const StrideIterator<T> it = data.GetChannelIterator<T>(channel);
    for (UInt32 v = 0; v < data.GetVertexCount(); ++v)
        out[v] = it[v];
    return true;
}

// A script's array into a channel in one pass: one block copy when the
// channel has its stream to itself (positions set from scripts usually do),
// element by element through the stride otherwise.
template <class T>
void CopyIntoChannel(const StrideIterator<T>& out, const T* values, UInt32 count)
{
    // Leaves before either pointer is used, as memcpy may not be given a null pointer even for
    // zero bytes.
    if (count == 0)
        return;
    // A stride equal to the element size means the values lie back to back. With a larger stride,
    // a block copy would overwrite the other channels interleaved between them.
    if (out.GetStride() == sizeof(T))
    {
        std::memcpy(out.GetPointer(), values, static_cast<size_t>(count) * sizeof(T));
        return;
    }
    for (UInt32 v = 0; v < count; ++v)
        out[v] = values[v];
}
} // namespace

// Replaces the positions and, with them, the vertex count of the mesh. The refusals come before
// anything is changed, so a false return leaves the mesh as it was. A stream-compressed mesh is
// refused without a message, the other two cases with one.
bool Mesh::SetVertices(const Vector3f* vertices, UInt32 count)
{
    if (m_StreamCompression != 0)
        return false;
    if (count > kMaxMeshVertexCount)
    {
        ErrorStringObject(FormatString("Mesh.vertices is too large. A mesh may not have more than %d vertices.",
                                       kMaxMeshVertexCount),
                          GetInstanceID());
        return false;
    }
    const UInt32 oldCount = GetVertexCount();
    // Only a shrinking mesh can leave indices pointing past its end, so the scan is skipped
    // otherwise. Going from 4 vertices to 3 is refused if any index is 3. The buffer is held as
    // bytes, two to an index, hence the division by 2 below.
    if (count < oldCount)
    {
        const UInt16* indices = reinterpret_cast<const UInt16*>(m_IndexBuffer.data());
        for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i)
        {
            if (indices[i] >= count)
            {
                ErrorStringObject("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                                  "referenced by the triangles array.",
                                  GetInstanceID());
                return false;
            }
        }
    }
    ReleaseDeviceResource();
    const UInt32 position = 1u << kVertexChannelPosition;
    // With the same count and a position channel present, the storage is reused and only the
    // positions are overwritten.
    if (count != oldCount || !m_VertexData.HasChannel(kVertexChannelPosition))
    {
        ResizeVertices(count, GetAvailableChannels() | position);
        const UInt32 others = GetAvailableChannels() & ~position;
        // Growing from 4 to 6 vertices initialises 2 vertices from number 4 on, in every channel
        // but the positions, which the copy below fills in full. A mesh that had no vertices skips
        // this.
        if (oldCount != 0 && count > oldCount && others != 0)
            InitChannels(oldCount, count - oldCount, others);
    }
    // Taken after the resize, which may move the vertex storage.
    const StrideIterator<Vector3f> out = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    CopyIntoChannel(out, vertices, count);
    SetChannelsDirty(position, false);
    // Same count again: the bounds stay until the script recalculates them.
    if (count != oldCount)
        RecalculateBounds();
    return true;
}

namespace
{
// Indexed by channel number for the error text, so the order must stay that of the kVertexChannel
// constants.
const char* const kChannelWords[kVertexChannelCount] = {"vertices", "normals", "colors", "uv", "uv2", "tangents"};
} // namespace

// The common first half of the channel setters. Refused means the setter returns false; removed
// means the channel is gone and there is nothing to copy; values means the channel exists with one
// element per vertex and the caller must now fill it. The device resource is released before the
// count is checked, so a call refused for its count has released it too.
Mesh::ChannelWrite Mesh::BeginChannelWrite(int channel, const void* values, UInt32 count)
{
    if (m_StreamCompression != 0)
        return kChannelWriteRefused;
    ReleaseDeviceResource();
    if (values == nullptr || count == 0)
    {
        // An empty array takes the channel away.
        ResizeVertices(GetVertexCount(), GetAvailableChannels() & ~(1u << channel));
        return kChannelWriteRemoved;
    }
    // The vertex count is set by SetVertices alone among these setters, so a script has to set the
    // vertices before the other channels.
    if (count != GetVertexCount())
    {
        ErrorStringObject(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the "
                                       "Mesh.vertices array.",
                                       kChannelWords[channel]),
                          GetInstanceID());
        return kChannelWriteRefused;
    }
    // Adds the channel's bit to those present. An existing channel needs no new layout, as its
    // values are simply overwritten.
    if (!m_VertexData.HasChannel(channel))
        ResizeVertices(GetVertexCount(), GetAvailableChannels() | (1u << channel));
    return kChannelWriteValues;
}

bool Mesh::SetNormals(const Vector3f* normals, UInt32 count)
{
    const ChannelWrite write = BeginChannelWrite(kVertexChannelNormal, normals, count);
    if (write == kChannelWriteRefused)
        return false;
    if (write == kChannelWriteValues)
    {
        const StrideIterator<Vector3f> out = m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelNormal);
        CopyIntoChannel(out, normals, count);
    }
    // Reached after a removal as well as after a copy, since both change what the mesh's users
    // see.
    SetChannelsDirty(1u << kVertexChannelNormal, false);
    return true;
}

bool Mesh::SetTangents(const Vector4f* tangents, UInt32 count)
{
    const ChannelWrite write = BeginChannelWrite(kVertexChannelTangent, tangents, count);
    if (write == kChannelWriteRefused)
        return false;
    if (write == kChannelWriteValues)
    {
        const StrideIterator<Vector4f> out = m_VertexData.GetChannelIterator<Vector4f>(kVertexChannelTangent);
        CopyIntoChannel(out, tangents, count);
    }
    SetChannelsDirty(1u << kVertexChannelTangent, false);
    return true;
}

bool Mesh::SetUV(int index, const Vector2f* uvs, UInt32 count)
{
    // Index 0 is the first set; every other index, not just 1, goes to the second.
    const int channel = index == 0 ? kVertexChannelTexCoord0 : kVertexChannelTexCoord1;
    const ChannelWrite write = BeginChannelWrite(channel, uvs, count);
    if (write == kChannelWriteRefused)
        return false;
    if (write == kChannelWriteValues)
    {
        const StrideIterator<Vector2f> out = m_VertexData.GetChannelIterator<Vector2f>(channel);
        CopyIntoChannel(out, uvs, count);
    }
    SetChannelsDirty(1u << channel, false);
    return true;
}

bool Mesh::SetColors32(const UInt32* colors, UInt32 count)
{
    const ChannelWrite write = BeginChannelWrite(kVertexChannelColor, colors, count);
    if (write == kChannelWriteRefused)
        return false;
    if (write == kChannelWriteValues)
    {
        const StrideIterator<UInt32> out = m_VertexData.GetChannelIterator<UInt32>(kVertexChannelColor);
        CopyIntoChannel(out, colors, count);
        // The whole channel now holds the script's byte order, whatever order it was in before, so
        // the flag must be reset or the colours would be taken as already converted.
        m_ColorsInDeviceOrder = false;
    }
    SetChannelsDirty(1u << kVertexChannelColor, false);
    return true;
}

// Takes four floats per vertex, so count is the number of colours and rgba holds 4 * count values.
bool Mesh::SetColors(const float* rgba, UInt32 count)
{
    const ChannelWrite write = BeginChannelWrite(kVertexChannelColor, rgba, count);
    if (write == kChannelWriteRefused)
        return false;
    if (write == kChannelWriteValues)
    {
        const StrideIterator<UInt32> out = m_VertexData.GetChannelIterator<UInt32>(kVertexChannelColor);
        for (UInt32 v = 0; v < count; ++v)
        {
            const float* c = rgba + 4 * v;
            // The first component goes in the lowest byte: (1, 0, 0, 1) packs to 0xFF0000FF.
            out[v] = static_cast<UInt32>(ColorByte(c[0])) | static_cast<UInt32>(ColorByte(c[1])) << 8 |
                     static_cast<UInt32>(ColorByte(c[2])) << 16 | static_cast<UInt32>(ColorByte(c[3])) << 24;
        }
        m_ColorsInDeviceOrder = false;
    }
    SetChannelsDirty(1u << kVertexChannelColor, false);
    return true;
}

// Replaces the skin, one influence per vertex, or drops it when count is 0. The skin caches are
// cleared first, as they were built from the old weights. A wrong count returns false with the old
// weights still in place.
bool Mesh::SetBoneWeights(const BoneInfluence* weights, UInt32 count)
{
    ReleaseDeviceResource();
    ClearSkinCaches();
    if (count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorStringObject("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                              "Mesh.vertices array.",
                              GetInstanceID());
            return false;
        }
        m_Skin.assign(weights, weights + count);
        SendMeshMessage(kOnDidModifyMesh);
    }
    else
        m_Skin.clear();
    // The vertex count and channels are passed unchanged: this lays the vertex data out again now
    // that the mesh has gained, kept or lost its skin.
    ResizeVertices(GetVertexCount(), GetAvailableChannels());
    SwapColorsIfNeeded();
    return true;
}

// Replaces the whole list; a count of 0 empties it. The count is not compared with the bones that
// the weights refer to.
void Mesh::SetBindposes(const Matrix4x4f* matrices, UInt32 count)
{
    m_BindPose.assign(matrices, matrices + count);
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    ReleaseDeviceResource();
    const UInt32 count = GetVertexCount();
    if (count > 0 && m_VertexData.HasChannel(kVertexChannelPosition))
    {
        // The normal channel must exist before the iterators are taken below, because a resize
        // could leave the position iterator pointing at old storage.
        if (!m_VertexData.HasChannel(kVertexChannelNormal))
            ResizeVertices(count, GetAvailableChannels() | (1u << kVertexChannelNormal));
        std::vector<int> triangles;
        GetTriangles(triangles);
        // GetTriangles gives ints while the accumulation takes unsigned indices, three to a
        // triangle, so the list is converted first.
        std::vector<UInt32> indices(triangles.begin(), triangles.end());
        AccumulateVertexNormals(m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelPosition), indices.data(),
                                static_cast<int>(count), static_cast<int>(indices.size() / 3),
                                m_VertexData.GetChannelIterator<Vector3f>(kVertexChannelNormal));
    }
    SetChannelsDirty(1u << kVertexChannelNormal, false);
}

bool Mesh::GetVertices(Vector3f* out) const
{
    return CopyOut(m_VertexData, kVertexChannelPosition, out);
}

bool Mesh::GetNormals(Vector3f* out) const
{
    return CopyOut(m_VertexData, kVertexChannelNormal, out);
}

bool Mesh::GetUV(int index, Vector2f* out) const
{
    return CopyOut(m_VertexData, index == 0 ? kVertexChannelTexCoord0 : kVertexChannelTexCoord1, out);
}

bool Mesh::GetColors32(UInt32* out) const
{
    if (!m_VertexData.HasChannel(kVertexChannelColor))
        return false;
    const StrideIterator<UInt32> it = m_VertexData.GetChannelIterator<UInt32>(kVertexChannelColor);
    for (UInt32 v = 0; v < GetVertexCount(); ++v)
        out[v] = it[v];
    return true;
}

// Unpacks in the order SetColors packs, lowest byte first. Byte 128 comes out as about 0.502, and
// setting that again gives 128.
bool Mesh::GetColors(float* rgba) const
{
    if (!m_VertexData.HasChannel(kVertexChannelColor))
        return false;
    const StrideIterator<UInt32> it = m_VertexData.GetChannelIterator<UInt32>(kVertexChannelColor);
    for (UInt32 v = 0; v < GetVertexCount(); ++v)
        for (int k = 0; k < 4; ++k)
            rgba[4 * v + static_cast<UInt32>(k)] = static_cast<float>((it[v] >> (8 * k)) & 0xFF) / 255.0f;
    return true;
}

// The strip is unrolled into a plain triangle list, which is what the submesh stores. A null strip
// leaves the list empty, and the submesh is then set to no indices. The count is capped at INT_MAX
// because the unrolling takes a signed int.
bool Mesh::SetTriangleStrip(const UInt32* strip, UInt32 count, UInt32 submesh)
{
    dynamic_array<uint32_t> triangles;
    if (strip != nullptr)
        AppendStripAsTriangles32(strip, static_cast<int>(std::min<UInt32>(count, INT_MAX)), triangles);
    return SetIndices(triangles.data(), static_cast<UInt32>(triangles.size()), submesh, kPrimitiveTopologyTriangles,
                      kSetIndicesMarkCollisionDirty);
}

// The strip is built anew from the submesh's triangles, so it need not equal one given to
// SetTriangleStrip. The output is cleared first and therefore stays empty when the submesh has no
// triangles or Stripify fails.
void Mesh::GetTriangleStrip(std::vector<int>& out, int submesh) const
{
    std::vector<int> triangles;
    GetTrianglesOfSubMesh(triangles, submesh);
    out.clear();
    dynamic_array<uint32_t> strip;
    if (triangles.empty() ||
        !Stripify(reinterpret_cast<const uint32_t*>(triangles.data()), static_cast<int>(triangles.size()), strip))
        return;
    out.assign(strip.begin(), strip.end());
}

// An index outside the channels gives null rather than an empty name, so callers must test the
// result.
const char* Mesh::GetBlendShapeName(int index) const
{
    if (index < 0 || index >= GetBlendShapeChannelCount())
        return nullptr;
    return m_Shapes.GetChannelName(index);
}
