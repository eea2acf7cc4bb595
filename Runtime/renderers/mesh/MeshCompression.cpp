/*
 * Packs a mesh's vertices, indices and skin into bit-packed vectors and unpacks them into a mesh
 * again. CompressMesh and DecompressMesh are two halves of one format: the order of the values,
 * the separate sign bits and the 31-step weights must change in both together. Which channels
 * exist is not stored but read from the item counts, so an absent channel has to stay at zero
 * items. Unpacking checks those counts before it sizes or fills anything from them, and a refusal
 * empties the mesh and returns false.
 */
#include "Runtime/renderers/mesh/MeshCompression.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Bits per float at compression levels 1, 2, 3.
constexpr int kPositionBits[3] = {20, 16, 10};
constexpr int kUVBits[3] = {16, 10, 8};
// Tangents use this table too, as both keep only x and y of a direction.
constexpr int kNormalBits[3] = {8, 8, 6};
// Weights are stored in 31ths.
constexpr int kWeightSteps = 31;
// No index list this long fits a mesh; damaged counts must not size allocations.
constexpr size_t kMaxCompressedIndices = 0x4000000;
// More bones than this no skin addresses.
constexpr size_t kMaxCompressedBindPoses = 0x10000;

// Level 2 with the position table gives entry 1, 16 bits. Level 0 and below give 0 bits. The
// tables have three entries, so kMaxMeshCompression must not grow without them.
int BitsForLevel(const int (&table)[3], int level)
{
    // Above the table every float would get no bits and collapse to its range's minimum.
    return level >= 1 ? table[std::min(level, kMaxMeshCompression) - 1] : 0;
}

// Copies one channel into a tight array, vertex after vertex, whatever the stride between elements
// in the vertex data. T must consist of at least that many floats, and the channel must exist; the
// callers test HasChannel first.
template <class T>
std::vector<float> Gather(const VertexData& data, int channel, int components)
{
    const StrideIterator<T> it = data.GetChannelIterator<T>(channel);
    std::vector<float> values;
    values.reserve(static_cast<size_t>(data.GetVertexCount()) * static_cast<size_t>(components));
    for (UInt32 v = 0; v < data.GetVertexCount(); ++v)
    {
        const float* element = reinterpret_cast<const float*>(&it[v]);
        values.insert(values.end(), element, element + components);
    }
    return values;
}

} // namespace

// A level beyond the highest is lowered to it with a warning rather than refused, so the mesh
// still loads.
UInt8 LoadedMeshCompression(const Mesh& mesh, UInt8 level)
{
    if (level <= kMaxMeshCompression)
        return level;
    WarningStringObject(FormatString("Mesh '%s' names compression level %d, which does not exist; it is read as %d",
                                     mesh.GetName(), level, kMaxMeshCompression),
                        mesh.GetInstanceID());
    return kMaxMeshCompression;
}

