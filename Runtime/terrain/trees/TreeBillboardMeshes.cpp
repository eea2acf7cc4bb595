// The billboard meshes of the far trees: four vertices at each tree's root
// that the billboard shader opens towards the camera, cached per cell and
// ordered back to front for the camera's region around the cell.

#include "Runtime/terrain/trees/TreeCameraRenderer.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/trees/TreeImposter.h"
#include "Runtime/terrain/trees/TreeStore.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kBillboardMeshHideFlags = 4;
constexpr UInt32 kBillboardChannels = (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                      (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTexCoord1);

/// Not saved with the scene.
Mesh* NewBillboardMesh()
{
    Mesh* mesh = ProduceObject<Mesh>();
    // A failed allocation is passed on as null, and both callers test for it before they use the
    // mesh.
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kBillboardMeshHideFlags);
    return mesh;
}

UInt8 ToByte(float value)
{
    // Clamping first keeps the cast within a byte, and the added 0.5 rounds to the nearest value:
    // 0.5 becomes 127.5 + 0.5 = 128.
    return UInt8(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Each quad becomes the triangles (0, 1, 2) and (2, 1, 3) over its four consecutive vertices. With
// an order, slot k draws quad order[k], so the drawing order can change while the vertices stay as
// they are: an order that starts with 2 draws vertices 8 to 11 first. Without one the quads follow
// the vertices.
void SetQuadIndices(Mesh& mesh, size_t quads, const std::vector<int>* order, std::vector<UInt16>& indices)
{
    indices.resize(quads * 6);
    for (size_t k = 0; k < quads; ++k)
    {
        const UInt16 base = UInt16(4 * (order != nullptr ? size_t((*order)[k]) : k));
        const UInt16 quad[6] = {base, UInt16(base + 1), UInt16(base + 2), UInt16(base + 2), UInt16(base + 1),
                                UInt16(base + 3)};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(6 * k));
    }
    // The flags ask for the mesh's own bounds, so those have to be set before this call, as
    // BuildBillboardMesh does.
    mesh.SetIndices(indices.data(), UInt32(indices.size()), 0, kPrimitiveTriangles,
                    kSetIndices16Bit | kSetIndicesUseMeshBounds);
}
} // namespace

