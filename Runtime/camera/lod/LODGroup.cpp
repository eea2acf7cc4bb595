/*
 * Connects a group of detail levels to the global LOD manager and to the scene nodes of its
 * renderers. Register obtains a manager index and CacheRenderers then stamps it, with a bit mask
 * of levels, on each renderer's node; Unregister undoes both. m_LODGroupIndex carries the state:
 * -1 is unregistered, 0 is registered but disabled, and a positive value is a manager entry.
 * Setters change a field and then call Refresh, which registers again only if the group was
 * registered before.
 */
#include "Runtime/camera/lod/LODGroup.h"

#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/core/geometry/MinMaxAABB.h"
#include "Runtime/core/math/MatrixKernels.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <limits>

IMPLEMENT_CLASS(LODGroup)
IMPLEMENT_OBJECT_SERIALIZE(LODGroup)

namespace
{
// A handle counts only if it is in range and its node still points back to this renderer;
// otherwise the node could belong to another one. Callers must expect null.
RendererSceneNode* SceneNodeOf(const RendererSceneClient& renderer)
{
    const int handle = renderer.GetSceneHandle();
    RendererScene& scene = GetRendererScene();
    if (handle < 0 || handle >= scene.GetNodeCount() || scene.GetNode(handle).renderer != &renderer)
        return nullptr;
    return &scene.GetNode(handle);
}
} // namespace

// The manager and the linked renderers hold pointers to this group, so they must be released
// before it goes away.
LODGroup::~LODGroup()
{
    Unregister();
}

void LODGroup::Reset()
{
    Component::Reset();
    m_LocalReferencePoint = Vector3f(0, 0, 0);
    m_Size = 1.0f;
    m_ScreenRelativeTransitionHeight = 0.0f;
    m_LODs.clear();
}

// Appends to the list, so the result is just these three levels only when m_LODs was empty, as
// Reset leaves it.
void LODGroup::ResetToDefaults()
{
    for (float height : {0.6f, 0.3f, 0.1f})
    {
        LOD lod;
        lod.screenRelativeHeight = height;
        m_LODs.push_back(lod);
    }
}

void LODGroup::CheckConsistency()
{
    Component::CheckConsistency();
    if (m_LODs.size() > kMaximumLODLevels)
        m_LODs.resize(kMaximumLODLevels);
}

void LODGroup::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Component::AwakeAfterLoad(mode);
    // More levels than the manager's eight switch distances never reach it.
    CheckConsistency();
    // Loading may have replaced m_LODs while the group was registered. Unregister works from the
    // cached renderers rather than from m_LODs, so it still releases those of the old list.
    Unregister();
    if (IsActive())
        Register();
}

void LODGroup::Deactivate(int operation)
{
    Component::Deactivate(operation);
    Unregister();
}

// Takes the largest axis by absolute value, so mirroring does not matter: a scale of (2, -3, 1)
// gives 3. Without a transform the scale is 1.
float LODGroup::GetWorldSpaceScale() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransformPtr() : nullptr;
    if (transform == nullptr)
        return 1.0f;
    const Vector3f scale = transform->GetWorldScaleLossy();
    return std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
}

// The result points into heights, so the caller must keep that vector alive and unchanged while
// using it. Only count is capped; the vector itself may be longer.
LODGroupLevels LODGroup::GetLevels(std::vector<float>& heights) const
{
    heights.clear();
    for (const LOD& lod : m_LODs)
        heights.push_back(lod.screenRelativeHeight);
    LODGroupLevels levels;
    levels.screenRelativeHeights = heights.data();
    levels.count = static_cast<int>(std::min<size_t>(heights.size(), kMaximumLODLevels));
    levels.screenRelativeTransitionHeight = m_ScreenRelativeTransitionHeight;
    return levels;
}

// A disabled group gets index 0 and no manager entry, but its renderers are still linked and
// stamped, so they remain claimed by this group.
void LODGroup::Register()
{
    if (m_Enabled)
    {
        const GameObject* gameObject = GetGameObjectPtr();
        const Transform* transform =
            gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransformPtr() : nullptr;
        const Vector3f worldPoint = transform != nullptr ? transform->TransformPoint(m_LocalReferencePoint)
                                                         : m_LocalReferencePoint;
        std::vector<float> heights;
        // The index must be known before CacheRenderers runs, which copies it to the nodes. The
        // size is in world units: a local size of 2 under a scale of 3 is passed as 6.
        m_LODGroupIndex =
            GetLODGroupManager().AddLODGroup(this, GetLevels(heights), worldPoint, GetWorldSpaceScale() * m_Size);
    }
    else
    {
        m_LODGroupIndex = 0;
    }
    CacheRenderers();
}

