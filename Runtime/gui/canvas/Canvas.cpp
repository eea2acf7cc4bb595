/*
 * Collects the renderers under a canvas, turns them into batches and draws or submits these,
 * repeating the work only after a change. Changes to hierarchy, world matrix or loaded values go
 * through SetDirty, which raises two flags; UpdateBatches reads them at the next draw, collecting
 * entries for the first and building the mesh for the second. DrawOverlay and SubmitToCameras both
 * start there and recurse into nested canvases with the multiplied alpha. m_Listed and
 * m_ParentCanvas together tell which list holds the canvas, so Unlist has to run before the parent
 * pointer changes.
 */
#include "Runtime/gui/canvas/Canvas.h"

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gui/canvas/CanvasEntryOrder.h"
#include "Runtime/gui/canvas/CanvasManager.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/TransformType.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/base/RendererPropertyBlock.h"
#include "Runtime/renderers/intermediate/MeshIntermediateRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshDrawing.h"
#include "Runtime/shaders/material/Material.h"

#include <algorithm>
#include <cmath>

namespace UI
{
IMPLEMENT_CLASS_WITH_CALLBACKS(Canvas, &Canvas::InitializeClass, nullptr, &Canvas::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Canvas)

namespace
{
/// A root canvas's sort key follows its world z only beyond this.
constexpr float kSortKeyTolerance = 1e-4F;

// Walks depth first with the parent ahead of its children, so the output follows the hierarchy's
// order. It also descends below nested canvases, because RebuildEntries needs their renderers to
// find each child canvas's place.
void CollectRenderers(Transform& transform, dynamic_array<UIRenderer*>& out)
{
    if (GameObject* gameObject = transform.GetGameObjectPtr())
    {
        if (UIRenderer* renderer = gameObject->QueryComponent<UIRenderer>())
            out.push_back(renderer);
    }
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            CollectRenderers(*child, out);
    }
}
} // namespace

void Canvas::InitializeClass()
{
    RegisterMessageHandler<Canvas, &Canvas::OnTransformChanged>(kOnTransformChanged, kMessageParameterInt);
    CreateCanvasManager();
}

void Canvas::CleanupClass()
{
    DestroyCanvasManager();
}

Canvas::~Canvas()
{
    // Runs while m_ParentCanvas is still set, so that the parent's child list keeps no pointer to
    // the destroyed canvas.
    Unlist();
    // The children find their parent again when their transforms change.
    for (Canvas* child : m_ChildCanvases)
    {
        child->m_ParentCanvas = nullptr;
        child->m_Listed = false;
    }
    m_ChildCanvases.clear();
    CanvasItemLists::Release(m_ItemLists);
}

void Canvas::CheckConsistency()
{
    Super::CheckConsistency();
    // A negative or NaN alpha becomes 0.
    m_Alpha = m_Alpha > 0.0F ? std::min(m_Alpha, 1.0F) : 0.0F;
    // Written with >= so that NaN fails the test as well and becomes 0.001; CoverScreen divides by
    // this value.
    m_ScaleFactor = m_ScaleFactor >= 0.001F ? m_ScaleFactor : 0.001F;
    // The scale factor sizes the rects below.
    if (Transform* transform = GetTransformPtr())
    {
        MessageData none;
        transform->BroadcastEngineMessage(kOnRectTransformDimensionsChange, none);
    }
}

void Canvas::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading can replace the alpha, render mode and vertex flags without telling the batches, so
    // the entries are collected anew.
    SetDirty();
    if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->Sort();
}

// Climbs the transforms instead of m_ParentCanvas, so the result does not depend on the canvas
// being listed. With 0.5 here and 0.5 on one canvas above, it returns 0.25.
float Canvas::GetEffectiveAlpha() const
{
    float alpha = m_Alpha;
    Transform* transform = TransformOf(*this);
    for (Transform* above = transform != nullptr ? transform->GetParent() : nullptr; above != nullptr;
         above = above->GetParent())
    {
        GameObject* owner = above->GetGameObjectPtr();
        if (const Canvas* canvas = owner != nullptr ? owner->QueryComponent<Canvas>() : nullptr)
            alpha *= canvas->m_Alpha;
    }
    return alpha;
}