// Quad k belongs to trees[k], and SetQuadIndices relies on that match. All four vertices of a quad
// hold the same world position; what tells the corners apart is in the two UV sets. Corners run
// bottom left, bottom right, top left, top right.
void TreeCameraRenderer::BuildBillboardMesh(Mesh& mesh, const std::vector<int>& trees, bool withIndices)
{
    mesh.ResizeVertices(UInt32(4 * trees.size()), kBillboardChannels);
    const std::vector<TreeInstance>& instances = m_Store->GetInstances();
    const std::vector<Vector4f>& areas = m_Imposter->GetAreas();
    // The scratch arrays keep their capacity from frame to frame.
    std::vector<Vector3f>& positions = m_Scratch.positions;
    std::vector<UInt32>& colors = m_Scratch.colors;
    std::vector<Vector2f>& first = m_Scratch.first;
    std::vector<Vector2f>& second = m_Scratch.second;
    // The zero fill matters: a tree skipped in the loop below keeps four identical vertices with
    // zero offsets, so its quad has no area, yet later trees still sit at 4 * k.
    positions.assign(4 * trees.size(), Vector3f(0.0f, 0.0f, 0.0f));
    colors.assign(4 * trees.size(), 0u);
    first.assign(4 * trees.size(), Vector2f(0.0f, 0.0f));
    second.assign(4 * trees.size(), Vector2f(0.0f, 0.0f));
    MinMaxAABB bounds;
    for (size_t k = 0; k < trees.size(); ++k)
    {
        const TreeInstance& tree = instances[size_t(trees[k])];
        const auto& prepared = m_Store->GetPreparedPrototypes();
        if (tree.index < 0 || size_t(tree.index) >= prepared.size() || prepared[size_t(tree.index)] == nullptr)
            continue;
        const PreparedTreePrototype& prototype = *prepared[size_t(tree.index)];
        // A prototype without an imposter area falls back to the whole texture, offset 0 and size
        // 1.
        const Vector4f area = size_t(tree.index) < areas.size() ? areas[size_t(tree.index)] : Vector4f(0, 0, 1, 1);
        const Vector3f w = m_Placement.WorldPosition(tree);
        // The billboard's vertical span uses the larger of height and width, while halfWidth uses
        // the width alone. With height 10, width 6, centre y 5 and scales of 1, s is 10, v is 5,
        // halfWidth is 3 and the vertical offsets run from 0 to 10.
        const float s = std::max(prototype.height, prototype.width);
        const float ws = tree.widthScale, hs = tree.heightScale, cy = prototype.bounds.GetCenter().y;
        ColorRGBA32 tint;
        // The tree's colour and its lightmap colour are multiplied as fractions: 128 and 128 give
        // about 0.252, which is stored as 64.
        tint.r = ToByte(float(tree.color.r) / 255.0f * float(tree.lightmapColor.r) / 255.0f);
        tint.g = ToByte(float(tree.color.g) / 255.0f * float(tree.lightmapColor.g) / 255.0f);
        tint.b = ToByte(float(tree.color.b) / 255.0f * float(tree.lightmapColor.b) / 255.0f);
        tint.a = ToByte(float(tree.color.a) / 255.0f * float(tree.lightmapColor.a) / 255.0f);
        const float u[4] = {area.x, area.x + area.z, area.x, area.x + area.z};
        const float v = 0.5f * ws * s;
        const float halfWidth = 0.5f * prototype.width * ws;
        for (int corner = 0; corner < 4; ++corner)
        {
            const size_t at = 4 * k + size_t(corner);
            positions[at] = w;
            colors[at] = tint.AsUInt32();
            first[at] = Vector2f(u[corner], corner < 2 ? -v : v);
            second[at] = Vector2f(corner % 2 == 0 ? -halfWidth : halfWidth,
                                  hs * (corner < 2 ? cy - 0.5f * s : cy + 0.5f * s));
        }
        // The vertices alone would give a box around the roots only, so the bounds are grown by
        // each tree's real size. Half the width serves for both x and z, because the quad turns
        // with the camera.
        const Vector3f centre(w.x, w.y + hs * cy, w.z);
        const Vector3f extent(halfWidth, 0.5f * prototype.height * hs, halfWidth);
        bounds.Encapsulate(centre - extent);
        bounds.Encapsulate(centre + extent);
    }
    mesh.SetVertices(positions.data(), UInt32(positions.size()));
    mesh.SetColors32(colors.data(), UInt32(colors.size()));
    mesh.SetUV(0, first.data(), UInt32(first.size()));
    mesh.SetUV(1, second.data(), UInt32(second.size()));
    // An empty list, or one whose trees were all skipped, leaves the bounds invalid; the mesh then
    // gets a zero box.
    mesh.SetBounds(bounds.IsValid() ? bounds.ToAABB() : AABB::zero);
    mesh.SetChannelsDirty(kBillboardChannels, false);
    if (withIndices)
        SetQuadIndices(mesh, trees.size(), nullptr, m_Scratch.indices);
}

// A meshState of 0 means no mesh yet, 1 means claimed for this frame, and -1 means drawn last
// frame and not claimed so far. A cell at -1 keeps its mesh and only returns to 1, which stops
// Render from destroying it.
void TreeCameraRenderer::EnsureCellMesh(TreeCell& cell)
{
    if (cell.meshState == 0)
    {
        cell.billboardMesh.Reset(NewBillboardMesh());
        if (!cell.billboardMesh)
            return;
        cell.billboardMesh->SetName("tree billboard");
        BuildBillboardMesh(*cell.billboardMesh.Get(), cell.trees, false);
        // The new mesh has no indices yet. No region equals -1, so CullCell is bound to sort the
        // cell and fill them.
        cell.sortedFor = -1;
    }
    cell.meshState = 1;
    m_BillboardCells.push_back(&cell);
}