void LODGroup::CacheRenderers()
{
    for (size_t level = 0; level < m_LODs.size() && level < kMaximumLODLevels; ++level)
    {
        // Level 0 is bit 0. The mask has eight bits, one for each allowed level, which is why the
        // loop stops at the maximum even if the list is longer.
        const UInt8 bit = static_cast<UInt8>(1u << level);
        for (const LODRenderer& entry : m_LODs[level].renderers)
        {
            Object* object = Object::FindObjectByInstanceID(entry.renderer.GetInstanceID());
            RendererSceneClient* renderer = SceneRendererOfObject(object);
            if (renderer == nullptr)
                continue;
            RendererLODGroupLink* bound = renderer->GetLODGroupLink();
            RendererSceneNode* node = SceneNodeOf(*renderer);
            if (bound == nullptr)
            {
                // First sight of this renderer: claim it and start a fresh mask. It is cached even
                // without a scene node, so that its link is cleared later.
                renderer->SetLODGroupLink(this);
                if (node != nullptr)
                {
                    node->lodGroupIndex = static_cast<UInt32>(m_LODGroupIndex);
                    node->lodMask = bit;
                }
                m_CachedRenderers.push_back(renderer);
            }
            else if (bound != this)
            {
                const LODGroup* other = dynamic_cast<const LODGroup*>(bound);
                char message[512];
                std::snprintf(message, sizeof(message),
                              "Renderer '%s' is registered with more than one LODGroup ('%s' and '%s').",
                              object->GetName(), GetName(), other != nullptr ? other->GetName() : "");
                // The first group keeps the renderer; this one only warns and leaves its link and
                // mask alone.
                WarningStringObject(message, object->GetInstanceID());
            }
            else if (node != nullptr)
            {
                // The renderer was already claimed at an earlier level or entry. Used in levels 0
                // and 2, its mask becomes 1 | 4 = 5; a duplicate within one level changes nothing.
                node->lodMask |= bit;
            }
        }
    }
}

void LODGroup::ClearCachedRenderers()
{
    for (RendererSceneClient* renderer : m_CachedRenderers)
    {
        renderer->SetLODGroupLink(nullptr);
        if (RendererSceneNode* node = SceneNodeOf(*renderer))
        {
            node->lodGroupIndex = 0;
            node->lodMask = 0;
        }
    }
    m_CachedRenderers.clear();
}

// Does nothing when the group is not registered, so it can be called repeatedly. Index 0 has
// renderers to release but no manager entry to remove.
void LODGroup::Unregister()
{
    if (m_LODGroupIndex == -1)
        return;
    ClearCachedRenderers();
    if (m_LODGroupIndex != 0)
    {
        // Removal may move another group into the freed entry. That group must take over this
        // index, and so must its nodes, or they would refer to the wrong entry; hence our own
        // index is reset only afterwards.
        if (LODGroup* moved = GetLODGroupManager().RemoveLODGroup(m_LODGroupIndex))
            moved->SetLODGroupIndex(m_LODGroupIndex);
    }
    m_LODGroupIndex = -1;
}

void LODGroup::Refresh()
{
    if (m_LODGroupIndex == -1)
        return;
    Unregister();
    Register();
}

// Called when the manager has moved this group's entry. Only the index is rewritten; the level
// masks depend on m_LODs and stay valid.
void LODGroup::SetLODGroupIndex(int index)
{
    m_LODGroupIndex = index;
    for (RendererSceneClient* renderer : m_CachedRenderers)
        if (RendererSceneNode* node = SceneNodeOf(*renderer))
            node->lodGroupIndex = static_cast<UInt32>(index);
}

void LODGroup::SetLocalReferencePoint(const Vector3f& point)
{
    m_LocalReferencePoint = point;
    Refresh();
}

void LODGroup::SetSize(float size)
{
    m_Size = size;
    Refresh();
}

void LODGroup::SetLODs(const std::vector<LOD>& lods)
{
    m_LODs = lods;
    Refresh();
}

// Unlike Refresh this depends on IsActive, not on the current index. The flag has to be set first,
// because Register reads it to choose between a manager entry and index 0.
void LODGroup::SetEnabled(bool enabled)
{
    if (enabled != m_Enabled)
        m_Enabled = enabled;
    Unregister();
    if (IsActive())
        Register();
}

