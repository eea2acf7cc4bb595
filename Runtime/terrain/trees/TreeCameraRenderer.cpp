/*
 * Sorts a terrain's trees by distance for a camera and prepares what each class needs to be drawn.
 * Render turns the distances into squared limits, lets CullCell fill the lists of near trees,
 * single billboards and billboard cells, then queues the billboards and updates the near trees'
 * renderers. CollectMeshTreeRenderers hands those renderers out and so belongs after Render.
 * Renderers, their nodes, boxes and shader flags lie in parallel arrays, and m_TreeRenderers maps
 * a tree's index in the store to its range there. A change to the store's trees therefore needs
 * InsertNewTree or RebuildTrees before the next Render.
 */
#include "Runtime/terrain/trees/TreeCameraRenderer.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/core/geometry/FrustumGeometry.h"
#include "Runtime/core/geometry/Intersection.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/TransformType.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/wind/WindZone.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/terrain/data/TerrainData.h"
#include "Runtime/terrain/trees/NearTreeValues.h"
#include "Runtime/terrain/trees/TreeImposter.h"
#include "Runtime/terrain/trees/TreeMeshIntermediateRenderer.h"
#include "Runtime/terrain/trees/TreeStore.h"
#include "Runtime/textures/base/TextureServices.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
/// Hidden and never saved.
constexpr int kBillboardMaterialHideFlags = 13;
/// A near tree's block: its colour (4), cutoff (1) and wind (4).
constexpr size_t kNearValueCount = 9;
/// With a shader that reads them, also its bend (16), scale (4), squash plane (4) and squash (1).
constexpr size_t kFullValueCount = kNearValueCount + 25;

// Decides in the constructor whether the renderer becomes active at all.
bool AnyPrototypeHasMaterial(const TreeStore& store)
{
    for (const auto& prepared : store.GetPreparedPrototypes())
        if (prepared != nullptr && !prepared->materials.empty())
            return true;
    return false;
}

Shader* FindTerrainShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? mapper->FindShader(name) : nullptr;
}

// Height is left out, so a camera high above a tree counts as close to it: an offset of (3, 100,
// 4) gives 25. The result stays squared and must be compared with squared limits.
float SqrHorizontalDistance(const Vector3f& a, const Vector3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

/// Whether a tree material's shader reads the values the fast path folds into the matrix.
bool ReadsTreeValues(Material* material)
{
    // A missing material counts as not reading the values, so its renderer gets the folded matrix
    // and the short block.
    if (material == nullptr)
        return false;
    static const char* const kNames[4] = {"_TerrainEngineBendTree", "_Scale", "_SquashPlaneNormal",
                                          "_SquashAmount"};
    // One of the four properties is enough; the renderer then gets the whole set.
    for (const char* name : kNames)
        if (material->HasProperty(Tintora::GetPropertyID(name)))
            return true;
    return false;
}

// Null stands for both an index out of range and a prototype that was not prepared. The store
// keeps ownership of the result.
const PreparedTreePrototype* PreparedOf(const TreeStore& store, int index)
{
    const auto& prepared = store.GetPreparedPrototypes();
    return index >= 0 && size_t(index) < prepared.size() ? prepared[size_t(index)].get() : nullptr;
}
} // namespace

TreeCameraRenderer::TreeCameraRenderer(TreeStore& store, const Vector3f& terrainPosition, int lightmapIndex)
    : m_RendererMemory(kMemTerrain)
{
    // Returning before m_Store is set is what makes IsActive false; the other members keep their
    // defaults.
    if (!AnyPrototypeHasMaterial(store))
        return;
    m_Store = &store;
    TerrainData* owner = store.GetOwner();
    m_Placement.origin = terrainPosition;
    // Without an owner the size is 1 on each axis.
    m_Placement.size = owner != nullptr ? owner->GetHeightmap().GetSize() : Vector3f(1.0f, 1.0f, 1.0f);
    m_LightmapIndex = lightmapIndex;
    m_Imposter = std::make_unique<TreeImposter>(store);
    Shader* shader = FindTerrainShader("Hidden/TerrainEngine/BillboardTree");
    if (shader == nullptr)
    {
        ErrorString("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse "
                    "shader in Graphics settings.");
        // The fallback shader may lack _MainTex, which is why the property is tested before the
        // imposter's texture is set.
        shader = FindTerrainShader("Diffuse");
    }
    m_BillboardMaterial.Reset(Material::CreateMaterial(shader, kBillboardMaterialHideFlags));
    const ShaderPropertyID mainTex = Tintora::GetPropertyID("_MainTex");
    if (m_BillboardMaterial && m_BillboardMaterial->HasProperty(mainTex))
        m_BillboardMaterial->SetTexture(mainTex, m_Imposter->GetTexture());
    m_Root = TreeCell::Build(store, m_Placement);
    // The order counts: each call appends one entry to m_TreeRenderers, and that entry's position
    // has to equal the tree's index in the store.
    for (size_t i = 0; i < store.GetInstances().size(); ++i)
        CreateTreeRenderers(int(i));
}