void TreeCameraRenderer::SortCellBillboards(TreeCell& cell, int region)
{
    // Indexed by region, three columns for x and three rows for z, with the row of +z first.
    // Region 5 is (1, 0, 0), a camera on the +x side.
    static const Vector3f kTowardsCamera[9] = {{-1, 0, 1}, {0, 0, 1}, {1, 0, 1},   {-1, 0, 0}, {0, 0, 0},
                                               {1, 0, 0},  {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
    std::vector<int>& order = m_Scratch.order;
    order.resize(cell.trees.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Region 4 has no direction towards the camera, so the trees stay in list order.
    if (region != 4)
    {
        const Vector3f direction = kTowardsCamera[region];
        const std::vector<TreeInstance>& instances = m_Store->GetInstances();
        // A smaller dot product means farther from the camera, and ascending order draws that tree
        // first. In region 5, a tree at x 0.2 comes before one at x 0.8.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return Dot(direction, instances[size_t(cell.trees[size_t(a)])].position) <
                   Dot(direction, instances[size_t(cell.trees[size_t(b)])].position);
        });
    }
    SetQuadIndices(*cell.billboardMesh.Get(), order.size(), &order, m_Scratch.indices);
}

void TreeCameraRenderer::SetBillboardValues(Camera& camera)
{
    // The first three columns of this matrix are the camera's right, up and front axes in world
    // space. DrawBillboards updates the imposter before calling here, so the axes are read after
    // that update.
    const Matrix4x4f& m = m_Imposter->GetCameraToWorld();
    float first = 0.0f, second = 0.1f;
    m_Imposter->PitchFactors(first, second);
    const Vector3f position = camera.GetPosition();
    const struct
    {
        const char* name;
        float values[4];
    } values[] = {
        {"_TreeBillboardCameraRight", {m.Get(0, 0), m.Get(1, 0), m.Get(2, 0), 0.0f}},
        {"_TreeBillboardCameraUp", {m.Get(0, 1), m.Get(1, 1), m.Get(2, 1), second}},
        {"_TreeBillboardCameraFront", {m.Get(0, 2), m.Get(1, 2), m.Get(2, 2), 0.0f}},
        {"_TreeBillboardCameraPos", {position.x, position.y, position.z, first}},
        {"_TreeBillboardDistances", {m_SqrTreeDistance, 0.0f, 0.0f, 0.0f}},
    };
    // The block is refilled on each call and shared by all billboard meshes of the frame, so it
    // must be complete before the first DrawBillboardMesh.
    m_BillboardProperties.Clear();
    for (const auto& value : values)
        m_BillboardProperties.AddFloats(Tintora::GetPropertyID(value.name), 1, 4, value.values);
}

void TreeCameraRenderer::DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera)
{
    // The matrix is the identity because the vertices already hold world positions.
    MeshIntermediateRenderer* renderer = DrawMeshIntermediate(Matrix4x4f::identity, &mesh, m_BillboardMaterial.Get(), layer,
                                                              true, true, 0, &camera.GetIntermediateRenderers());
    if (renderer != nullptr)
        renderer->SetPropertyBlock(m_BillboardProperties);
}

void TreeCameraRenderer::DrawBillboards(Camera& camera, int layer)
{
    if (m_Imposter->Update(camera) && m_BillboardMaterial)
    {
        const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
        if (m_BillboardMaterial->HasProperty(mainTex))
            m_BillboardMaterial->SetTexture(mainTex, m_Imposter->GetTexture());
    }
    SetBillboardValues(camera);
    // CullCell listed these cells with the farther side first. They go before the frame's own
    // mesh, whose trees come from cells that reach into the near range.
    for (TreeCell* cell : m_BillboardCells)
        if (cell->billboardMesh)
            DrawBillboardMesh(*cell->billboardMesh.Get(), layer, camera);
    if (m_FrameBillboards.empty())
        return;
    if (!m_FrameBillboardMesh)
    {
        m_FrameBillboardMesh.Reset(NewBillboardMesh());
        if (!m_FrameBillboardMesh)
            return;
        // This mesh is refilled on each frame that has such billboards, unlike the cached cell
        // meshes.
        m_FrameBillboardMesh->MarkDynamic();
    }
    // Render has already sorted the list far to near, so plain list order is the right index order
    // here.
    BuildBillboardMesh(*m_FrameBillboardMesh.Get(), m_FrameBillboards, true);
    DrawBillboardMesh(*m_FrameBillboardMesh.Get(), layer, camera);
}