namespace
{
// Writes a variable number of items per vertex, with no count beside them: the reader knows a
// vertex has ended when its weights reach 31 or three have been read. Each vertex therefore has to
// end in one of these two ways, or all later vertices would be read out of step.
void CompressSkin(CompressedMesh& compressed, const dynamic_array<BoneInfluence>& skin)
{
    std::vector<UInt32> weights;
    std::vector<UInt32> bones;
    for (const BoneInfluence& influence : skin)
    {
        // The last slot with any weight. Empty slots before it are still written, so weights 0.6,
        // 0, 0.4 store three entries.
        int last = 0;
        for (int k = 1; k <= 3; ++k)
        {
            if (influence.weight[k] != 0.0f)
                last = k;
        }
        int sum = 0;
        int k = 0;
        for (;;)
        {
            // Truncation keeps the steps of weights that sum to 1 from passing 31. Two weights of
            // 0.5 give 15 and 15, where rounding would give 16 and 16, one too many.
            const int quantum = static_cast<int>(influence.weight[k] * kWeightSteps);
            weights.push_back(static_cast<UInt32>(quantum));
            bones.push_back(static_cast<UInt32>(influence.boneIndex[k]));
            sum += quantum;
            if (!(k + 1 <= last && k + 1 <= 2 && sum < kWeightSteps))
                break;
            ++k;
        }
        // With four bones only the fourth index is stored, since its weight is the remainder: 0.4,
        // 0.3, 0.2, 0.1 become 12, 9, 6, and the reader gives the fourth bone 4/31. With fewer
        // bones the last weight takes the remainder, so 15 and 15 become 15 and 16. An influence
        // without any weight ends up wholly on its first bone.
        if (last == 3 && sum <= kWeightSteps - 1)
            bones.push_back(static_cast<UInt32>(influence.boneIndex[3]));
        else if (last <= 2 && sum <= kWeightSteps - 1)
            weights.back() += static_cast<UInt32>(kWeightSteps - sum);
    }
    compressed.m_Weights.PackInts(weights.data(), weights.size());
    compressed.m_BoneIndices.PackInts(bones.data(), bones.size());
}

// Reads the influences back; false when the weights and bones run out before the vertices.
bool DecompressSkin(const CompressedMesh& compressed, dynamic_array<BoneInfluence>& skin, size_t vertexCount)
{
    // At most three weights and four bones a vertex: more is damage, and is not read.
    std::vector<UInt32> weights(std::min(compressed.m_Weights.GetStoredItemCount(), 3 * vertexCount));
    std::vector<UInt32> bones(std::min(compressed.m_BoneIndices.GetStoredItemCount(), 4 * vertexCount));
    compressed.m_Weights.UnpackInts(weights.data(), weights.size());
    compressed.m_BoneIndices.UnpackInts(bones.data(), bones.size());
    skin.clear();
    // Slots the loop below doesn't reach keep the values of a default BoneInfluence.
    skin.resize_initialized(vertexCount, BoneInfluence());
    size_t w = 0;
    size_t b = 0;
    for (size_t v = 0; v < vertexCount; ++v)
    {
        BoneInfluence& influence = skin[v];
        UInt32 sum = 0;
        int k = 0;
        for (; k < 3; ++k)
        {
            // Both lists are tested before each read, as the items used per vertex depend on the
            // data itself.
            if (w >= weights.size() || b >= bones.size())
                return false;
            influence.weight[k] = static_cast<float>(static_cast<double>(weights[w]) / kWeightSteps);
            influence.boneIndex[k] = static_cast<int>(bones[b]);
            sum += weights[w];
            ++w;
            ++b;
            // Leaving here keeps k below 3 even when the third weight completes the sum, so no
            // fourth bone is taken from the next vertex's items.
            if (sum >= kWeightSteps)
                break;
        }
        if (k == 3 && sum < kWeightSteps)
        {
            if (b >= bones.size())
                return false;
            // After 12, 9 and 6 the sum is 27, leaving 4/31, about 0.129.
            influence.weight[3] = static_cast<float>(static_cast<double>(kWeightSteps - sum) / kWeightSteps);
            influence.boneIndex[3] = static_cast<int>(bones[b]);
            ++b;
        }
    }
    return true;
}

// x and y of every vertex's direction, and the signs stored with them.
void UnpackDirections(const PackedFloatVector& directions, const PackedIntVector& packedSigns, size_t vertexCount,
                      std::vector<float>& xy, std::vector<UInt32>& signs)
{
    // The sign list can come out shorter than the vertices need, and UnitFromXY's callers index it
    // directly. DecompressMesh must therefore have compared the stored counts with the vertex
    // count before calling this.
    xy.assign(2 * vertexCount, 0.0f);
    // Two signs a vertex at most (tangents); more is not read.
    signs.assign(std::min(packedSigns.GetStoredItemCount(), 2 * vertexCount), 0);
    directions.UnpackFloats(xy.data(), 2, 2 * sizeof(float), 0, static_cast<int>(vertexCount));
    packedSigns.UnpackInts(signs.data(), signs.size());
}

// z from x and y of a unit vector, negative when the sign says so.
Vector3f UnitFromXY(float x, float y, UInt32 positive)
{
    // Packing can push x and y slightly outside the unit circle, where the square root has no real
    // result. For 0.8 and 0.61, zz is -0.0121; dividing by the length 1.006 gives about 0.795 and
    // 0.606 with z = 0. The length can't be zero there, because its square is above 1.
    const float zz = 1.0f - x * x - y * y;
    float z;
    if (zz >= 0.0f)
        z = std::sqrt(zz);
    else
    {
        const float length = std::sqrt(x * x + y * y);
        x /= length;
        y /= length;
        z = 0.0f;
    }
    if (positive == 0)
        z = -z;
    return Vector3f(x, y, z);
}
} // namespace