TreeCameraRenderer::~TreeCameraRenderer()
{
    m_Root.reset();
    m_FrameBillboardMesh.Free();
    m_BillboardMaterial.Free();
    // The renderers are held as raw pointers, so destroying the members would not release them. It
    // is done here while the arena still holds their storage.
    DestroyTreeRenderers();
    m_Imposter.reset();
}

void TreeCameraRenderer::CreateTreeRenderers(int instance)
{
    // The entry is added before anything can fail. A tree without a mesh thus keeps the default
    // first of -1, and the trees after it keep matching indices.
    m_TreeRenderers.push_back(TreeRenderers());
    const TreeInstance& tree = m_Store->GetInstances()[size_t(instance)];
    const PreparedTreePrototype* prototype = PreparedOf(*m_Store, tree.index);
    Mesh* mesh = prototype != nullptr ? static_cast<Mesh*>(prototype->mesh) : nullptr;
    if (mesh == nullptr)
        return;
    Matrix4x4f matrix;
    // The matrix only moves the tree to its root; its width and height scale go into the local box
    // instead.
    matrix.SetTranslate(m_Placement.WorldPosition(tree));
    // With centre y 5, half height 5 and a height scale of 2, the box gets centre 10 and half
    // height 10. It reaches from 0 to 20, where the unscaled one reached from 0 to 10.
    const Vector3f& c = prototype->bounds.GetCenter();
    const Vector3f& e = prototype->bounds.GetExtent();
    // Scaled up from its bottom, which stays where it was.
    const AABB localBounds(Vector3f(c.x, c.y + e.y * (tree.heightScale - 1.0f), c.z),
                           Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z));
    // Submesh j is drawn with material j, and a surplus on either side is dropped: three submeshes
    // with two materials give two renderers.
    const int count = std::min(mesh->GetSubMeshCount(), int(prototype->materials.size()));
    // The parallel arrays grow together, so the size of one is the first index in each. The count
    // may be 0 here with a valid first, and readers have to skip that case too.
    m_TreeRenderers.back() = {int(m_RenderNodes.size()), count};
    if (count > 0)
        ListenTo(*mesh);
    for (int j = 0; j < count; ++j)
    {
        void* memory = m_RendererMemory.Allocate(sizeof(TreeMeshIntermediateRenderer),
                                                 alignof(TreeMeshIntermediateRenderer));
        if (memory == nullptr)
        {
            // The count shrinks to the renderers that were finished, so the range never points
            // past the arrays' end.
            m_TreeRenderers.back().count = j;
            return;
        }
        auto* renderer = new (memory) TreeMeshIntermediateRenderer();
        renderer->Initialize(matrix, mesh, localBounds, prototype->materials[size_t(j)].Get(), 0, false, false, j, false);
        m_Renderers.push_back(renderer);
        m_ReadsTreeValues.push_back(ReadsTreeValues(prototype->materials[size_t(j)].Get()));
        RendererSceneNode node;
        node.renderer = renderer;
        node.layer = 0;
        m_RenderNodes.push_back(node);
        // The world box is taken once, from the plain translation and the scaled local box.
        // UpdateNearTrees changes the matrices later but leaves these boxes as they are.
        AABB world;
        renderer->GetWorldAABB(world);
        m_RendererBounds.push_back(world);
    }
}

// Empties everything that is indexed by tree or renderer, so that CreateTreeRenderers can start
// again from index 0.
void TreeCameraRenderer::DestroyTreeRenderers()
{
    // This has to come before the arena is reset, since the renderers live in its memory.
    for (TreeMeshIntermediateRenderer* renderer : m_Renderers)
        renderer->ReleaseQueuedRenderer();
    m_Renderers.clear();
    m_ReadsTreeValues.clear();
    m_MeshListeners.clear();
    m_RendererMemory.Reset();
    m_RenderNodes.clear();
    m_RendererBounds.clear();
    m_TreeRenderers.clear();
    // The list holds tree indices into m_TreeRenderers, which is now empty; left filled, it would
    // send CollectMeshTreeRenderers out of range until the next Render.
    m_MeshTrees.clear();
}