void Canvas::CoverScreen(float screenWidth, float screenHeight)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return;
    if (RectTransform* rect = gameObject->QueryComponent<RectTransform>())
    {
        const Vector2f origin(0.0F, 0.0F), centre(0.5F, 0.5F);
        // With both anchors at the origin the size delta is the whole size. A 1920 by 1080 screen
        // at scale factor 2 gives a 960 by 540 rect at (960, 540), which the local scale of 2
        // below enlarges to the full screen.
        const Vector2f size(screenWidth / m_ScaleFactor, screenHeight / m_ScaleFactor);
        const Vector2f position(screenWidth / 2.0F, screenHeight / 2.0F);
        const bool changed = !(rect->GetAnchorMin() == origin && rect->GetAnchorMax() == origin &&
                               rect->GetPivot() == centre && rect->GetSizeDelta() == size &&
                               rect->GetPosition() == position);
        if (changed)
        {
            rect->SetAnchors(origin, origin);
            rect->SetPivot(centre);
            rect->SetSizeDelta(size);
            rect->SetPosition(position);
            rect->UpdateLayout();
        }
    }
    if (Transform* transform = gameObject->QueryComponent<Transform>())
    {
        const Vector3f scale(m_ScaleFactor, m_ScaleFactor, m_ScaleFactor);
        if (!(transform->GetLocalScale() == scale))
            transform->SetLocalScale(scale);
    }
}

Transform* Canvas::GetTransformPtr() const
{
    return TransformOf(*this);
}

Canvas* Canvas::FindParentCanvas() const
{
    Transform* transform = GetTransformPtr();
    // The climb starts at the parent, so a canvas never finds itself.
    for (Transform* above = transform != nullptr ? transform->GetParent() : nullptr; above != nullptr;
         above = above->GetParent())
    {
        GameObject* owner = above->GetGameObjectPtr();
        if (Canvas* canvas = owner != nullptr ? owner->QueryComponent<Canvas>() : nullptr)
            return canvas;
    }
    return nullptr;
}

// Takes the canvas out of the list that m_ParentCanvas points to, the parent's or the manager's. A
// second call does nothing because m_Listed is cleared. The parent pointer is left alone, for the
// caller to replace.
void Canvas::Unlist()
{
    if (!m_Listed)
        return;
    if (m_ParentCanvas != nullptr)
    {
        dynamic_array<Canvas*>& siblings = m_ParentCanvas->m_ChildCanvases;
        auto found = std::find(siblings.begin(), siblings.end(), this);
        if (found != siblings.end())
            siblings.erase(found);
        // The parent still holds an entry for this canvas; collecting again removes it.
        m_ParentCanvas->SetDirty();
    }
    else if (CanvasManager* manager = GetCanvasManagerPtr())
        manager->Remove(*this);
    m_Listed = false;
}

void Canvas::UpdateParent()
{
    Canvas* parent = FindParentCanvas();
    // An unlisted canvas goes through here even when its parent is unchanged, which is how
    // enabling a root enters it in the manager.
    if (parent != m_ParentCanvas || !m_Listed)
    {
        Unlist();
        m_ParentCanvas = parent;
        if (parent != nullptr)
            parent->m_ChildCanvases.push_back(this);
        else if (CanvasManager* manager = GetCanvasManagerPtr())
            manager->Add(*this);
        m_Listed = true;
    }
    if (m_ParentCanvas != nullptr)
    {
        // The parent collects again even if it stayed the same, since this canvas may have moved
        // among its siblings. Returning here also keeps the sort key, which for a nested canvas is
        // a place given by RebuildEntries and not a depth.
        m_ParentCanvas->SetDirty();
        return;
    }
    Transform* transform = GetTransformPtr();
    const float z = transform != nullptr ? transform->GetPosition().z : 0.0F;
    // A move of z from 0 to 0.00005 leaves the key and the order alone. Camera canvases store the
    // new key but ask for no sorting.
    if (std::fabs(z - m_SortKey) > kSortKeyTolerance)
    {
        m_SortKey = z;
        if (m_RenderMode == kCanvasRenderOverlay)
        {
            if (CanvasManager* manager = GetCanvasManagerPtr())
                manager->Sort();
        }
    }
}

void Canvas::JoinUpdateManager()
{
    UpdateParent();
    RefreshWorldToCanvas();
    // Needed besides the refresh, which returns early on an unchanged matrix: disabling destroyed
    // the batches and released the entries, so they must be made again in any case.
    SetDirty();
}

