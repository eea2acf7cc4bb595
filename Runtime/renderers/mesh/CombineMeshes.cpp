/*
 * Joins many mesh instances into one target mesh in two passes. CombineVertices lays the vertices
 * of the valid instances end to end, and CombineIndices then appends their triangles, shifted by
 * the vertices placed before them. The passes share only the instance list, so both must skip the
 * same entries in the same order. CombineMeshes checks the input and runs both;
 * InternalCombineVertices and InternalCombineIndices run them as separate steps, with vertex
 * offsets supplied by the caller. AccumulateVertexNormals stands apart and rebuilds normals from
 * triangles.
 */
#include "Runtime/renderers/mesh/CombineMeshes.h"

#include "Runtime/core/math/Matrix3x3f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/mesh/Mesh.h"

#include <algorithm>
#include <cmath>

namespace
{
// The one test both passes use to skip an instance. A bad submesh index drops the instance's
// vertices too, not just its triangles, which keeps the running index offset in step with where
// the vertices were placed.
bool IsValid(const CombineInstance& instance)
{
    return instance.mesh != nullptr && instance.mesh->GetVertexData().GetDataPtr() != nullptr &&
           instance.subMeshIndex >= 0 && instance.subMeshIndex < instance.mesh->GetSubMeshCount();
}

// x and y scale the coordinates, z and w shift them, so (1, 1, 0, 0) leaves them as they are.
bool IsIdentityTiling(const Vector4f& tiling)
{
    return tiling == Vector4f(1, 1, 0, 0);
}

// Expands along the first row of the upper 3x3 part; translation plays no role. Its sign is what
// counts: a scale of (-1, 1, 1) gives -1, a mirroring.
float Determinant3x3(const Matrix4x4f& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

// The matrix for directions, and whether its results need bringing back to unit length.
struct NormalTransform
{
    Matrix3x3f matrix;
    bool normalize;

    Vector3f Apply(const Vector3f& v) const
    {
        const Vector3f n = matrix.MultiplyVector3(v);
        if (!normalize)
            return n;
        // A zero vector is passed through as it is, since dividing by its length would give NaN.
        const float length = Magnitude(n);
        return length > 0.0f ? n / length : n;
    }
};

// With one scale for all axes, dividing it out leaves unit vectors at unit length, so no root is
// needed per vertex: a scale of 2 is undone by 0.5. With uneven scale the inverse transpose keeps
// normals perpendicular to their surface: under (2, 1, 1) the normal (1, 1, 0) becomes (0.5, 1, 0)
// and is then normalised.
NormalTransform NormalTransformOf(const Matrix4x4f& transform)
{
    float scale = 1.0f;
    const int type = ComputeMatrixScaleType(transform, scale, 1e-5f);
    NormalTransform result{Matrix3x3f(transform), type == kMatrixNonUniformScale};
    if (type == kMatrixNonUniformScale)
        result.matrix.InvertTranspose();
    else
    {
        const float inverse = 1.0f / scale;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                result.matrix.Get(row, column) *= inverse;
    }
    return result;
}
} // namespace

// Counts first and fills afterwards, so the target is sized once. False is returned only for too
// many vertices, before the target has been touched. The target must not be among the instances,
// because it is cleared before their data is read.
bool CombineVertices(const std::vector<CombineInstance>& instances, const char* name, Mesh& target, bool useMatrices)
{
    size_t vertexTotal = 0;
    size_t bindPoseTotal = 0;
    UInt32 channels = 1u << kVertexChannelPosition;
    bool skinned = false;
    for (const CombineInstance& instance : instances)
    {
        if (!IsValid(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        vertexTotal += mesh.GetVertexCount();
        bindPoseTotal += mesh.GetBindPoses().size();
        // The target gets a channel as soon as one valid instance has it; vertices from instances
        // without it are filled with defaults below. Channels outside this mask are not carried
        // over.
        channels |= mesh.GetAvailableChannels() & ((1u << kVertexChannelNormal) | (1u << kVertexChannelColor) |
                                                   (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTangent) |
                                                   (1u << kVertexChannelTexCoord1));
        // A lightmap tiling needs a second UV set to be written to, even when no source mesh has
        // one.
        if (!IsIdentityTiling(instance.lightmapTilingOffset))
            channels |= 1u << kVertexChannelTexCoord1;
        // One mesh with both weights and bind poses makes the whole result skinned.
        skinned = skinned || (!mesh.GetSkin().empty() && !mesh.GetBindPoses().empty());
    }
    // 16-bit indices cannot reach past this: refuse rather than let them wrap.
    if (vertexTotal > kMaxMeshVertexCount)
    {
        ErrorStringObject(FormatString("Cannot combine meshes of %zu vertices into '%s': a mesh holds at most %d vertices",
                                       vertexTotal, name, kMaxMeshVertexCount),
                          target.GetInstanceID());
        return false;
    }

    target.Clear(false);
    // One influence for each output vertex; vertices from meshes without a skin keep this default.
    if (skinned)
        target.GetSkin().resize_initialized(vertexTotal, BoneInfluence());
    target.ResizeVertices(static_cast<UInt32>(vertexTotal), channels);
    target.SetName(name);
    target.SwapColorsIfNeeded();
    dynamic_array<Matrix4x4f>& bindPoses = target.GetBindPoses();
    dynamic_array<UInt32>& boneHashes = target.GetBoneNameHashes();
    if (skinned)
    {
        bindPoses.clear();
        bindPoses.resize_initialized(bindPoseTotal, Matrix4x4f::identity);
        boneHashes.clear();
        boneHashes.resize_initialized(bindPoseTotal, 0);
    }

    // The iterators point into the target's storage, so they are taken only after ResizeVertices
    // has settled size and layout. The optional channels are tested with IsNull before each write.
    VertexData& out = target.GetVertexData();
    const StrideIterator<Vector3f> positions = out.GetChannelIterator<Vector3f>(kVertexChannelPosition);
    const StrideIterator<Vector3f> normals = out.GetChannelIterator<Vector3f>(kVertexChannelNormal);
    const StrideIterator<Vector4f> tangents = out.GetChannelIterator<Vector4f>(kVertexChannelTangent);
    const StrideIterator<Vector2f> uv0 = out.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0);
    const StrideIterator<Vector2f> uv1 = out.GetChannelIterator<Vector2f>(kVertexChannelTexCoord1);
    const StrideIterator<UInt32> colors = out.GetChannelIterator<UInt32>(kVertexChannelColor);

    // Both run on across instances and are not reset: after a mesh of 4 vertices, the next one
    // starts at 4.
    size_t at = 0;
    size_t bindPoseAt = 0;
    bool rootTaken = false;
    for (const CombineInstance& instance : instances)
    {
        // Stands before the validity test on purpose of order: the first instance with a mesh
        // supplies the root bone, even if that instance is then skipped.
        if (!rootTaken && instance.mesh != nullptr)
        {
            target.SetRootBoneNameHash(instance.mesh->GetRootBoneNameHash());
            rootTaken = true;
        }
        if (!IsValid(instance))
            continue;
        const Mesh& mesh = *instance.mesh;
        const VertexData& in = mesh.GetVertexData();
        const UInt32 count = mesh.GetVertexCount();
        const NormalTransform normalTransform = NormalTransformOf(instance.transform);
        const Vector4f& tiling = instance.lightmapTilingOffset;
        // Without a second UV set the first one serves as the lightmap coordinates; -1 means
        // neither exists and zeros are written.
        const int uv1Source = in.HasChannel(kVertexChannelTexCoord1)   ? kVertexChannelTexCoord1
                              : in.HasChannel(kVertexChannelTexCoord0) ? kVertexChannelTexCoord0
                                                                       : -1;
        for (UInt32 v = 0; v < count; ++v, ++at)
        {
            const Vector3f p = in.GetChannelIterator<Vector3f>(kVertexChannelPosition)[v];
            positions[at] = useMatrices ? instance.transform.MultiplyPoint3(p) : p;
            if (!normals.IsNull())
            {
                // The default for meshes without normals. It is written as it stands, not turned
                // by the instance's matrix.
                Vector3f n(0, 1, 0);
                if (in.HasChannel(kVertexChannelNormal))
                {
                    n = in.GetChannelIterator<Vector3f>(kVertexChannelNormal)[v];
                    if (useMatrices)
                        n = normalTransform.Apply(n);
                }
                normals[at] = n;
            }
            if (!tangents.IsNull())
            {
                Vector4f t(1, 0, 0, 1);
                if (in.HasChannel(kVertexChannelTangent))
                {
                    t = in.GetChannelIterator<Vector4f>(kVertexChannelTangent)[v];
                    if (useMatrices)
                    {
                        const Vector3f xyz = normalTransform.Apply(Vector3f(t.x, t.y, t.z));
                        t = Vector4f(xyz.x, xyz.y, xyz.z, t.w);
                    }
                }
                tangents[at] = t;
            }
            if (!uv0.IsNull())
                uv0[at] = in.HasChannel(kVertexChannelTexCoord0) ? in.GetChannelIterator<Vector2f>(kVertexChannelTexCoord0)[v]
                                                                 : Vector2f(0, 0);
            if (!uv1.IsNull())
            {
                Vector2f uv(0, 0);
                if (uv1Source >= 0)
                {
                    uv = in.GetChannelIterator<Vector2f>(uv1Source)[v];
                    // Scale first, then shift: with tiling (0.5, 0.5, 0.25, 0), the corner (1, 1)
                    // lands on (0.75, 0.5).
                    if (!IsIdentityTiling(tiling))
                        uv = Vector2f(uv.x * tiling.x + tiling.z, uv.y * tiling.y + tiling.w);
                }
                uv1[at] = uv;
            }
            // Opaque white where the source has no colours; all four bytes are equal, so the byte
            // order of the channel doesn't matter here.
            if (!colors.IsNull())
                colors[at] = in.HasChannel(kVertexChannelColor) ? in.GetChannelIterator<UInt32>(kVertexChannelColor)[v]
                                                                : 0xFFFFFFFFu;
        }
        if (skinned)
        {
            // The loop above has already moved past this instance, so its first vertex is found by
            // stepping back.
            const size_t first = at - count;
            // A skin list shorter than the vertex count is read only to its end; the remaining
            // vertices keep the default influence.
            for (UInt32 v = 0; v < count && v < mesh.GetSkin().size(); ++v)
            {
                BoneInfluence influence = mesh.GetSkin()[v];
                // Bone indices count within their own mesh, so they move up by the poses already
                // placed: with 20 poses before it, bone 3 becomes 23.
                for (int& bone : influence.boneIndex)
                    bone += static_cast<int>(bindPoseAt);
                target.GetSkin()[first + v] = influence;
            }
            // Hashes match poses by position, which holds only if both lists are equally long;
            // otherwise every pose of this mesh gets hash 0.
            const bool hashesPerPose = mesh.GetBoneNameHashes().size() == mesh.GetBindPoses().size();
            for (size_t b = 0; b < mesh.GetBindPoses().size(); ++b)
            {
                bindPoses[bindPoseAt + b] = mesh.GetBindPoses()[b];
                boneHashes[bindPoseAt + b] = hashesPerPose ? mesh.GetBoneNameHashes()[b] : 0;
            }
            bindPoseAt += mesh.GetBindPoses().size();
        }
    }
    return true;
}

// Returns how many indices were appended. The running offset grows by the mesh's whole vertex
// count, not just what the submesh uses, because CombineVertices copies the whole mesh for each
// instance. A rejected instance leaves it unchanged.
int AppendInstanceTriangles(std::vector<UInt32>& out, const CombineInstance& instance, bool useVertexOffsets,
                            int& runningVertexOffset)
{
    if (instance.mesh == nullptr || instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
        return 0;
    const int base = useVertexOffsets ? instance.vertexOffset : runningVertexOffset;
    runningVertexOffset += static_cast<int>(instance.mesh->GetVertexCount());
    std::vector<int> triangles;
    instance.mesh->GetTrianglesOfSubMesh(triangles, instance.subMeshIndex);
    // A mirroring matrix turns the winding: the list is written back to front.
    if (Determinant3x3(instance.transform) < 0.0f)
        std::reverse(triangles.begin(), triangles.end());
    // Reversing the whole list keeps the groups of three: 0 1 2 3 4 5 becomes 5 4 3 2 1 0, so each
    // triangle is flipped and their order turns round as well. The base is added afterwards.
    for (int index : triangles)
        out.push_back(static_cast<UInt32>(index + base));
    return static_cast<int>(triangles.size());
}

// Merged, all triangles go into one submesh. Otherwise submesh i belongs to instance i, and a
// skipped instance leaves an empty submesh so that later ones keep their numbers.
void CombineIndices(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes,
                    bool useVertexOffsets)
{
    int running = 0;
    std::vector<UInt32> indices;
    if (mergeSubMeshes)
    {
        for (const CombineInstance& instance : instances)
        {
            if (IsValid(instance))
                AppendInstanceTriangles(indices, instance, useVertexOffsets, running);
        }
        target.SetSubMeshCount(1);
        target.SetIndices(indices.data(), static_cast<UInt32>(indices.size()), 0, kPrimitiveTopologyTriangles, 0);
        return;
    }
    // Emptied first: the submeshes the target had keep nothing of theirs.
    target.SetSubMeshCount(0);
    target.SetSubMeshCount(static_cast<UInt32>(instances.size()));
    for (size_t i = 0; i < instances.size(); ++i)
    {
        // The buffer is shared by the loop and emptied here, so no triangles carry over from the
        // previous instance; the running offset, by contrast, must carry over.
        indices.clear();
        if (IsValid(instances[i]))
            AppendInstanceTriangles(indices, instances[i], useVertexOffsets, running);
        // The submeshes are empty triangle lists already; setting each
        // again would move every later one, a million times for a million
        // empty instances.
        if (!indices.empty())
            target.SetIndices(indices.data(), static_cast<UInt32>(indices.size()), static_cast<UInt32>(i),
                              kPrimitiveTopologyTriangles, 0);
    }
}

// Checks everything before changing anything. An unreadable mesh, or the target among its own
// sources, ends the call with the target as it was; null meshes and bad submesh indices only cause
// a warning and are skipped.
void CombineMeshes(const std::vector<CombineInstance>& instances, Mesh& target, bool mergeSubMeshes, bool useMatrices)
{
    if (!target.IsReadable())
    {
        ErrorStringObject(FormatString("Cannot combine into mesh that does not allow access: %s", target.GetName()),
                          target.GetInstanceID());
        return;
    }
    // The first skipped instances are named one by one; a script's array of
    // a million empty instances would otherwise write a million reports.
    constexpr size_t kNamedSkips = 8;
    size_t skipped = 0;
    for (size_t i = 0; i < instances.size(); ++i)
    {
        const CombineInstance& instance = instances[i];
        if (instance.mesh == nullptr)
        {
            // The counter goes on after the naming stops, so the rest can be summed up in one
            // line: 20 skips give 8 named ones and "12 more".
            if (skipped++ < kNamedSkips)
                WarningStringObject(FormatString("Combine mesh instance %zu is null.", i), target.GetInstanceID());
            continue;
        }
        if (instance.subMeshIndex < 0 || instance.subMeshIndex >= instance.mesh->GetSubMeshCount())
        {
            if (skipped++ < kNamedSkips)
                WarningStringObject(FormatString("Submesh index %d is invalid for mesh %s.", instance.subMeshIndex,
                                                 instance.mesh->GetName()),
                                    target.GetInstanceID());
            continue;
        }
        if (!instance.mesh->IsReadable())
        {
            ErrorStringObject(FormatString("Cannot combine mesh that does not allow access: %s", instance.mesh->GetName()),
                              target.GetInstanceID());
            return;
        }
        // CombineVertices clears the target before it reads the sources, so a target used as
        // source would lose its vertices first.
        if (instance.mesh == &target)
        {
            ErrorStringObject(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s",
                                           target.GetName()),
                              target.GetInstanceID());
            return;
        }
    }
    if (skipped > kNamedSkips)
        WarningStringObject(FormatString("%zu more combine mesh instances are null or name an invalid submesh; they "
                                         "are skipped.",
                                         skipped - kNamedSkips),
                            target.GetInstanceID());
    // Held in a string of its own, so the text passed down doesn't depend on the target, which is
    // cleared and then renamed from it.
    const std::string name = target.GetName();
    if (!CombineVertices(instances, name.c_str(), target, useMatrices))
        return;
    // Running offsets are used here, matching the end-to-end layout CombineVertices has just
    // written. Bounds come last, once the new geometry is in place.
    CombineIndices(instances, target, mergeSubMeshes, false);
    target.RecalculateBounds();
    target.RefreshVertexLayout();
}

// Makes a new mesh holding only the vertices, with the matrices applied. If the combine is
// refused, the mesh is destroyed again and null comes back, so the caller gets no half-made
// object.
Mesh* InternalCombineVertices(const std::vector<CombineInstance>& instances, const char* name)
{
    Mesh* mesh = ProduceObject<Mesh>();
    if (mesh != nullptr && !CombineVertices(instances, name, *mesh, true))
    {
        DestroyObjectAndFree(mesh);
        return nullptr;
    }
    return mesh;
}

// Each instance's own vertexOffset is the base for its indices, so it must already name the place
// of that instance's vertices in the target. The flags are set before AwakeAfterLoad so that they
// are in force when it runs.
void InternalCombineIndices(const std::vector<CombineInstance>& instances, Mesh& target)
{
    CombineIndices(instances, target, false, true);
    target.SetIsReadable(false);
    target.SetKeepIndices(true);
    target.AwakeAfterLoad(kDefaultAwakeFromLoad);
}

// The cross product is left unnormalised, so its length, twice the triangle's area, acts as the
// weight: legs of 2 and 2 at a right angle count four times as much as legs of 1 and 1. Indices
// are not checked here and must be below vertexCount.
void AccumulateVertexNormals(StrideIterator<Vector3f> positions, const UInt32* triangles, int vertexCount,
                             int triangleCount, StrideIterator<Vector3f> normals)
{
    for (int v = 0; v < vertexCount; ++v)
        normals[static_cast<size_t>(v)] = Vector3f(0, 0, 0);
    for (int t = 0; t < triangleCount; ++t)
    {
        const UInt32 i0 = triangles[3 * t];
        const UInt32 i1 = triangles[3 * t + 1];
        const UInt32 i2 = triangles[3 * t + 2];
        const Vector3f p0 = positions[i0];
        const Vector3f face = Cross(positions[i1] - p0, positions[i2] - p0);
        normals[i0] = normals[i0] + face;
        normals[i1] = normals[i1] + face;
        normals[i2] = normals[i2] + face;
    }
    for (int v = 0; v < vertexCount; ++v)
    {
        // A vertex no triangle uses, or whose faces cancel out, has a zero sum and keeps it rather
        // than being divided by zero.
        const Vector3f n = normals[static_cast<size_t>(v)];
        const float length = Magnitude(n);
        normals[static_cast<size_t>(v)] = length > 0.0f ? n / length : n;
    }
}
