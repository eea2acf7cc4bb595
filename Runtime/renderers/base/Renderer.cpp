/*
 * Keeps a renderer component's node in the renderer scene in step with its enabled, active and
 * renderable state. Entry is deferred: the renderer joins a global linked list, and
 * ProcessUpdateList, which InitializeClass installs as a hook, unlinks each entry and lets
 * UpdateRenderer add the node and refresh its bounds, layer and LOD data. Leaving is immediate,
 * through RemoveFromScene. A scene handle of -1 means there is no node, and the methods that write
 * to the node then return early. The remaining code picks the transform to draw with and keeps the
 * material slots, subset table, property block and sorting key consistent.
 */
#include "Runtime/renderers/base/Renderer.h"

#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/animation/RendererAnimationBinding.h"
#include "Runtime/renderers/bounds/GameObjectBounds.h"

#include <algorithm>

IMPLEMENT_CLASS_WITH_CALLBACKS(Renderer, &Renderer::InitializeClass, nullptr,
                               &Renderer::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Renderer)

namespace
{
// The update list: renderers whose scene membership is settled before the next render.
Renderer* g_UpdateListFirst = nullptr;
// The links live in the renderers themselves, and both ends are null when the list is empty.
Renderer* g_UpdateListLast = nullptr;

// The transform statically batched renderers without a root are drawn with.
PPtr<Transform> g_IdentityTransform;

constexpr int kHiddenIdentityHideFlags = 13;
} // namespace

Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), BaseRenderer(type), m_Materials(label), m_SubsetIndices(label)
{
}

Renderer::~Renderer()
{
    // The base class holds a plain pointer to the block, so it is cleared before the block is
    // freed.
    SetCustomPropertiesPointer(nullptr);
    m_OwnedProperties.reset();
    if (m_LODGroup != nullptr)
        m_LODGroup->ForgetRenderer(*this);
    // A renderer freed without deactivation must not leave a node naming it.
    if (m_SceneHandle != -1)
        GetRendererScene().RemoveRenderer(m_SceneHandle);
    SetInUpdateList(false);
}

namespace
{
// The cast has to go through Renderer: it has two bases, and the conversion to the scene client
// adjusts the pointer. The object must not be null.
RendererSceneClient* RendererViewOfObject(Object* object)
{
    if (!object->IsDerivedFromClassID(ClassID(Renderer)))
        return nullptr;
    return static_cast<Renderer*>(object);
}
} // namespace

void Renderer::InitializeClass()
{
    // The scene reaches renderers through these two function pointers; CleanupClass sets them back
    // to null.
    SetSceneRendererOfObjectFunction(&RendererViewOfObject);
    SetPrepareRenderersFunction(&Renderer::ProcessUpdateList);
    RegisterMessageHandler<Renderer, &Renderer::OnTransformChangedMessage>(kOnTransformChanged,
                                                                           kMessageParameterInt);
    RegisterMessageHandler<Renderer, &Renderer::OnLayersChangedMessage>(kOnLayersChanged, 0);
    RegisterRendererAnimationBindings();
    InstallRendererLocalBounds();
}

// Made on first need: made at graphics start, it broke the player's shutdown
// (the game-object class was registered a second time).
void Renderer::CreateHiddenIdentityTransform()
{
    // Asks the reference itself instead of keeping a "made" flag, so one that no longer resolves
    // gets a new object.
    if (g_IdentityTransform.Resolve() != nullptr)
        return;
    GameObject* hidden = CreateGameObjectWithTransform("RendererIdentityTransform");
    if (hidden == nullptr)
        return;
    hidden->SetHideFlags(kHiddenIdentityHideFlags);
    g_IdentityTransform = hidden->GetTransformPtr();
}

void Renderer::CleanupClass()
{
    // Forgotten, not destroyed: the object table goes down on its own.
    g_IdentityTransform = PPtr<Transform>();
    ClearUpdateList();
    SetSceneRendererOfObjectFunction(nullptr);
    SetPrepareRenderersFunction(nullptr);
    ReleaseRendererAnimationBindings();
    RemoveRendererLocalBounds();
}

void Renderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    // Fields may have been written directly, past the setters, so membership is tested again with
    // the current values.
    if ((mode & kDidLoadFromDisk) == 0)
        SetRenderable(m_IsRenderable);
    // Queues an active renderer even when it is already in the scene, so its node is refreshed. A
    // disabled one may be queued too; UpdateRenderer then keeps it out.
    SetInUpdateList(IsActive());
    // The key is derived and not serialized, so it is rebuilt from the layer value and order.
    RecomputeSortingKey();
}

void Renderer::CheckConsistency()
{
    Component::CheckConsistency();
    // Slots and subset table are serialized separately and can arrive with different lengths.
    ResizeSubsetIndices();
}

void Renderer::ResetToDefaults()
{
    SetMaterialCount(1);
}

int Renderer::GetLayer() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? static_cast<int>(gameObject->GetLayer()) : 0;
}

int Renderer::GetSubsetIndex(int index) const
{
    // A table read shorter than the slots (a damaged file) names no submesh for the rest.
    if (index < 0 || static_cast<size_t>(index) >= m_SubsetIndices.size())
        return index;
    return static_cast<int>(m_SubsetIndices[static_cast<size_t>(index)]);
}

void Renderer::BecameVisible()
{
    // The flag changes before the event and the message go out, so their handlers already see the
    // renderer as visible.
    BaseRenderer::RendererBecameVisible();
    FireEvent(kBecameVisibleEvent);
    MessageData data;
    SendEngineMessage(kOnBecameVisible, data);
}

void Renderer::BecameInvisible()
{
    // As in BecameVisible the flag changes first, but here the message goes out before the object
    // event.
    BaseRenderer::RendererBecameInvisible();
    MessageData data;
    SendEngineMessage(kOnBecameInvisible, data);
    FireEvent(kBecameInvisibleEvent);
}

void Renderer::SendWillRenderObject()
{
    MessageData data;
    SendEngineMessage(kOnWillRenderObject, data);
}

// Scene membership.

bool Renderer::ShouldBeInScene() const
{
    return m_Enabled && m_IsRenderable && IsActive();
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled;
    // Passes the unchanged value just to run the membership test again with the new m_Enabled.
    SetRenderable(m_IsRenderable);
}

void Renderer::SetRenderable(bool renderable)
{
    m_IsRenderable = renderable;
    // A queued renderer that has no handle yet counts as outside the scene. Disabling it at that
    // point returns below and leaves it queued; UpdateRenderer tests the state again and does not
    // add it.
    const bool should = ShouldBeInScene();
    if (should == IsInScene())
        return;
    if (should)
    {
        SetInUpdateList(true);
        return;
    }
    RemoveFromScene();
    SetInUpdateList(false);
    FireEvent(kBecameInvisibleEvent);
}

void Renderer::SetInUpdateList(bool inList)
{
    // Makes repeated calls harmless: linking a renderer twice would overwrite its links and break
    // the list.
    if (inList == m_InUpdateList)
        return;
    if (inList)
    {
        // New entries go to the tail, so renderers are updated in the order they were queued.
        m_UpdatePrevious = g_UpdateListLast;
        m_UpdateNext = nullptr;
        if (g_UpdateListLast != nullptr)
            g_UpdateListLast->m_UpdateNext = this;
        else
            g_UpdateListFirst = this;
        g_UpdateListLast = this;
    }
    else
    {
        if (m_UpdatePrevious != nullptr)
            m_UpdatePrevious->m_UpdateNext = m_UpdateNext;
        else
            g_UpdateListFirst = m_UpdateNext;
        if (m_UpdateNext != nullptr)
            m_UpdateNext->m_UpdatePrevious = m_UpdatePrevious;
        else
            g_UpdateListLast = m_UpdatePrevious;
        m_UpdatePrevious = m_UpdateNext = nullptr;
    }
    m_InUpdateList = inList;
}

void Renderer::ProcessUpdateList()
{
    // Only those queued when the pass starts: a renderer that queues itself
    // again while updated (one following its bones) waits for the next frame
    // instead of being met again at the end of this pass.
    Renderer* const last = g_UpdateListLast;
    for (Renderer* renderer = g_UpdateListFirst; renderer != nullptr;)
    {
        // Read before the unlinking, which sets m_UpdateNext to null.
        Renderer* next = renderer->m_UpdateNext;
        const bool wasLast = renderer == last;
        // Unlinked before its update, so that UpdateRenderer can queue it again; unlinking
        // afterwards would cancel that request.
        renderer->SetInUpdateList(false);
        renderer->UpdateRenderer();
        if (wasLast)
            break;
        renderer = next;
    }
}

