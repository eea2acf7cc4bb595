// One patch's detail mesh of one render kind: every object of the kind's
// layers, placed with a random jitter inside its sample (the generator seeded
// from the sample's place, so a patch builds the same whenever and in
// whatever order it is built), sized and coloured by a noise field over the
// terrain, turned about the vertical (meshes) or left for the shader to face
// the camera (billboards).

#include "Runtime/terrain/details/DetailDatabase.h"

#include "Runtime/core/math/PerlinNoise.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/QuaternionRotation.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/terrain/data/TerrainData.h"

#include <algorithm>
#include <cmath>

namespace
{
// The turn of a mesh object is given as a half angle, so kPi times a unit random number covers a
// full circle.
constexpr float kPi = 3.14159265358979f;

/// The 8 x 8 ordered dither: Dither(x, y) = 1 + M8[y][x], the Bayer matrix
/// built from M1 = [0] by M2n = [[4 Mn, 4 Mn + 2], [4 Mn + 3, 4 Mn + 1]].
int Dither(int x, int y)
{
    // The coarsest split (the highest bit) is the innermost term of the
    // recursion: each finer bit's quadrant weighs four times more.
    int value = 0;
    // The low bits go in first and are multiplied up by the later rounds, so direct neighbours
    // differ most. Dither(0, 0) is 1, and Dither(1, 0) is 33: quadrant 2, then 2 * 4 = 8, then 8 *
    // 4 = 32, plus 1. The result stays in 1..64.
    for (int bit = 0; bit <= 2; ++bit)
    {
        const int row = (y >> bit) & 1, column = (x >> bit) & 1;
        static const int kQuadrant[2][2] = {{0, 2}, {3, 1}};
        value = value * 4 + kQuadrant[row][column];
    }
    return 1 + value;
}

/// Objects a stored count gives at a density: the dither spreads the
/// fraction across neighbouring samples.
int DitheredCount(int count, float density, int x, int y)
{
    // The added offset runs from 0.5/64 to 63.5/64, so it never reaches one: a whole product keeps
    // its value and a count of 0 gives 0. With count 3 and density 0.5 the product is 1.5; samples
    // whose dither is 33 or more get 2 objects and the others 1.
    return static_cast<int>(float(count) * density + (float(Dither(x % 8, y % 8)) - 0.5f) / 64.0f);
}

/// The prototype of layer position k when it draws objects of the kind;
/// null otherwise, also for a layer whose prototype a shorter list dropped.
const DetailPrototype* LayerOfKind(const DetailPatch& patch, size_t k, const std::vector<DetailPrototype>& prototypes,
                                   DetailRenderKind kind)
{
    // layerIndices holds positions in the prototype list, while k is only the slot within this
    // patch, so the bound is checked before the list is read.
    if (patch.layerIndices[k] >= prototypes.size())
        return nullptr;
    const DetailPrototype& prototype = prototypes[patch.layerIndices[k]];
    // Both the counting and the generating pass divide by the prototype's vertex count, so a
    // prototype without vertices has to be refused here.
    return prototype.renderMode == kind && !prototype.vertices.empty() ? &prototype : nullptr;
}

// Fills the four state words as a chain from one number, wrapping at 32 bits. A word of 0 makes
// the next one 1, so the state is never all zero, a state that a xorshift generator cannot leave.
// Seed 0 gives 0, 1, 1812433254 and so on.
void Seed(XorShift128& random, UInt32 seed)
{
    random.x = seed;
    random.y = random.x * 1812433253u + 1u;
    random.z = random.y * 1812433253u + 1u;
    random.w = random.z * 1812433253u + 1u;
}

// A call moves the generator on by one step, so the number and order of calls made for a sample
// decide where its objects land.
float NextUnit(XorShift128& random)
{
    return XorShift128::ToUnit(random.Next());
}

/// The billboard corners a vertex carries in its tangent's x and y.
Vector4f BillboardCorner(int vertex, float halfWidth, float height)
{
    // The corners follow the order in which BuildQuad lays out its vertices: left foot, left top,
    // right top, right foot. The two lists have to change together, or texture and shade land on
    // the wrong corner. With half width 0.5 and height 2, vertex 2 gives (0.5, 2).
    static const float kCorners[4][2] = {{-1.0f, 0.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    const float* corner = kCorners[vertex % 4];
    return Vector4f(corner[0] * halfWidth, corner[1] * height, 0.0f, 0.0f);
}

/// The generated arrays, at most the counted sizes.
struct PatchMeshArrays
{
    explicit PatchMeshArrays(size_t vertexCapacity, size_t indexCapacity, bool billboards)
        : positions(kMemTempAlloc), normals(kMemTempAlloc), colours(kMemTempAlloc), uv0(kMemTempAlloc),
          uv1(kMemTempAlloc), tangents(kMemTempAlloc), indices(kMemTempAlloc)
    {
        // Room is taken once for the counted totals, so growing the arrays object by object in
        // GenerateMesh stays within it.
        positions.reserve(vertexCapacity);
        normals.reserve(vertexCapacity);
        colours.reserve(vertexCapacity);
        uv0.reserve(vertexCapacity);
        uv1.reserve(vertexCapacity);
        if (billboards)
            tangents.reserve(vertexCapacity);
        indices.reserve(indexCapacity);
    }
    dynamic_array<Vector3f> positions;
    dynamic_array<Vector3f> normals;
    dynamic_array<ColorRGBA32> colours;
    dynamic_array<Vector2f> uv0;
    dynamic_array<Vector2f> uv1;
    dynamic_array<Vector4f> tangents;
    // Indices are 16 bits wide, so kMaxPatchMeshVertices has to keep vertex numbers within 65535.
    dynamic_array<UInt16> indices;
};
} // namespace

// Multiplies two colours channel by channel in integers. Adding 1 to the object's channel before
// the shift makes 255 leave the vertex colour unchanged, while 0 still gives 0: 160 with 128 is
// 160 * 129 = 20640, shifted by 8 to 80. Reading starts at colours[0], writing at out[first].
void DetailDatabase::ModulateColors(const ColorRGBA32* colours, ColorRGBA32* out, ColorRGBA32 objectColour, int first,
                                    int count)
{
    for (int j = 0; j < count; ++j)
    {
        const ColorRGBA32& c = colours[j];
        out[first + j] = ColorRGBA32(UInt8((c.r * (objectColour.r + 1)) >> 8), UInt8((c.g * (objectColour.g + 1)) >> 8),
                                     UInt8((c.b * (objectColour.b + 1)) >> 8), UInt8((c.a * (objectColour.a + 1)) >> 8));
    }
}

// Gives the upper limits by which GenerateMesh sizes its arrays and stops, so both passes must use
// the same kind, density and dither. Layers are served in slot order: an early one can use up the
// vertex cap and leave nothing for those after it.
void DetailDatabase::ComputeVertexAndTriangleCount(const DetailPatch& patch, DetailRenderKind kind, float density,
                                                   int& vertexCount, int& indexCount) const
{
    vertexCount = indexCount = 0;
    const int s = m_PatchSamples;
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const DetailPrototype* layer = LayerOfKind(patch, k, m_DetailPrototypes, kind);
        if (layer == nullptr)
            continue;
        const DetailPrototype& prototype = *layer;
        // numberOfObjects holds one block of s * s counts per layer slot, with x running fastest.
        // For s = 16, slot 1, x = 3 and y = 2 the count lies at 256 + 35 = 291.
        const UInt8* counts = &patch.numberOfObjects[k * size_t(s) * size_t(s)];
        unsigned objects = 0;
        for (int y = 0; y < s; ++y)
            for (int x = 0; x < s; ++x)
                objects += unsigned(std::max(0, DitheredCount(counts[y * s + x], density, x, y)));
        const unsigned prototypeVertices = unsigned(prototype.vertices.size());
        // The division rounds down so that only whole objects are counted: with room for 10
        // vertices and 4 per object, 2 objects fit.
        objects = std::min(objects, unsigned(kMaxPatchMeshVertices - vertexCount) / prototypeVertices);
        vertexCount += int(objects * prototypeVertices);
        indexCount += int(objects * unsigned(prototype.triangles.size()));
    }
}

int DetailDatabase::CountPatchVertices(int patchX, int patchY, DetailRenderKind kind, float density) const
{
    if (patchX < 0 || patchY < 0 || patchX >= m_PatchCount || patchY >= m_PatchCount)
        return 0;
    // The comparison is false for NaN, which becomes 0 just as a negative density does. At 0 the
    // dither's offset alone stays below one, so no object is counted.
    density = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
    int vertexCount = 0, indexCount = 0;
    ComputeVertexAndTriangleCount(m_Patches[size_t(patchX + patchY * m_PatchCount)], kind, density, vertexCount,
                                  indexCount);
    // Vertices without triangles count as none, in step with BuildMesh, which makes no mesh in
    // that case.
    return indexCount == 0 ? 0 : vertexCount;
}

// Counts before it creates anything, so an empty patch costs no mesh object. Null means a patch
// outside the grid, nothing to draw or a failed creation. The unnamed int has no effect, and the
// mesh goes to the caller with no pointer kept here.
Mesh* DetailDatabase::BuildMesh(int patchX, int patchY, const Vector3f& terrainSize, int, DetailRenderKind kind,
                                float density)
{
    if (patchX < 0 || patchY < 0 || patchX >= m_PatchCount || patchY >= m_PatchCount)
        return nullptr;
    // Clamped here too: a NaN or huge density would reach the dither's
    // conversion to int. NaN places nothing.
    density = density > 0.0f ? std::min(density, 1.0f) : 0.0f;
    int vertexCount = 0, indexCount = 0;
    ComputeVertexAndTriangleCount(m_Patches[size_t(patchX + patchY * m_PatchCount)], kind, density, vertexCount,
                                  indexCount);
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    Mesh* mesh = ProduceObject<Mesh>();
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kHideAndDontSave);
    GenerateMesh(*mesh, patchX, patchY, terrainSize, kind, density, vertexCount, indexCount);
    return mesh;
}