void TreeCameraRenderer::ListenTo(Mesh& mesh)
{
    // Many trees share a prototype's mesh, so the search keeps it at one listener per mesh. A
    // listener whose mesh was deleted returns null and matches nothing.
    for (const auto& listener : m_MeshListeners)
        if (listener->GetMesh() == &mesh)
            return;
    m_MeshListeners.push_back(std::make_unique<MeshListener>(*this, mesh));
}

// Reached from MeshListener::OnMeshDeleted, this passes the notice on to each tree renderer that
// uses the mesh.
void TreeCameraRenderer::ForgetMesh(Mesh& mesh)
{
    for (TreeMeshIntermediateRenderer* renderer : m_Renderers)
        if (renderer->GetMesh() == &mesh)
            renderer->OnMeshDeleted();
}

void TreeCameraRenderer::InsertNewTree()
{
    if (!IsActive() || m_Store->GetInstances().empty())
        return;
    // Only the last instance is treated as new, so this must be called once after each single
    // addition.
    const int tree = int(m_Store->GetInstances().size()) - 1;
    if (m_Root == nullptr || !m_Root->Insert(tree, *m_Store, m_Placement))
    {
        // Both lists point into the cell tree that is about to be replaced, so they are emptied
        // before the old cells are destroyed.
        m_BillboardCells.clear();
        m_PreviousCells.clear();
        m_Root = TreeCell::Build(*m_Store, m_Placement);
    }
    // The new renderers are appended, so the existing trees keep their ranges whichever way the
    // cells were updated.
    CreateTreeRenderers(tree);
}

// Removing a tree shifts the indices of those after it, and the cells and renderer ranges both
// depend on these indices. Nothing is patched; all of it is built again in store order.
void TreeCameraRenderer::RebuildTrees()
{
    if (!IsActive())
        return;
    m_BillboardCells.clear();
    m_PreviousCells.clear();
    m_Root = TreeCell::Build(*m_Store, m_Placement);
    DestroyTreeRenderers();
    for (size_t i = 0; i < m_Store->GetInstances().size(); ++i)
        CreateTreeRenderers(int(i));
}

void TreeCameraRenderer::Render(Camera& camera, const std::vector<Light*>& lights, float billboardDistance,
                                float treeDistance, float crossFadeLength, int layer)
{
    if (!IsActive() || m_Root == nullptr)
        return;
    // Neither the billboard start nor the end of the cross fade can pass the tree distance. With
    // 50, 200 and a fade of 20, meshes reach to 70 and the squared limit is 4900; with a start of
    // 300 it becomes 200 and the fade 0. A negative fade counts as 0.
    m_BillboardStart = std::min(billboardDistance, treeDistance);
    m_CrossFadeLength = crossFadeLength < 0.0f ? 0.0f : std::min(crossFadeLength, treeDistance - m_BillboardStart);
    m_SqrTreeDistance = treeDistance * treeDistance;
    m_SqrMeshDistance = (m_BillboardStart + m_CrossFadeLength) * (m_BillboardStart + m_CrossFadeLength);

    const Vector3f position = camera.GetPosition();
    Plane planes[6];
    ExtractProjectionPlanes(camera.GetWorldToClipMatrix(), planes);

    // Cells drawn last frame keep their meshes only if this frame draws them again.
    m_PreviousCells.swap(m_BillboardCells);
    // A cell at -1 is waiting for a decision: EnsureCellMesh sets it back to 1 if CullCell reaches
    // it again.
    for (TreeCell* cell : m_PreviousCells)
        if (cell->meshState == 1)
            cell->meshState = -1;
    m_BillboardCells.clear();
    m_MeshTrees.clear();
    m_FrameBillboards.clear();
    CullCell(*m_Root, planes, position);
    // Cells still at -1 were too far, out of view or handled tree by tree this time, so their
    // cached meshes are freed.
    for (TreeCell* cell : m_PreviousCells)
        if (cell->meshState == -1)
            cell->DestroyBillboardMesh();
    m_PreviousCells.clear();

    std::vector<TreeInstance>& instances = m_Store->GetInstances();
    // Equal distances in any order: a sort that needs no buffer of its own.
    std::sort(m_FrameBillboards.begin(), m_FrameBillboards.end(), [&instances](int a, int b) {
        // CullCell has written temporaryDistance for each listed tree in this same frame. The
        // larger distance goes first, which gives back to front.
        return instances[size_t(a)].temporaryDistance > instances[size_t(b)].temporaryDistance;
    });

    SetTreeLights(lights);
    if (const RenderSettings* settings = GetRenderSettingsPtr())
        settings->ApplyAmbient();
    // DrawBillboards comes first because it updates the imposter for this camera, and
    // UpdateNearTrees then asks the same imposter for its pitch factors.
    DrawBillboards(camera, layer);
    UpdateNearTrees(camera, layer);
}