void Canvas::LeaveUpdateManager()
{
    // Unlist picks its list by m_ParentCanvas. Clearing the pointer first would leave this canvas
    // in the parent's child list.
    Unlist();
    m_ParentCanvas = nullptr;
    m_Batches.Destroy();
    CanvasItemLists::Release(m_ItemLists);
}

void Canvas::SetDirty()
{
    // Only marks the work. The first flag makes UpdateBatches collect the entries again, the
    // second alone makes it batch the existing entries again.
    m_ItemLists.itemsChanged = true;
    m_ItemLists.itemDataChanged = true;
}

void Canvas::OnTransformChanged(MessageData& data)
{
    // A canvas that is not listed, such as a disabled one, is not put into a list by a reparent;
    // JoinUpdateManager does that on enable.
    if ((data.GetInt() & ParentChanged) != 0 && m_Listed)
        UpdateParent();
    RefreshWorldToCanvas();
}

void Canvas::RefreshWorldToCanvas()
{
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return;
    Matrix4x4f worldToCanvas;
    transform->GetWorldToLocalMatrix(worldToCanvas);
    // The sixteen values are compared exactly, so calling this each frame costs no rebuild while
    // the canvas stands still.
    if (std::equal(worldToCanvas.m_Data, worldToCanvas.m_Data + 16, m_ItemLists.worldToCanvas.m_Data))
        return;
    // Every entry's matrix goes through it: they are pushed again.
    m_ItemLists.worldToCanvas = worldToCanvas;
    SetDirty();
}

void Canvas::UpdateLayout(float screenWidth, float screenHeight)
{
    // The cover comes before the refresh because it can change this canvas's matrix, and the
    // children come last because their matrices depend on it.
    if (m_ParentCanvas == nullptr && m_RenderMode == kCanvasRenderOverlay)
        CoverScreen(screenWidth, screenHeight);
    // A transform moved by a script or the cover tells no canvas here.
    RefreshWorldToCanvas();
    for (Canvas* child : m_ChildCanvases)
        child->UpdateLayout(screenWidth, screenHeight);
}

void Canvas::AddChildCanvasEntry(Canvas& child)
{
    CanvasListEntry* none = nullptr;
    // The null item keeps items and itemData the same length, so one index serves both. The entry
    // stands for the whole child canvas and takes part in batching by its rect alone.
    m_ItemLists.items.push_back(none);
    CanvasItemData& record = m_ItemLists.itemData.push_back();
    record = CanvasItemData();
    CanvasEntry& entry = record.entry;
    entry.isNestedCanvas = true;
    Transform* transform = child.GetTransformPtr();
    // Leads from the child's local space through the world into this canvas's space, where the
    // rects of the entries are compared.
    if (transform != nullptr)
        entry.toCanvas = m_ItemLists.worldToCanvas * transform->GetLocalToWorldMatrix();
    GameObject* owner = child.GetGameObjectPtr();
    if (RectTransform* rect = owner != nullptr ? owner->QueryComponent<RectTransform>() : nullptr)
    {
        const Vector2f a = rect->GetPosition(), b = a + rect->GetSizeDelta();
        entry.boundsMin = Vector3f(std::min(a.x, b.x), std::min(a.y, b.y), 0.0F);
        entry.boundsMax = Vector3f(std::max(a.x, b.x), std::max(a.y, b.y), 0.0F);
    }
    if (entry.boundsMin.x <= entry.boundsMax.x)
    {
        float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
        for (int corner = 0; corner < 4; ++corner)
        {
            // Bit 0 of the corner picks x and bit 1 picks y, so corner 2 is the minimum x with the
            // maximum y. All four are transformed because a rotated child may have its extremes at
            // any of them.
            const Vector3f p((corner & 1) != 0 ? entry.boundsMax.x : entry.boundsMin.x,
                             (corner & 2) != 0 ? entry.boundsMax.y : entry.boundsMin.y, 0.0F);
            const Vector3f q = entry.toCanvas.MultiplyPoint3(p);
            minX = std::min(minX, q.x);
            minY = std::min(minY, q.y);
            maxX = std::max(maxX, q.x);
            maxY = std::max(maxY, q.y);
        }
        entry.rect = Rectf(minX, minY, maxX - minX, maxY - minY);
    }
}