void CompressMesh(CompressedMesh& compressed, Mesh& mesh, int level)
{
    // Starting from an empty object leaves channels the mesh lacks at zero items, which
    // DecompressMesh reads as absent.
    compressed = CompressedMesh();
    const VertexData& data = mesh.GetVertexData();
    const UInt32 vertexCount = data.GetVertexCount();
    const int vertices = static_cast<int>(vertexCount);

    if (data.HasChannel(kVertexChannelPosition))
    {
        const std::vector<float> positions = Gather<Vector3f>(data, kVertexChannelPosition, 3);
        // Packed as one flat run of floats, three per vertex. No vertex count is stored: the
        // reader gets it by dividing this item count by 3.
        compressed.m_Vertices.PackFloats(positions.data(), 1, sizeof(float), vertices * 3,
                                         BitsForLevel(kPositionBits, level), false);
    }
    const dynamic_array<UInt8, 16>& indexBytes = mesh.GetIndexBuffer();
    compressed.m_Triangles.PackInts(reinterpret_cast<const UInt16*>(indexBytes.data()), indexBytes.size() / 2);

    const bool uv0 = data.HasChannel(kVertexChannelTexCoord0);
    const bool uv1 = data.HasChannel(kVertexChannelTexCoord1);
    if (uv0)
    {
        // The sets lie one after the other, not interleaved: 100 vertices give 200 floats for one
        // set, or 400 with the second starting at item 200. Two floats per vertex therefore mean
        // the first set, which leaves no way to store a second set alone.
        std::vector<float> uvs = Gather<Vector2f>(data, kVertexChannelTexCoord0, 2);
        if (uv1)
        {
            const std::vector<float> second = Gather<Vector2f>(data, kVertexChannelTexCoord1, 2);
            uvs.insert(uvs.end(), second.begin(), second.end());
        }
        compressed.m_UV.PackFloats(uvs.data(), 1, sizeof(float), static_cast<int>(uvs.size()),
                                   BitsForLevel(kUVBits, level), true);
    }
    else if (uv1)
        WarningStringObject("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. "
                            "UVs will be dropped.",
                            mesh.GetInstanceID());

    if (data.HasChannel(kVertexChannelNormal))
    {
        const std::vector<float> normals = Gather<Vector3f>(data, kVertexChannelNormal, 3);
        std::vector<UInt32> signs(vertexCount);
        // Only x and y are packed, and z is rebuilt from the unit length, which loses its sign. A
        // z of exactly 0 is stored as not positive.
        for (UInt32 v = 0; v < vertexCount; ++v)
            signs[v] = normals[v * 3 + 2] > 0.0f ? 1 : 0;
        // Two floats are taken from each stride of three, which skips z.
        compressed.m_Normals.PackFloats(normals.data(), 2, 3 * sizeof(float), vertices, BitsForLevel(kNormalBits, level),
                                        false);
        compressed.m_NormalSigns.PackInts(signs.data(), signs.size());
    }
    if (data.HasChannel(kVertexChannelTangent))
    {
        const std::vector<float> tangents = Gather<Vector4f>(data, kVertexChannelTangent, 4);
        // Two flags per vertex, the sign of z and then the sign of w. Of w nothing but the sign
        // survives, so it comes back as 1 or -1.
        std::vector<UInt32> signs(static_cast<size_t>(vertexCount) * 2);
        for (UInt32 v = 0; v < vertexCount; ++v)
        {
            signs[v * 2] = tangents[v * 4 + 2] > 0.0f ? 1 : 0;
            signs[v * 2 + 1] = tangents[v * 4 + 3] > 0.0f ? 1 : 0;
        }
        compressed.m_Tangents.PackFloats(tangents.data(), 2, 4 * sizeof(float), vertices,
                                         BitsForLevel(kNormalBits, level), false);
        compressed.m_TangentSigns.PackInts(signs.data(), signs.size());
    }
    if (data.HasChannel(kVertexChannelColor))
    {
        // Colours, like the indices, go through PackInts, so the compression level doesn't apply
        // to them.
        const StrideIterator<UInt32> colors = data.GetChannelIterator<UInt32>(kVertexChannelColor);
        std::vector<UInt32> values(vertexCount);
        for (UInt32 v = 0; v < vertexCount; ++v)
            values[v] = colors[v];
        compressed.m_Colors.PackInts(values.data(), values.size());
    }
    if (!mesh.GetSkin().empty())
        CompressSkin(compressed, mesh.GetSkin());
}