void Renderer::ClearUpdateList()
{
    // Each removal moves the head on to the next entry, so the loop ends with both list ends null.
    while (g_UpdateListFirst != nullptr)
        g_UpdateListFirst->SetInUpdateList(false);
}

void Renderer::UpdateRenderer()
{
    // The state may have changed since the renderer was queued, so it is tested again here.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    // A locked scene answers -1 and hands out the handle once the lock ends.
    if (m_SceneHandle == -1)
        m_SceneHandle = GetRendererScene().AddRenderer(*this);
    UpdateSceneNode();
}

void Renderer::UpdateSceneNode()
{
    if (m_SceneHandle == -1)
        return;
    RendererScene& scene = GetRendererScene();
    AABB bounds;
    // Refreshes the cached transform data if it is stale and clears the dirty flags, so the node
    // gets current bounds.
    GetWorldAABB(bounds);
    scene.SetNodeBounds(m_SceneHandle, bounds);
    RendererSceneNode& node = scene.GetNode(m_SceneHandle);
    const GameObject* gameObject = GetGameObjectPtr();
    node.willRender = gameObject != nullptr && (gameObject->GetSupportedMessages() & kSupportsWillRenderObject) != 0;
    node.layer = GetLayer();
    UpdateSceneLODInfo();
}

void Renderer::UpdateSceneLODInfo()
{
    if (m_SceneHandle == -1)
        return;
    RendererSceneNode& node = GetRendererScene().GetNode(m_SceneHandle);
    // Zeroed first, so a renderer whose LOD group link was cleared does not keep the old group's
    // values.
    node.lodGroupIndex = 0;
    node.lodMask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetRendererLODInfo(*this, node.lodGroupIndex, node.lodMask);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == -1)
        return;
    // Visibility is noted before the node goes. The handle is reset before BecameInvisible sends
    // its message, so a handler sees the renderer as out of the scene, and a nested call returns
    // at the top.
    const bool wasVisible = IsVisibleInScene();
    GetRendererScene().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = -1;
    if (wasVisible)
        BecameInvisible();
}

void Renderer::SetDirtyInScene()
{
    // Two marks are needed: this one makes GetWorldAABB recompute the cached box, the other tells
    // the scene that the node's bounds are stale.
    SetBoundsDirty();
    if (m_SceneHandle != -1)
        GetRendererScene().SetBoundsDirty(m_SceneHandle);
}

void Renderer::TransformChanged()
{
    // A moved transform dirties the bounds as well. The refresh relies on it: after a non-uniform
    // scale localAABB holds scaled bounds, and only the bounds flag has them rewritten before the
    // world box is computed.
    SetTransformDirty();
    SetDirtyInScene();
}

void Renderer::OnTransformChangedMessage(MessageData&)
{
    TransformChanged();
}

void Renderer::OnLayersChangedMessage(MessageData&)
{
    if (m_SceneHandle != -1)
        GetRendererScene().GetNode(m_SceneHandle).layer = GetLayer();
}

void Renderer::OnSupportedMessagesChanged(int mask)
{
    // Takes the mask passed in and does not ask the game object, as UpdateSceneNode does.
    if (m_SceneHandle != -1)
        GetRendererScene().GetNode(m_SceneHandle).willRender = (mask & kSupportsWillRenderObject) != 0;
}

void Renderer::Deactivate(int operation)
{
    Component::Deactivate(operation);
    RemoveFromScene();
    SetInUpdateList(false);
}

// Transform data.

Transform& Renderer::GetTransformForRendering()
{
    // A non-empty subset table is what marks static batching. The game object's own transform is
    // then not used, even when no batch root resolves.
    if (IsStaticBatched())
    {
        if (Transform* root = m_StaticBatchRoot.Resolve())
            return *root;
        if (g_IdentityTransform.Resolve() == nullptr)
            CreateHiddenIdentityTransform();
        return *g_IdentityTransform.Resolve();
    }
    return *GetGameObject().GetTransformPtr();
}