void TreeCameraRenderer::CullCell(TreeCell& cell, const Plane planes[6], const Vector3f& camera)
{
    // All distances here are squared and horizontal. A cell beyond the tree distance is dropped
    // together with everything below it.
    const float distance = cell.SqrHorizontalDistance(camera);
    if (distance > m_SqrTreeDistance)
        return;
    if (!cell.IsLeaf())
    {
        // The nearer child second: cells' billboards are drawn back to front.
        const bool positiveSide = cell.OnPositiveSide(camera);
        CullCell(positiveSide ? *cell.negative : *cell.positive, planes, camera);
        CullCell(positiveSide ? *cell.positive : *cell.negative, planes, camera);
        return;
    }
    std::vector<TreeInstance>& instances = m_Store->GetInstances();
    // The cell reaches into the near range, so its trees are sorted one by one and its cached mesh
    // is not used this frame.
    if (distance <= m_SqrMeshDistance)
    {
        for (int index : cell.trees)
        {
            TreeInstance& tree = instances[size_t(index)];
            const float s = SqrHorizontalDistance(camera, m_Placement.WorldPosition(tree));
            tree.temporaryDistance = s;
            if (s >= m_SqrTreeDistance)
                continue;
            // With squared limits of 4900 and 40000, a tree at 4899 is a mesh, one at 4900 is a
            // billboard and one at 40000 is not drawn. Near trees are listed without a view test,
            // because their renderers go through the camera's cull.
            if (s < m_SqrMeshDistance)
                m_MeshTrees.push_back(index);
            else if (AABBInsideFrustum(m_Placement.WorldBox(*m_Store, tree), planes))
                m_FrameBillboards.push_back(index);
        }
        return;
    }
    // From here on the cell is drawn whole. One outside the view returns before EnsureCellMesh, so
    // Render frees its mesh if it had one.
    if (!AABBInsideFrustum(cell.bounds, planes))
        return;
    cell.region = cell.RegionOf(camera);
    EnsureCellMesh(cell);
    // While the camera stays in the same region the order is kept. When it changes, only the
    // indices are written again, not the vertices.
    if (cell.region != cell.sortedFor)
    {
        SortCellBillboards(cell, cell.region);
        cell.sortedFor = cell.region;
    }
}

void TreeCameraRenderer::CollectMeshTreeRenderers(std::vector<RendererSceneNode>& nodes,
                                                  std::vector<AABB>& bounds) const
{
    for (int tree : m_MeshTrees)
    {
        const TreeRenderers& entry = m_TreeRenderers[size_t(tree)];
        // Trees without a mesh have -1, and trees with no usable submesh have a count of 0;
        // neither has a range to copy.
        if (entry.first == -1 || entry.count <= 0)
            continue;
        // Nodes and boxes are copied over the same range, so entries added here stay paired. What
        // the caller already had in the vectors is kept.
        nodes.insert(nodes.end(), m_RenderNodes.begin() + entry.first,
                     m_RenderNodes.begin() + entry.first + entry.count);
        bounds.insert(bounds.end(), m_RendererBounds.begin() + entry.first,
                      m_RendererBounds.begin() + entry.first + entry.count);
    }
}