// Gathers the whole patch in temporary arrays and hands them to the mesh at the end. vertexCount
// and indexCount must be what ComputeVertexAndTriangleCount gave for the same patch, kind and
// density, as they are the limits at which objects stop being emitted.
void DetailDatabase::GenerateMesh(Mesh& mesh, int patchX, int patchY, const Vector3f& terrainSize,
                                  DetailRenderKind kind, float density, int vertexCount, int indexCount)
{
    const bool billboards = kind == kBillboardGrass;
    PatchMeshArrays out(size_t(vertexCount), size_t(indexCount), billboards);
    const DetailPatch& patch = m_Patches[size_t(patchX + patchY * m_PatchCount)];
    const Heightmap& heightmap = m_Owner->GetHeightmap();
    // p is patches per side, s samples per patch side and r samples across the whole terrain side.
    const int p = m_PatchCount, s = m_PatchSamples, r = p * s;
    float largestHalfWidth = 0.0f, largestHeight = 0.0f;
    // Kept outside the loops so that the corner normals carry over from one object to the next
    // while both fall in the same heightmap cell.
    Heightmap::CornerNormals corners;
    for (size_t k = 0; k < patch.layerIndices.size(); ++k)
    {
        const DetailPrototype* layer = LayerOfKind(patch, k, m_DetailPrototypes, kind);
        if (layer == nullptr)
            continue;
        const DetailPrototype& prototype = *layer;
        const int prototypeVertices = int(prototype.vertices.size());
        const int prototypeIndices = int(prototype.triangles.size());
        const UInt8* counts = &patch.numberOfObjects[k * size_t(s) * size_t(s)];
        for (int y = 0; y < s; ++y)
        {
            for (int x = 0; x < s; ++x)
            {
                const int stored = counts[y * s + x];
                if (stored == 0)
                    continue;
                // Once the cap is reached room is 0, the dithered count of 0 is 0 as well, and the
                // sample is skipped.
                const int room = (kMaxPatchMeshVertices - int(out.positions.size())) / prototypeVertices;
                const int objects = DitheredCount(std::min(stored, room), density, x, y);
                if (objects < 1)
                    continue;
                // Reseeding per layer slot and sample keeps a sample's layout independent of how
                // many objects came before it. For p = 4, s = 16, patch (1, 2), slot 1, y = 2 and
                // x = 3 the seed is 6 * 1013 + 291 = 6369. Changing any term moves the details of
                // existing terrains.
                Seed(m_Random, UInt32((p * patchX + patchY) * 1013 + ((int(k) * s + y) * s + x)));
                // The sample's corner as a fraction of the terrain: with p = 4, s = 16, patchX = 1
                // and x = 8 it is 0.25 + 8/64 = 0.375.
                const float cu = float(patchX) / float(p) + float(x) / float(r);
                const float cv = float(patchY) / float(p) + float(y) / float(r);
                for (int object = 0; object < objects; ++object)
                {
                    // The draw order is part of the layout: first the x jitter, then the z jitter,
                    // and for meshes a third number for the turn. A draw added in between would
                    // move the sample's objects.
                    const float ra = NextUnit(m_Random);
                    const float rb = NextUnit(m_Random);
                    const float u = cu + ra / float(r), v = cv + rb / float(r);
                    // The count pass limits each layer's total and this one each sample:
                    // an object that would pass the counted totals is not emitted.
                    if (int(out.positions.size()) + prototypeVertices > vertexCount ||
                        int(out.indices.size()) + prototypeIndices > indexCount)
                        break;
                    const Vector3f position(terrainSize.x * u, heightmap.GetInterpolatedHeight(u, v),
                                            terrainSize.z * v);
                    // The noise is read at the placed position, so objects near each other get
                    // similar values. One f drives both colour and size: 1 gives the healthy
                    // colour at the largest size, 0 the dry colour at the smallest.
                    const float f = PerlinNoise2DNormalized(prototype.noiseSpread * position.x,
                                                            prototype.noiseSpread * position.z);
                    const ColorRGBA32 colour = (prototype.healthyColor * f + prototype.dryColor * (1.0f - f)).ToColorRGBA32();
                    // The object's vertices written in place: the arrays hold the counted sizes.
                    const int first = int(out.positions.size());
                    const size_t end = size_t(first + prototypeVertices);
                    out.positions.resize_uninitialized(end);
                    out.normals.resize_uninitialized(end);
                    out.colours.resize_uninitialized(end);
                    out.uv0.resize_uninitialized(end);
                    out.uv1.resize_uninitialized(end);
                    // The write pointers are taken only after the arrays have been resized, since
                    // growing an array may move its storage.
                    Vector3f* positions = out.positions.data() + first;
                    Vector3f* normals = out.normals.data() + first;
                    Vector2f* uv0 = out.uv0.data() + first;
                    Vector2f* uv1 = out.uv1.data() + first;
                    // Vertex colours are used only when there is one for each vertex; otherwise
                    // the object gets its noise colour flat.
                    if (prototype.colors.size() >= size_t(prototypeVertices))
                        ModulateColors(prototype.colors.data(), out.colours.data(), colour, first, prototypeVertices);
                    else
                        std::fill(out.colours.begin() + first, out.colours.end(), colour);
                    for (int j = 0; j < prototypeVertices; ++j)
                    {
                        // Every vertex of the object shares the same second coordinate, the
                        // object's own place on the terrain.
                        uv1[j] = Vector2f(u, v);
                        uv0[j] = size_t(j) < prototype.uvs.size() ? prototype.uvs[size_t(j)] : Vector2f(0, 0);
                    }
                    if (billboards)
                    {
                        const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * f;
                        // Half of the width between minimum and maximum: for widths 1 to 2 and f =
                        // 0.5 it is 0.5 + 0.25 = 0.75, half of 1.5.
                        const float halfWidth =
                            0.5f * prototype.minWidth + 0.5f * (prototype.maxWidth - prototype.minWidth) * f;
                        largestHalfWidth = std::max(largestHalfWidth, halfWidth);
                        largestHeight = std::max(largestHeight, height);
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v, corners);
                        out.tangents.resize_uninitialized(end);
                        Vector4f* tangents = out.tangents.data() + first;
                        for (int j = 0; j < prototypeVertices; ++j)
                        {
                            // All vertices of a billboard sit on its foot point, and the corner
                            // offsets travel in the tangents. The positions alone therefore span
                            // no area, which is why the bounds are widened at the end.
                            positions[j] = position;
                            normals[j] = normal;
                            tangents[j] = BillboardCorner(j, halfWidth, height);
                        }
                    }
                    else
                    {
                        const float rc = NextUnit(m_Random);
                        // A quaternion holds half the angle, so rc = 0.25 gives sin and cos of 45
                        // degrees and turns the object by 90.
                        const Quaternionf yaw(0.0f, std::sin(kPi * rc), 0.0f, std::cos(kPi * rc));
                        const float width = prototype.minWidth * (1.0f - f) + prototype.maxWidth * f;
                        const float height = prototype.minHeight * (1.0f - f) + prototype.maxHeight * f;
                        Matrix4x4f placed;
                        // Scale applies first, then the turn, then the move. The width serves both
                        // x and z, so the turn does not change the object's proportions.
                        placed.SetTRS(position, yaw, Vector3f(width, height, width));
                        // Only the waving meshes take the ground's normal.
                        const Vector3f ground = kind == kWavingGrassMesh ? heightmap.GetInterpolatedNormal(u, v, corners)
                                                                         : Vector3f(0.0f, 1.0f, 0.0f);
                        for (int j = 0; j < prototypeVertices; ++j)
                        {
                            positions[j] = placed.MultiplyPoint3(prototype.vertices[size_t(j)]);
                            if (kind == kWavingGrassMesh)
                                normals[j] = ground;
                            else if (size_t(j) < prototype.normals.size())
                                normals[j] = RotateVectorByQuatInline(yaw, prototype.normals[size_t(j)]);
                            else
                                normals[j] = Vector3f(0.0f, 1.0f, 0.0f); // a textured quad has none
                        }
                    }
                    const size_t firstIndex = out.indices.size();
                    out.indices.resize_uninitialized(firstIndex + size_t(prototypeIndices));
                    UInt16* indices = out.indices.data() + firstIndex;
                    // Prototype indices start at 0 for each object and are shifted by its first
                    // vertex: for the third quad, first is 8 and 0 1 2 2 3 0 becomes 8 9 10 10 11
                    // 8.
                    for (int i = 0; i < prototypeIndices; ++i)
                        indices[i] = UInt16(prototype.triangles[size_t(i)] + first);
                }
            }
        }
    }

    // The emitted count is used rather than vertexCount, which is only an upper limit.
    const UInt32 count = UInt32(out.positions.size());
    mesh.Clear(true);
    // The mask has to name exactly the arrays filled below, with tangents for billboards only.
    const UInt32 channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
                            (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1) |
                            (billboards ? 1u << kShaderChannelTangent : 0u);
    mesh.ResizeVertices(count, channels);
    mesh.SetVertices(out.positions.data(), count);
    mesh.SetNormals(out.normals.data(), count);
    // The cast relies on ColorRGBA32 being four bytes laid out as one 32-bit word.
    mesh.SetColors32(reinterpret_cast<const UInt32*>(out.colours.data()), count);
    mesh.SetUV(0, out.uv0.data(), count);
    mesh.SetUV(1, out.uv1.data(), count);
    if (billboards)
        mesh.SetTangents(out.tangents.data(), count);
    mesh.SetIndices(out.indices.data(), UInt32(out.indices.size()), 0, kPrimitiveTriangles, kSetIndices16Bit);
    mesh.SetChannelsDirty(channels, true);
    mesh.RecalculateBounds();
    if (billboards)
    {
        // The shader opens each quad towards the camera: room for the largest one.
        AABB bounds = mesh.GetBounds();
        // With a largest half width of 1 and height of 2, x and z gain 2 on either side. The y
        // extent and the centre both gain 1, so the bottom stays where it was and the top rises by
        // 2.
        const float reach = std::max(largestHalfWidth, largestHeight);
        Vector3f centre = bounds.GetCenter(), extent = bounds.GetExtent();
        extent.x += reach;
        extent.z += reach;
        extent.y += largestHeight * 0.5f;
        centre.y += largestHeight * 0.5f;
        // Has to come after RecalculateBounds, which works from the foot points.
        mesh.SetBounds(AABB(centre, extent));
    }
}