// Replaces the mesh's vertices, skin and indices, and its bind poses when packed ones are present.
// On false the mesh has been cleared, whatever had been filled by then.
bool DecompressMesh(const CompressedMesh& compressed, Mesh& mesh)
{
    const size_t positionItems = compressed.m_Vertices.GetStoredItemCount();
    const size_t vertexCount = positionItems / 3;
    const size_t indexCount = compressed.m_Triangles.GetStoredItemCount();
    // Shared by the checks made before the mesh is touched and by those made halfway through, so
    // it clears the mesh each time.
    auto refuse = [&](const char* what) {
        ErrorStringObject(FormatString("Mesh '%s': its compressed data is damaged (%s); the mesh is left empty",
                                       mesh.GetName(), what),
                          mesh.GetInstanceID());
        mesh.Clear(false);
        return false;
    };
    // The stored count reflects the data really there, m_NumItems what the header claims. A
    // difference means the data was cut short or the count is damaged.
    if (positionItems != compressed.m_Vertices.m_NumItems || indexCount != compressed.m_Triangles.m_NumItems)
        return refuse("fewer values than it says");
    // Tested before the vectors and the vertex data are sized from these counts.
    if (vertexCount > kMaxMeshVertexCount || indexCount > kMaxCompressedIndices)
        return refuse("too many vertices or indices");
    const bool hasNormals = compressed.m_Normals.m_NumItems > 0;
    const bool hasTangents = compressed.m_Tangents.m_NumItems > 0;
    const bool hasColors = compressed.m_Colors.m_NumItems > 0;
    const bool hasUV = compressed.m_UV.m_NumItems > 0;
    // The second set is present only at exactly four floats per vertex. The test for vertices
    // keeps an empty mesh, where 0 == 0, from claiming one.
    const bool hasUV1 = compressed.m_UV.m_NumItems == 4 * vertexCount && vertexCount > 0;
    if ((hasNormals && (compressed.m_Normals.GetStoredItemCount() < 2 * vertexCount ||
                        compressed.m_NormalSigns.GetStoredItemCount() < vertexCount)) ||
        (hasTangents && (compressed.m_Tangents.GetStoredItemCount() < 2 * vertexCount ||
                         compressed.m_TangentSigns.GetStoredItemCount() < 2 * vertexCount)) ||
        (hasColors && compressed.m_Colors.GetStoredItemCount() < vertexCount) ||
        (hasUV && compressed.m_UV.GetStoredItemCount() < 2 * vertexCount))
        return refuse("a channel shorter than the vertices");

    // Unpacked into a local list, so the mesh's index buffer is replaced only once the remaining
    // checks have passed.
    std::vector<UInt16> indices(indexCount);
    compressed.m_Triangles.UnpackInts(indices.data());

    UInt32 channels = 0;
    if (vertexCount > 0)
        channels |= 1u << kVertexChannelPosition;
    if (hasNormals)
        channels |= 1u << kVertexChannelNormal;
    if (hasColors)
        channels |= 1u << kVertexChannelColor;
    if (hasUV)
        channels |= 1u << kVertexChannelTexCoord0;
    if (hasUV1)
        channels |= 1u << kVertexChannelTexCoord1;
    if (hasTangents)
        channels |= 1u << kVertexChannelTangent;

    // The layouts follow the skin, so it is filled only after the resize.
    mesh.GetSkin().clear();
    VertexData& data = mesh.GetVertexData();
    {
        // The swap leaves the mesh a default VertexData and hands the old one to a local that ends
        // with this block, so no earlier vertices or layout reach the Resize.
        VertexData empty;
        data.Swap(empty);
    }
    // Floats whatever the mesh prefers: the load's awake moves them to its layouts.
    data.Resize(static_cast<UInt32>(vertexCount), channels, kStreamsLayoutSingle, kChannelsLayoutFloat);
    const int vertices = static_cast<int>(vertexCount);

    if (vertexCount > 0)
    {
        StrideIterator<Vector3f> positions = data.GetChannelIterator<Vector3f>(kVertexChannelPosition);
        compressed.m_Vertices.UnpackFloats(&positions->x, 3, positions.GetStride(), 0, vertices);
    }
    if (hasUV)
    {
        StrideIterator<Vector2f> uv0 = data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0);
        compressed.m_UV.UnpackFloats(&uv0->x, 2, uv0.GetStride(), 0, vertices);
        if (hasUV1)
        {
            StrideIterator<Vector2f> uv1 = data.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1);
            // The start is counted in floats: the second set begins after the two floats per
            // vertex of the first.
            compressed.m_UV.UnpackFloats(&uv1->x, 2, uv1.GetStride(), 2 * vertices, vertices);
        }
    }
    if (compressed.m_BindPoses.m_NumItems > 0)
    {
        // Sixteen floats make a matrix, and a partial one at the end is dropped: 35 stored items
        // give 2 poses. Without packed poses the mesh keeps those it has.
        const size_t poses = compressed.m_BindPoses.GetStoredItemCount() / 16;
        if (poses > kMaxCompressedBindPoses)
            return refuse("too many bind poses");
        dynamic_array<Matrix4x4f>& bindPoses = mesh.GetBindPoses();
        bindPoses.clear();
        bindPoses.resize_initialized(poses, Matrix4x4f::identity);
        if (poses > 0)
            compressed.m_BindPoses.UnpackFloats(bindPoses[0].m_Data, 16, sizeof(Matrix4x4f), 0,
                                                static_cast<int>(poses));
    }
    if (hasNormals)
    {
        std::vector<float> xy;
        std::vector<UInt32> signs;
        UnpackDirections(compressed.m_Normals, compressed.m_NormalSigns, vertexCount, xy, signs);
        StrideIterator<Vector3f> normals = data.GetChannelIterator<Vector3f>(kVertexChannelNormal);
        for (size_t v = 0; v < vertexCount; ++v)
            normals[v] = UnitFromXY(xy[2 * v], xy[2 * v + 1], signs[v]);
    }
    if (hasTangents)
    {
        std::vector<float> xy;
        std::vector<UInt32> signs;
        UnpackDirections(compressed.m_Tangents, compressed.m_TangentSigns, vertexCount, xy, signs);
        StrideIterator<Vector4f> tangents = data.GetChannelIterator<Vector4f>(kVertexChannelTangent);
        for (size_t v = 0; v < vertexCount; ++v)
        {
            const Vector3f t = UnitFromXY(xy[2 * v], xy[2 * v + 1], signs[2 * v]);
            // The second flag of the pair restores w, the tangent's handedness.
            tangents[v] = Vector4f(t.x, t.y, t.z, signs[2 * v + 1] == 1 ? 1.0f : -1.0f);
        }
    }
    if (hasColors)
    {
        std::vector<UInt32> values(vertexCount);
        compressed.m_Colors.UnpackInts(values.data(), vertexCount);
        StrideIterator<UInt32> colors = data.GetChannelIterator<UInt32>(kVertexChannelColor);
        for (size_t v = 0; v < vertexCount; ++v)
            colors[v] = values[v];
    }
    // Without packed weights the skin stays empty, as it was cleared above.
    if (compressed.m_Weights.m_NumItems > 0)
    {
        if (!DecompressSkin(compressed, mesh.GetSkin(), vertexCount))
            return refuse("fewer weights or bones than vertices");
    }
    // Comes after the last check that can refuse.
    mesh.AssignIndexBuffer(indices.data(), indices.size());
    return true;
}