void TreeCameraRenderer::SetTreeLights(const std::vector<Light*>& lights) const
{
    Tintora::PropertySheet* globals = Tintora::GetGlobalProperties();
    if (globals == nullptr)
        return;
    static const char* const kDirections[4] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1",
                                               "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3"};
    static const char* const kColors[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
                                           "_TerrainTreeLightColors2", "_TerrainTreeLightColors3"};
    const bool linear = IsLinearColorSpace();
    // The first four lights of the list are used and the rest are ignored.
    for (size_t i = 0; i < 4; ++i)
    {
        if (i >= lights.size())
        {
            // An unused slot only gets a black colour; its direction keeps the value it last had.
            globals->SetVector(Tintora::GetPropertyID(kColors[i]), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
            continue;
        }
        const Light& light = *lights[i];
        const Vector3f forward = light.GetGameObject().GetTransformPtr()->TransformDirection(Vector3f(0, 0, 1));
        // Negated, the light's forward axis becomes the direction towards the light.
        globals->SetVector(Tintora::GetPropertyID(kDirections[i]), Vector4f(-forward.x, -forward.y, -forward.z, 0.0f));
        // The intensity is multiplied in before the conversion to linear space, so it goes through
        // the same curve as the colour. Alpha is not converted.
        ColorRGBAf color = light.GetColor() * light.GetIntensity();
        if (linear)
            color = ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g),
                               GammaToLinearSpace(color.b), color.a);
        globals->SetVector(Tintora::GetPropertyID(kColors[i]), Vector4f(color.r, color.g, color.b, color.a));
    }
}