void Renderer::UpdateTransformInfo()
{
    UpdateStockTransformInfo();
}

void Renderer::UpdateStockTransformInfo()
{
    Transform& transform = GetTransformForRendering();
    RendererTransformInfo& info = GetWritableTransformInfo();
    if (IsTransformDirty())
    {
        // Stays 1 when the transform type is 0, since the function then returns before the scale
        // split.
        info.invScale = 1.0f;
        info.transformType = transform.GetLocalToWorldMatrixAndType(info.worldMatrix);
    }
    if (IsBoundsDirty())
        UpdateLocalAABB();
    // Uses the transform's full matrix and not info.worldMatrix, which may still hold the
    // scale-free matrix of an earlier refresh.
    TransformAABBByMatrix(info.localAABB, transform.GetLocalToWorldMatrix(), info.worldAABB);
    if (info.transformType == 0)
        return;
    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    // Overwrites info.worldMatrix with the split result, and the scale taken out is kept beside
    // it: a uniform scale of 2 gives an invScale of 0.5.
    const int split = transform.GetWorldMatrixSplitScale(info.worldMatrix, scaleMatrix, uniformScale);
    info.invScale = 1.0f / uniformScale;
    if ((split & NonUniformScale) != 0)
    {
        // The scale-free matrix and these bounds together describe the drawn geometry.
        UpdateLocalAABB();
        // Writes the scaled box over the local one, which is why UpdateLocalAABB has to restore
        // the unscaled box first; otherwise each refresh could scale it again. A box with
        // half-size 1 on each axis and a scale of (2, 1, 1) becomes (2, 1, 1).
        TransformAABBByMatrix(info.localAABB, scaleMatrix, info.localAABB);
    }
}

Matrix4x4f Renderer::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    GetTransformForRendering().GetLocalToWorldMatrix(matrix);
    return matrix;
}

Matrix4x4f Renderer::GetWorldToLocalMatrix()
{
    Matrix4x4f matrix;
    GetTransformForRendering().GetWorldToLocalMatrix(matrix);
    return matrix;
}

void Renderer::SetLightmapTilingOffset(const Vector4f& tilingOffset)
{
    if (!(m_LightmapTilingOffset == tilingOffset))
        m_LightmapTilingOffset = tilingOffset;
}

Vector3f Renderer::GetLightProbeAnchorPosition(const Vector3f& fallback) const
{
    if (const Transform* anchor = m_LightProbeAnchor.Resolve())
        return anchor->GetPosition();
    return fallback;
}

// Materials and subsets.

void Renderer::SetMaterialCount(int count)
{
    // A negative count is ignored, and an unchanged one leaves the bounds mark alone.
    if (count < 0 || count == GetMaterialCount())
        return;
    m_Materials.resize_initialized(static_cast<size_t>(count), PPtr<Material>());
    ResizeSubsetIndices();
    SetDirtyInScene();
}

Material* Renderer::GetMaterial(int index, bool quiet)
{
    // Checked here because GetRenderMaterial reads the slot without a range check. A missing slot
    // goes on as a null material.
    Material* material = index >= 0 && index < GetMaterialCount() ? GetRenderMaterial(index) : nullptr;
    Material* instance = Material::GetInstantiatedMaterial(material, GetInstanceID(), quiet);
    if (instance != nullptr && instance != material)
    {
        // Grows the slots so that SetMaterial has a place to write, and never shrinks them. With
        // one slot and index 2 the count becomes 3, and slot 1 stays null.
        SetMaterialCount(std::max(GetMaterialCount(), index + 1));
        SetMaterial(PPtr<Material>(instance), index);
    }
    return instance;
}

void Renderer::SetSubsetIndex(int index, int subset)
{
    // Filled with 0, 1, 2 and so on, so the slots not named here keep their own index as subset.
    // Creating the table also makes IsStaticBatched true if there is at least one material slot.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_uninitialized(m_Materials.size());
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = static_cast<UInt32>(i);
    }
    if (index >= 0 && static_cast<size_t>(index) < m_SubsetIndices.size())
        m_SubsetIndices[static_cast<size_t>(index)] = static_cast<UInt32>(subset);
    SetDirtyInScene();
}