// Index 2 forces mask 4, while a negative index gives mask 0. The upper bound of 31 keeps the
// shift within the width of the integer.
void LODGroup::ForceLOD(int index)
{
    const char* const warning = "SetLODs: Attempting to force a LOD outside the number available LODs";
    // Signed: a negative index passes and ends the forcing below.
    if (index >= static_cast<int>(m_LODs.size()))
    {
        ReportLogEntry(warning, 0, "", 64, kLogModeWarning, 0, 0);
        return;
    }
    if (m_LODGroupIndex < 0)
    {
        ReportLogEntry(warning, 0, "", 78, kLogModeWarning, 0, 0);
        return;
    }
    // Entry 0 (disabled groups) ignores the write: its mask is never read.
    GetLODGroupManager().SetForcedMask(m_LODGroupIndex, index >= 0 && index <= 31 ? static_cast<int>(1u << index) : 0);
}

// Fits a box around the renderers of all levels in the group's space, then sets the reference
// point to its centre and the size to its longest side. Entries without a game object, local
// bounds or a rendering matrix are skipped; a renderer listed twice does not change the box.
void LODGroup::RecalculateBounds()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    Matrix4x4f worldToLocal = Matrix4x4f::identity;
    if (transform != nullptr)
        transform->GetWorldToLocalMatrix(worldToLocal);

    MinMaxAABB box;
    for (const LOD& lod : m_LODs)
    {
        for (const LODRenderer& entry : lod.renderers)
        {
            Object* object = Object::FindObjectByInstanceID(entry.renderer.GetInstanceID());
            Component* renderer = object != nullptr && object->IsDerivedFromClassID(ClassID(Component))
                                      ? static_cast<Component*>(object)
                                      : nullptr;
            GameObject* owner = renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr;
            if (owner == nullptr)
                continue;
            AABB local;
            if (!CalculateLocalAABB(*owner, local))
                continue;
            Matrix4x4f rendererMatrix;
            if (!GetRenderingMatrix(*object, rendererMatrix))
                continue;
            Matrix4x4f groupSpace;
            // Right to left: from the renderer's space to the world, then into the group's space.
            MultiplyMatrix4x4NEON(worldToLocal, rendererMatrix, groupSpace);
            AABB moved;
            TransformAABBCorners(local, groupSpace, moved);
            // Per axis, strictly smaller or larger: a NaN never enters.
            const Vector3f corners[2] = {moved.GetCenter() + moved.GetExtent(), moved.GetCenter() - moved.GetExtent()};
            for (const Vector3f& corner : corners)
                for (int axis = 0; axis < 3; ++axis)
                {
                    if (corner[axis] < box.min[axis])
                        box.min[axis] = corner[axis];
                    if (corner[axis] > box.max[axis])
                        box.max[axis] = corner[axis];
                }
        }
    }
    const float inf = std::numeric_limits<float>::infinity();
    // The box starts inverted, with min at +infinity and max at -infinity, so untouched limits
    // mean that no renderer contributed. The point then goes to the origin and the size starts
    // from 1.
    const bool empty = (box.min.x == inf && box.min.y == inf && box.min.z == inf) ||
                       (box.max.x == -inf && box.max.y == -inf && box.max.z == -inf);
    float size = 1.0f;
    if (empty)
        SetLocalReferencePoint(Vector3f(0, 0, 0));
    else
    {
        SetLocalReferencePoint((box.min + box.max) * 0.5f);
        const Vector3f sides = box.max - box.min;
        size = std::max(sides.x, std::max(sides.y, sides.z));
    }
    const float scale = GetWorldSpaceScale();
    // The check avoids dividing by a scale at or near zero, which would make the size huge or
    // infinite.
    if (scale > 0.0001f)
        size /= scale;
    SetSize(size);
}

// Rebuilds the mask from m_LODs instead of reading the cache or the node, so it does not depend on
// registration. Both -1 and 0 are reported as group 0.
void LODGroup::GetRendererLODInfo(const RendererSceneClient& renderer, UInt32& groupIndex, UInt8& mask) const
{
    groupIndex = m_LODGroupIndex > 0 ? static_cast<UInt32>(m_LODGroupIndex) : 0;
    mask = 0;
    for (size_t level = 0; level < m_LODs.size() && level < kMaximumLODLevels; ++level)
        for (const LODRenderer& entry : m_LODs[level].renderers)
            if (SceneRendererOfObject(Object::FindObjectByInstanceID(entry.renderer.GetInstanceID())) == &renderer)
                mask |= static_cast<UInt8>(1u << level);
}

// Drops the pointer so that later passes over the cache do not touch this renderer again. The last
// entry fills the gap, as the order of the cache has no meaning; an unknown renderer is ignored.
void LODGroup::ForgetRenderer(RendererSceneClient& renderer)
{
    auto it = std::find(m_CachedRenderers.begin(), m_CachedRenderers.end(), &renderer);
    if (it == m_CachedRenderers.end())
        return;
    *it = m_CachedRenderers.back();
    m_CachedRenderers.pop_back();
}