// Nothing is queued here: the existing renderers get this frame's matrix, shadow settings and
// property block, and their nodes get the layer. It relies on the distances and near tree list
// that CullCell has just produced.
void TreeCameraRenderer::UpdateNearTrees(Camera& camera, int layer)
{
    const float time = float(GetGameClock().GetTimeSinceLevelLoad());
    const Vector3f forward = camera.GetGameObject().GetTransformPtr()->TransformDirection(Vector3f(0, 0, 1));
    float first = 0.0f, pitch = 0.1f;
    m_Imposter->PitchFactors(first, pitch);
    const ShaderPropertyID bendID = Tintora::GetPropertyID("_TerrainEngineBendTree");
    const ShaderPropertyID colorID = Tintora::GetPropertyID("_Color");
    const ShaderPropertyID cutoffID = Tintora::GetPropertyID("_Cutoff");
    const ShaderPropertyID scaleID = Tintora::GetPropertyID("_Scale");
    const ShaderPropertyID squashPlaneID = Tintora::GetPropertyID("_SquashPlaneNormal");
    const ShaderPropertyID squashID = Tintora::GetPropertyID("_SquashAmount");
    const ShaderPropertyID windID = Tintora::GetPropertyID("_Wind");
    const bool linear = IsLinearColorSpace();
    const std::vector<TreeInstance>& instances = m_Store->GetInstances();
    for (int index : m_MeshTrees)
    {
        const TreeRenderers& entry = m_TreeRenderers[size_t(index)];
        if (entry.first == -1 || entry.count == 0)
            continue;
        const TreeInstance& tree = instances[size_t(index)];
        const PreparedTreePrototype* prototype = PreparedOf(*m_Store, tree.index);
        Mesh* mesh = prototype != nullptr ? static_cast<Mesh*>(prototype->mesh) : nullptr;
        if (mesh == nullptr)
            continue;
        // The distance passed on is the squared one, while the start and length of the fade are
        // not squared.
        const float squash = TreeSquashFactor(m_BillboardStart, m_CrossFadeLength, tree.temporaryDistance);
        const Vector3f world = m_Placement.WorldPosition(tree);
        const Vector3f& e = prototype->bounds.GetExtent();
        const Vector4f wind = ComputeTotalWindForce(
            AABB(world, Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z)));
        // The prototype's bend is multiplied by the squash, so a tree sways less the flatter it
        // gets.
        const Matrix4x4f bend = TreeBendMatrix(world, wind, prototype->bendFactor * squash, time);
        const float halfWidth = 0.5f * prototype->width * tree.widthScale;
        // The plane faces along the camera's view. Its offset is half the scaled width times the
        // pitch factor: width 6, scale 1.5 and pitch 0.1 give 0.45.
        const Vector4f plane(forward.x, forward.y, forward.z, halfWidth * pitch);
        // Maps 0 to 1 onto 0.04 to 1, so that a fully squashed tree keeps some thickness; 0.5
        // becomes 0.52.
        const float squashAmount = squash + 0.04f * (1.0f - squash);
        const Matrix4x4f matrix = TreeMeshMatrix(
            world, bend, Vector3f(tree.widthScale, tree.heightScale, tree.widthScale), plane, squashAmount);
        // A matrix with the position alone, for shaders that apply bend, scale and squash
        // themselves.
        Matrix4x4f root;
        root.SetTranslate(world);
        // The bend is a rotation: only the tree's scale and the squash scale the matrix. Any
        // scale counts as non-uniform, so that trees of other sizes keep one draw state.
        const bool scaled = tree.widthScale != 1.0f || tree.heightScale != 1.0f || squash < 1.0f;
        const int transformType = scaled ? NonUniformScale : NoScale;
        const ColorRGBAf tint = TreeTint(tree.color, tree.lightmapColor);
        // The count is checked again against the mesh and materials as they are now, and
        // entry.count keeps j inside the renderers that were made for this tree.
        const int count = std::min({mesh->GetSubMeshCount(), int(prototype->materials.size()), entry.count});
        for (int j = 0; j < count; ++j)
        {
            // Colour, cutoff and wind, in the block's order; then bend, scale, squash plane and squash.
            float values[kFullValueCount];
            const ColorRGBAf& base = prototype->materialColors[size_t(j)];
            float* color = values;
            color[0] = base.r * tint.r;
            color[1] = base.g * tint.g;
            color[2] = base.b * tint.b;
            color[3] = base.a * tint.a;
            // The colour is tinted first and converted afterwards, and alpha stays out of the
            // conversion.
            if (linear)
                for (int c = 0; c < 3; ++c)
                    color[c] = GammaToLinearSpace(color[c]);
            // The prototype stores one half divided by the cutoff, and dividing one half by it
            // gives the cutoff back: 1.25 yields 0.4.
            values[4] = 0.5f / prototype->halfOverCutoff[size_t(j)];
            values[5] = wind.x;
            values[6] = wind.y;
            values[7] = wind.z;
            values[8] = wind.w;
            const size_t at = size_t(entry.first + j);
            const bool full = m_ReadsTreeValues[at];
            const size_t valueCount = full ? kFullValueCount : kNearValueCount;
            if (full)
            {
                // The bend fills places 9 to 24, the scale 25 to 28, the plane 29 to 32 and the
                // squash 33, which makes 34 values. The offsets passed to AddFloats below depend
                // on this layout.
                std::memcpy(values + 9, bend.GetPtr(), 16 * sizeof(float));
                const float rest[9] = {tree.widthScale, tree.heightScale, tree.widthScale, 1.0f,
                                       plane.x,         plane.y,          plane.z,         plane.w,
                                       squashAmount};
                std::memcpy(values + 25, rest, sizeof(rest));
            }
            TreeMeshIntermediateRenderer& renderer = *m_Renderers[at];
            // A shader that reads the values gets the root matrix, since the folded one would
            // apply bend, scale and squash twice.
            if (full)
                renderer.SetWorldMatrix(root, NoScale);
            else
                renderer.SetWorldMatrix(matrix, transformType);
            renderer.SetLayer(layer);
            // Only trees that are not squashed at all cast and receive shadows; inside the cross
            // fade both are off.
            renderer.SetCastShadows(squash >= 1.0f);
            renderer.SetReceiveShadows(squash >= 1.0f);
            // Only whether the terrain has a lightmap index matters here; the index itself is not
            // passed on.
            renderer.SetLightmapIndex(m_LightmapIndex != -1 ? int(kFirstNonLightmappedIndex) : -1);
            // A tree's values mostly stay from frame to frame: its block is made again only when they change.
            const RendererPropertyBlock* current = renderer.GetCustomProperties();
            // The size is compared first, so memcmp stays inside the block. It reads just
            // valueCount floats, because the rest of the array is not filled for a short block.
            if (current == nullptr || current->GetValues().size() != valueCount ||
                std::memcmp(current->GetValues().data(), values, valueCount * sizeof(float)) != 0)
            {
                m_NearValues.Clear();
                if (full)
                    m_NearValues.AddFloats(bendID, 4, 4, values + 9);
                m_NearValues.AddFloats(colorID, 1, 4, color);
                m_NearValues.AddFloats(cutoffID, 1, 1, values + 4);
                if (full)
                {
                    m_NearValues.AddFloats(scaleID, 1, 4, values + 25);
                    m_NearValues.AddFloats(squashPlaneID, 1, 4, values + 29);
                    m_NearValues.AddFloats(squashID, 1, 1, values + 33);
                }
                m_NearValues.AddFloats(windID, 1, 4, values + 5);
                renderer.SetPropertyBlock(m_NearValues);
            }
            // The nodes were made with layer 0, and CollectMeshTreeRenderers copies them as they
            // stand, so the layer is brought up to date here.
            m_RenderNodes[at].layer = layer;
        }
    }
}