void Canvas::RebuildEntries()
{
    dynamic_array<UIRenderer*> renderers(kMemTempAlloc);
    if (Transform* transform = GetTransformPtr())
        CollectRenderers(*transform, renderers);
    // The old registrations are let go before the renderers register again, so the lists are
    // filled from empty.
    CanvasItemLists::DetachAll(m_ItemLists);
    // -1 marks a child as not placed yet. The loop below tests it so that each child gets one
    // entry however many renderers it has.
    for (Canvas* child : m_ChildCanvases)
        child->m_SortKey = -1.0F;

    dynamic_array<CanvasRegistration> order(kMemTempAlloc);
    // The callbacks take indices into renderers: the first tells whether one is a mask, the second
    // whether one's transform lies below another's.
    OrderCanvasRegistrations(
        static_cast<int>(renderers.size()), [&](int r) { return renderers[r]->IsMask(); },
        [&](int r, int t) {
            Transform* below = TransformOf(*renderers[r]);
            return below != nullptr && below->IsChildOf(TransformOf(*renderers[t]));
        },
        order);
    int nextChild = 0;
    for (const CanvasRegistration& registration : order)
    {
        UIRenderer& renderer = *renderers[registration.renderer];
        renderer.RegisterInCanvas(*this, registration.mode);
        if (registration.mode == kCanvasRegisterMaskClose)
            continue;
        // A child canvas stands at the place of its first own renderer.
        Canvas* nearest = renderer.FindCanvas();
        // Only direct children are placed. A renderer whose nearest canvas is a grandchild fails
        // the parent test and is left for the child canvas to handle.
        if (nearest != nullptr && nearest != this && nearest->m_ParentCanvas == this && nearest->m_SortKey < 0.0F)
        {
            AddChildCanvasEntry(*nearest);
            nearest->m_SortKey = static_cast<float>(nextChild++);
        }
    }
    // If B's renderer is met before A's and C has none, the keys are A 1, B 0 and C -1, and the
    // list becomes C, B, A. NextDrawnChild then passes over C.
    std::stable_sort(m_ChildCanvases.begin(), m_ChildCanvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->m_SortKey < b->m_SortKey; });
    m_ItemLists.itemDataChanged = true;
    // Cleared at the very end, so a flag raised while the renderers register does not cause
    // another collection.
    m_ItemLists.itemsChanged = false;
}

bool Canvas::UpdateBatches(float parentAlpha)
{
    const float alpha = m_Alpha * parentAlpha;
    // Also true for NaN. The change flags stay raised, so an invisible canvas puts off its rebuild
    // until it can be seen.
    if (!(alpha > 0.0F))
        return false;
    if (m_ItemLists.itemsChanged)
        RebuildEntries();
    const Canvas* root = this;
    // Nested canvases take the normals and position UV settings of the topmost canvas, and a
    // difference forces a new mesh because its vertex streams change.
    while (root->m_ParentCanvas != nullptr)
        root = root->m_ParentCanvas;
    if (root->m_Normals != m_Normals || root->m_PositionUVs != m_PositionUVs)
    {
        m_Normals = root->m_Normals;
        m_PositionUVs = root->m_PositionUVs;
        m_ItemLists.itemDataChanged = true;
    }
    // The alpha is baked into the vertex colours, so a new value needs new vertices even when no
    // entry changed.
    if (m_ItemLists.itemDataChanged || alpha != m_Batches.builtAlpha)
    {
        m_BatchEntries.resize_uninitialized(0);
        for (const CanvasItemData& record : m_ItemLists.itemData)
            m_BatchEntries.push_back(record.entry);
        BuildCanvasBatches(m_BatchEntries.data(), static_cast<int>(m_BatchEntries.size()), alpha, m_Normals,
                           m_PositionUVs, m_Batches);
        m_ItemLists.itemDataChanged = false;
    }
    return m_Batches.GetBatchCount() > 0;
}

// The cursor belongs to the caller's loop and is left behind the returned child, so successive
// calls give the placed children by ascending sort key and then null.
Canvas* Canvas::NextDrawnChild(size_t& cursor) const
{
    // A child without an own renderer has no entry here and is passed over.
    while (cursor < m_ChildCanvases.size())
    {
        Canvas* child = m_ChildCanvases[cursor++];
        if (child->m_SortKey >= 0.0F)
            return child;
    }
    return nullptr;
}