void Renderer::ResizeSubsetIndices()
{
    // An empty table stays empty, because filling it would turn an ordinary renderer into a
    // statically batched one.
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t oldSize = m_SubsetIndices.size();
    m_SubsetIndices.resize_uninitialized(m_Materials.size());
    // Only the added slots are filled, each with its own index. A table of {4, 7} grown to four
    // slots becomes {4, 7, 2, 3}; when it shrinks, the loop does not run.
    for (size_t i = oldSize; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = static_cast<UInt32>(i);
    SetDirtyInScene();
}

void Renderer::ClearSubsetIndices()
{
    // Ends static batching for this renderer, so GetTransformForRendering goes back to the game
    // object's transform.
    m_SubsetIndices.clear_dealloc();
    SetDirtyInScene();
}

// Custom properties.

void Renderer::SetPropertyBlock(const RendererPropertyBlock& block)
{
    // The copy is complete before the old block is released, so the argument may be this
    // renderer's own block.
    auto copy = std::make_unique<RendererPropertyBlock>();
    copy->CopyFrom(block);
    m_OwnedProperties = std::move(copy);
    SetCustomPropertiesPointer(m_OwnedProperties.get());
    UpdatePropertyBlockHash();
}

void Renderer::GetPropertyBlock(RendererPropertyBlock& destination) const
{
    if (m_OwnedProperties != nullptr)
        destination.CopyFrom(*m_OwnedProperties);
    else
        destination.Clear();
}

void Renderer::ClearPropertyBlock()
{
    // The pointer is cleared before the rehash, which would otherwise read the freed block; with
    // no block the hash becomes 0.
    m_OwnedProperties.reset();
    SetCustomPropertiesPointer(nullptr);
    UpdatePropertyBlockHash();
}

RendererPropertyBlock& Renderer::GetOrCreatePropertyBlock()
{
    if (m_OwnedProperties == nullptr)
    {
        // The hash is left as it was, since the new block has no values from the caller yet.
        m_OwnedProperties = std::make_unique<RendererPropertyBlock>();
        SetCustomPropertiesPointer(m_OwnedProperties.get());
    }
    return *m_OwnedProperties;
}

// Sorting.

void Renderer::RecomputeSortingKey()
{
    // Layer value -1 with order 2 gives 0x0002FFFF: the order fills the high half and the layer
    // the low half.
    SetSortingKey(MakeRendererSortingKey(m_SortingLayerValue, m_SortingOrder));
}

int Renderer::GetSortingLayerUserID() const
{
    if (m_SortingLayerValue == 0)
        return 0;
    return TagManager::GetSortingLayerUserIDFromValue(m_SortingLayerValue);
}

void Renderer::SetSortingLayerUserID(int userID)
{
    // Three forms of the layer are in play: the user ID passed in, the unique ID that is
    // serialized, and the value that goes into the sorting key. The last two are set together here
    // so they cannot drift apart.
    const UInt32 unique = static_cast<UInt32>(TagManager::GetSortingLayerUniqueIDFromUserID(userID));
    if (unique == m_SortingLayerID)
        return;
    m_SortingLayerID = unique;
    m_SortingLayerValue = static_cast<SInt16>(TagManager::GetSortingLayerValueFromUniqueID(static_cast<int>(unique)));
    RecomputeSortingKey();
}

std::string Renderer::GetSortingLayerName() const
{
    if (m_SortingLayerValue == 0)
        return std::string();
    return TagManager::GetSortingLayerNameFromValue(m_SortingLayerValue);
}

void Renderer::SetSortingLayerName(const std::string& name)
{
    const int value = TagManager::GetSortingLayerValueFromName(name);
    // Goes from name to value to user ID, so that SetSortingLayerUserID remains the one setter
    // that changes the layer and rebuilds the key.
    SetSortingLayerUserID(TagManager::GetSortingLayerUserIDFromValue(value));
}

void Renderer::SetSortingOrder(SInt16 order)
{
    if (order == m_SortingOrder)
        return;
    m_SortingOrder = order;
    RecomputeSortingKey();
}