void Canvas::DrawBatch(int batch)
{
    // One batch number serves as index into the materials and texture blocks and as submesh of the
    // mesh, as BuildCanvasBatches lays them out. The IDs are resolved at each draw, and a material
    // or mesh that is gone skips the batch.
    Material* material = PPtr<Material>::FromInstanceID(m_Batches.materials[static_cast<size_t>(batch)]).Resolve();
    Mesh* mesh = m_Batches.GetMesh();
    if (material == nullptr || mesh == nullptr)
        return;
    const RendererPropertyBlock* block = m_Batches.textureBlocks[static_cast<size_t>(batch)];
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
    {
        const ChannelAssigns* channels = material->SetPass(pass);
        if (channels == nullptr)
            continue;
        // Batches may share a material and differ in texture, so the block supplies the texture
        // for every pass.
        if (block != nullptr)
            GetGfxDevice().SetMaterialProperties(block->GetDeviceData());
        DrawMeshRaw(*channels, *mesh, batch);
    }
}

void Canvas::DrawOverlay(float screenWidth, float screenHeight, float parentAlpha)
{
    if (!UpdateBatches(parentAlpha))
        return;
    // The children receive the product: 0.5 here under a parent alpha of 0.5 hands them 0.25.
    const float alpha = m_Alpha * parentAlpha;
    Transform* transform = GetTransformPtr();
    Matrix4x4f projection;
    // World units are pixels here, with (0, 0) in one corner and the screen size in the opposite
    // one. The canvas's own matrix is multiplied in, so the view and world matrices can stay
    // identity.
    projection.SetOrtho(0.0F, screenWidth, 0.0F, screenHeight, -1000.0F, 1000.0F);
    if (transform != nullptr)
        projection = projection * transform->GetLocalToWorldMatrix();
    GfxDevice& device = GetGfxDevice();
    size_t childCursor = 0;
    for (int i = 0; i < m_Batches.GetBatchCount(); ++i)
    {
        if (m_Batches.isNested[static_cast<size_t>(i)] != 0)
        {
            if (Canvas* child = NextDrawnChild(childCursor))
                child->DrawOverlay(screenWidth, screenHeight, alpha);
            continue;
        }
        // Set again for every batch because a nested canvas drawn in between leaves its own
        // projection on the device.
        device.SetProjectionMatrix(projection);
        device.SetViewMatrix(Matrix4x4f::identity);
        device.SetWorldMatrix(Matrix4x4f::identity);
        DrawBatch(i);
    }
}

void Canvas::SubmitToCameras(float parentAlpha)
{
    if (!UpdateBatches(parentAlpha))
        return;
    const float alpha = m_Alpha * parentAlpha;
    Transform* transform = GetTransformPtr();
    GameObject* owner = GetGameObjectPtr();
    // The vertices were written in canvas space, so this one matrix places all batches in the
    // world.
    const Matrix4x4f localToWorld = transform != nullptr ? transform->GetLocalToWorldMatrix() : Matrix4x4f::identity;
    const int layer = owner != nullptr ? static_cast<int>(owner->GetLayer()) : 0;
    Mesh* mesh = m_Batches.GetMesh();
    size_t childCursor = 0;
    for (int i = 0; i < m_Batches.GetBatchCount(); ++i)
    {
        if (m_Batches.isNested[static_cast<size_t>(i)] != 0)
        {
            if (Canvas* child = NextDrawnChild(childCursor))
                child->SubmitToCameras(alpha);
            continue;
        }
        // The batch number i is passed as the submesh, and used again below as the sorting order
        // so that later batches draw over earlier ones.
        MeshIntermediateRenderer* renderer =
            DrawMeshIntermediate(localToWorld, mesh,
                                 PPtr<Material>::FromInstanceID(m_Batches.materials[static_cast<size_t>(i)]), layer,
                                 false, false, i, nullptr);
        if (renderer == nullptr)
            continue;
        if (const RendererPropertyBlock* block = m_Batches.textureBlocks[static_cast<size_t>(i)])
            renderer->SetPropertyBlock(*block);
        // Sorting order i on the default sorting layer.
        renderer->SetQueueSortingKey(MakeRendererSortingKey(0, i));
    }
}
} // namespace UI
