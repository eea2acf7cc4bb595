// Transform's local state, hierarchy, change notification, repairs of loaded
// data and transfer. The world-space half is in TransformWorldSpace.cpp.

#include "Runtime/objects/model/Transform.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <cmath>
#include <cstring>
#include <vector>

// Each local setter stores its value, normalises rotations or refreshes the derived scale kind as
// needed, then goes through NotifyTransformChanged, which drops the cached matrix, marks the
// change, messages the game object and descends to the children. The tree is held twice, as a
// parent link in the child and as an ordered slot list in the parent. SetParent updates both
// sides, while CheckConsistency reconciles them after a load. Links may still be unresolved, so
// slot searches compare instance IDs rather than load anything. The two path searches call each
// other and share one depth counter.
IMPLEMENT_CLASS(Transform)
IMPLEMENT_OBJECT_SERIALIZE(Transform)

namespace
{
// Field meta flags as stored data records them.
constexpr TransferMetaFlags kLocalValueMetaFlags = 0x800;
constexpr TransferMetaFlags kChildrenMetaFlags = 0x10041;
constexpr TransferMetaFlags kFatherMetaFlags = 0x10001;

// Degree conversions: the float steps the stored Euler angles were made with.
constexpr float kDegreesToRadians = 0.017453294f;
constexpr float kRadiansToDegrees = 57.295776f;

// Lines the hierarchy reports carry, as the log's readers know them.
constexpr int kHierarchyLockedLine = 569;
constexpr int kChildNotLoadedLine = 1704;
constexpr int kChildHasOtherParentLine = 1728;
constexpr int kChildLinkedTwiceLine = 1747;

// Number of FindByPath calls now nested. It is shared by all transforms because a search passes
// from one to another, and through FindGameObjectByPath, before it returns.
int g_FindByPathDepth = 0;

// Ties the count to scope, so each early return in FindByPath gives its level back. Copying is
// deleted because a copy would count down without having counted up.
struct FindByPathDepthGuard
{
    FindByPathDepthGuard() { ++g_FindByPathDepth; }
    ~FindByPathDepthGuard() { --g_FindByPathDepth; }
    FindByPathDepthGuard(const FindByPathDepthGuard&) = delete;
    FindByPathDepthGuard& operator=(const FindByPathDepthGuard&) = delete;
};

// Null until hooks are installed; SetParent tests it before each use.
RectTransformParentHooks* g_RectTransformParentHooks = nullptr;

void ReportHierarchyError(const char* message, int line, int instanceID)
{
    ReportLogEntry(message, 0, "", line, kLogModeError, instanceID);
}

/// Whether the slot names transform, without loading anything.
bool RefersTo(const LazyPtr<Transform>& slot, const Transform* transform)
{
    // A resolved slot holds the object's address, so comparing addresses is enough. A null
    // transform therefore matches a slot that resolved to nothing.
    if (slot.IsResolved())
        return slot.GetWord() == reinterpret_cast<std::uintptr_t>(transform);
    // An unresolved slot knows just its instance ID. The null test comes first because the ID is
    // read through transform.
    return transform != nullptr && slot.GetInstanceID() == transform->GetInstanceID();
}

/// -1 when absent.
int FindChildSlot(const Transform::TransformComList& children, const Transform* transform)
{
    // The lowest matching index wins when a child is linked more than once.
    for (size_t i = 0; i < children.size(); ++i)
    {
        if (RefersTo(children[i], transform))
            return static_cast<int>(i);
    }
    return -1;
}

// The segment is a stretch of a longer path and has no terminator of its own, hence the explicit
// length. For "arm/hand" the length is 3: "arm" matches, while "army" fails on its length of 4
// before any bytes are compared.
bool NameMatchesSegment(const char* name, const char* segment, size_t length)
{
    return std::strlen(name) == length && std::memcmp(name, segment, length) == 0;
}

// Null counts as inactive, so a failed search result can be passed in directly.
bool IsActiveGameObjectOf(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActive();
}

// Null gives false, which lets SetParent pass a null new parent (make a root) without a separate
// test.
bool IsBeingDestroyed(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsBeingDestroyed();
}

bool IsActivating(const Transform* transform)
{
    const GameObject* gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

// Catches NaN and both infinities.
void ZeroIfNotFinite(float& value)
{
    if (!std::isfinite(value))
        value = 0.0f;
}
} // namespace

void SetRectTransformParentHooks(RectTransformParentHooks* hooks)
{
    g_RectTransformParentHooks = hooks;
}

RectTransformParentHooks* GetRectTransformParentHooks()
{
    return g_RectTransformParentHooks;
}

// The cached matrix gets no value here; the cleared valid flag marks it as not yet computed.
Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode),
      m_Children(kMemDynamicArray),
      m_LocalRotation(Quaternionf::identity),
      m_LocalPosition(Vector3f::zero),
      m_LocalScale(Vector3f::zero),
      m_CachedTransformType(0),
      m_CachedMatrixValid(false),
      m_HasChanged(false),
      m_LocalScaleKind(0),
      m_SendTransformChanged(false)
{
}

Transform::~Transform() = default;

// Transfer.

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kLocalValueMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kLocalValueMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kLocalValueMetaFlags);
    // The scale kind is derived and not transferred itself, so it has to follow each read of the
    // scale.
    if (transfer.IsReading())
        UpdateLocalScaleKind();
    // Copies between live objects keep their own hierarchy links, as they keep
    // their owner.
    if ((transfer.GetFlags() & kPerformCopyBetweenObjects) == 0)
    {
        transfer.Transfer(m_Children, "m_Children", kChildrenMetaFlags);
        transfer.Transfer(m_Father, "m_Father", kFatherMetaFlags);
    }
}

// Object and Component slots.

void Transform::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // World matrices of all descendants build on this pose, so they are dropped even when the
    // notification below is skipped.
    InvalidateCacheRecursive();
    // Read from a file: the scale kind came with the read and nobody listens yet.
    if ((mode & kDidLoadFromDisk) == 0)
    {
        UpdateLocalScaleKind();
        NotifyTransformChanged(LocalPoseChanged);
    }
}

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity;
    m_LocalPosition = Vector3f::zero;
    m_LocalScale = Vector3f::one;
    UpdateLocalScaleKind();
    // Set by hand because the notification, which would do the same, is skipped without a game
    // object.
    m_CachedMatrixValid = false;
    m_HasChanged = true;
    if (GetGameObjectPtr() != nullptr)
        NotifyTransformChanged(LocalPoseAndParentChanged);
}

int Transform::GetSupportedMessages()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->HandlesMessage(kOnTransformChanged) ? kSupportsTransformChanged : 0;
}

// Keeps the answer as a flag, so that NotifyTransformChanged can test a bool at each transform of
// a subtree instead of asking its game object.
void Transform::OnSupportedMessagesChanged(int mask)
{
    m_SendTransformChanged = (mask & kSupportsTransformChanged) != 0;
}

// Values are repaired first, then this Transform's place in its parent's list, then its own list
// of children.
void Transform::CheckConsistency()
{
    Super::CheckConsistency();

    for (int i = 0; i < 4; ++i)
        ZeroIfNotFinite(m_LocalRotation[i]);
    for (int i = 0; i < 3; ++i)
    {
        ZeroIfNotFinite(m_LocalPosition[i]);
        ZeroIfNotFinite(m_LocalScale[i]);
    }
    // Zeroing a component changes the length: (0.6, NaN, 0, 0.6) becomes (0.6, 0, 0, 0.6) and is
    // scaled here to about (0.707, 0, 0, 0.707). If all four were zeroed, the result is the
    // identity.
    m_LocalRotation = NormalizeRotationSafe(m_LocalRotation);
    // A repaired scale must not keep the kind of the value it replaced.
    UpdateLocalScaleKind();

    if (Transform* parent = GetParent())
    {
        // A parent that lacks this child gets it appended, so it becomes the last sibling.
        if (FindChildSlot(parent->m_Children, this) < 0)
            parent->m_Children.push_back(LazyPtr<Transform>(this));
    }

    // The index advances only at the end of the body: an erase moves the next slot into position
    // i, and stepping on would miss it.
    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
        {
            ReportHierarchyError("CheckConsistency: Transform child can't be loaded", kChildNotLoadedLine,
                                 GetInstanceID());
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        // The child's own link wins: a child that names another parent (or
        // none) does not belong here.
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + i);
            ReportHierarchyError("CheckConsistency: Transform child has another parent", kChildHasOtherParentLine,
                                 child->GetInstanceID());
            continue;
        }
        // Only later slots are searched, so the first link and its sibling position survive. [A,
        // B, A, A] becomes [A, B], with one report for A however many links were removed.
        bool removedDuplicates = false;
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (RefersTo(m_Children[j], child))
            {
                m_Children.erase(m_Children.begin() + j);
                removedDuplicates = true;
            }
            else
            {
                ++j;
            }
        }
        if (removedDuplicates)
            ReportHierarchyError(
                "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous links from parent",
                kChildLinkedTwiceLine, child->GetInstanceID());
        ++i;
    }
}

// Local state.

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    NotifyTransformChanged(PositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeRotationSafe(rotation);
    NotifyTransformChanged(RotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    m_LocalRotation = RotationFromEulerDegrees(degrees);
    NotifyTransformChanged(RotationChanged);
}

Quaternionf Transform::RotationFromEulerDegrees(const Vector3f& degrees)
{
    // The conversion works in radians: 90 degrees goes in as about 1.5708.
    return NormalizeRotationSafe(EulerToQuaternion(degrees * kDegreesToRadians));
}

Vector3f Transform::GetLocalEulerAngles() const
{
    // Normalised again because animation can write the field directly, past the setters. The
    // angles are worked out from the quaternion, so whole turns given to SetLocalEulerAngles are
    // not kept.
    return QuaternionToEuler(NormalizeRotationSafe(m_LocalRotation)) * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    // Must precede the notification, whose receivers may ask for the scale kind.
    UpdateLocalScaleKind();
    NotifyTransformChanged(LocalPoseChanged);
}

void Transform::SetLocalTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    // All fields are stored before the single notification, so no receiver sees a half-written
    // pose.
    m_LocalRotation = NormalizeRotationSafe(rotation);
    m_LocalPosition = position;
    m_LocalScale = scale;
    UpdateLocalScaleKind();
    NotifyTransformChanged(LocalPoseChanged);
}

// Hierarchy.

Transform& Transform::GetRoot()
{
    Transform* root = this;
    // Ends because SetParent refuses cycles; code that writes the parent link directly must keep
    // the chain free of them too.
    while (Transform* parent = root->GetParent())
        root = parent;
    return *root;
}

bool Transform::IsChildOf(const Transform* other) const
{
    if (other == nullptr)
        return false;
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
    {
        if (t == other)
            return true;
    }
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++depth;
    return depth;
}

int Transform::GetSiblingIndex() const
{
    const Transform* parent = GetParent();
    if (parent == nullptr)
        return 0;
    return FindChildSlot(parent->m_Children, this);
}

void Transform::SetAsLastSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    TransformComList& siblings = parent->m_Children;
    const int index = FindChildSlot(siblings, this);
    // Missing from the list or already last: nothing moves and nobody is notified.
    if (index < 0 || index == static_cast<int>(siblings.size()) - 1)
        return;
    siblings.erase(siblings.begin() + index);
    siblings.push_back(LazyPtr<Transform>(this));
    // The parent is the same, but a new sibling order is announced with the same bit, which also
    // rechecks the active state.
    NotifyTransformChanged(ParentChanged);
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    TransformComList& siblings = parent->m_Children;
    const int index = FindChildSlot(siblings, this);
    // Covers both -1 (not in the list) and 0 (already first).
    if (index <= 0)
        return;
    siblings.erase(siblings.begin() + index);
    siblings.insert(siblings.begin(), LazyPtr<Transform>(this));
    NotifyTransformChanged(ParentChanged);
}

void Transform::SetSiblingIndex(int index)
{
    if (index <= 0)
    {
        SetAsFirstSibling();
        return;
    }
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    // Also keeps the insert below in bounds. With four siblings, 3 and anything above it mean
    // last.
    if (index >= static_cast<int>(siblings.size()) - 1)
    {
        SetAsLastSibling();
        return;
    }
    const int current = FindChildSlot(siblings, this);
    if (current < 0)
        return;
    // Erasing before inserting makes index the final position in either direction. In [A, B, C,
    // D], moving A to 2 gives [B, C, A, D], and moving D to 1 gives [A, D, B, C].
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + index, LazyPtr<Transform>(this));
    NotifyTransformChanged(ParentChanged);
}

void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    // Trying the last slot first avoids the search and the shifting when children are removed from
    // the back.
    if (!siblings.empty() && RefersTo(siblings.back(), this))
    {
        siblings.pop_back();
        return;
    }
    const int index = FindChildSlot(siblings, this);
    if (index >= 0)
        siblings.erase(siblings.begin() + index);
}

bool Transform::SetParent(Transform* newParent, int mode)
{
    if (IsBeingDestroyed(this) || IsBeingDestroyed(newParent))
        return false;

    // Kept now, since the parent link is overwritten below while the old list still has to be
    // edited.
    Transform* oldParent = GetParent();
    if (IsActivating(oldParent) || IsActivating(newParent))
    {
        ReportHierarchyError("Cannot change GameObject hierarchy while activating or deactivating the parent.",
                             kHierarchyLockedLine, GetInstanceID());
        return false;
    }

    // Meeting this Transform on the way up means newParent is itself or one of its descendants.
    // With A above B above C, A.SetParent(C) walks C, B, A and is refused.
    for (const Transform* t = newParent; t != nullptr; t = t->GetParent())
    {
        if (t == this)
            return false;
    }

    // The world pose has to be read before the links change; afterwards the same calls would
    // answer for the new parent.
    Vector3f worldPosition = GetPosition();
    const Quaternionf worldRotation = GetRotation();
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();

    // Stays null without hooks or without a rect transform, and then neither hook is called.
    Component* rectTransform = nullptr;
    RectTransformParentState rectState = {};
    if (g_RectTransformParentHooks != nullptr)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            rectTransform = gameObject->FindComponentDerivedFrom(ClassID(RectTransform));
        if (rectTransform != nullptr)
            g_RectTransformParentHooks->BeforeParentChange(*rectTransform, worldPosition, rectState);
    }

    // Removing before appending avoids a double link when the parent stays the same; the child
    // then moves to the end, [A, B, C] becoming [B, C, A] for A.
    if (oldParent != nullptr)
    {
        const int index = FindChildSlot(oldParent->m_Children, this);
        if (index >= 0)
            oldParent->m_Children.erase(oldParent->m_Children.begin() + index);
    }
    if (newParent != nullptr)
        newParent->m_Children.push_back(LazyPtr<Transform>(this));
    m_Father = newParent;

    if ((mode & kDontNotifyTransformChanged) == 0)
    {
        if ((mode & kWorldPositionStays) != 0)
        {
            // Rotation goes before the scale, because SetWorldRotationAndScale solves for the
            // local scale alone and so depends on the rotation already stored.
            SetRotation(worldRotation);
            SetPosition(worldPosition);
            SetWorldRotationAndScale(worldRotationAndScale);
            if (rectTransform != nullptr && g_RectTransformParentHooks != nullptr)
                g_RectTransformParentHooks->AfterParentChange(*rectTransform, worldPosition, rectState);
            // Sent after the rect hook, so receivers of this message find the anchored values
            // already recomputed.
            NotifyTransformChanged(ParentChanged);
        }
        else
        {
            // The local values are kept, so the world pose may jump: local (1, 0, 0) of a former
            // root lands at (6, 0, 0) under an unrotated, unscaled parent at (5, 0, 0).
            NotifyTransformChanged(LocalPoseAndParentChanged);
        }
    }

    // Needed for kDontNotifyTransformChanged, where nothing above has dropped the subtree's
    // matrices, which were built under the old parent.
    InvalidateCacheRecursive();
    return true;
}

// Searches.

Transform* Transform::FindByPath(const char* path)
{
    FindByPathDepthGuard guard;
    if (g_FindByPathDepth > kMaxFindByPathDepth)
        return nullptr;
    // Reached when a path is used up by a trailing slash, so "a/" finds the same child as "a".
    if (path[0] == '\0')
        return this;

    // The dots must fill the whole segment, so a child named "..x" is still matched by name. For
    // "../a" the parent continues with "a".
    if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        Transform* parent = GetParent();
        if (path[2] == '\0' || parent == nullptr)
            return parent;
        return parent->FindByPath(path + 3);
    }

    // An empty segment also ends up here: "a//b" reaches child a with "/b" left, which restarts
    // the search at the roots.
    if (path[0] == '/')
        return FindGameObjectByPath(path);

    // Splits off the first segment: "arm/hand" gives length 3 and leaves "hand" for the child.
    const char* slash = std::strchr(path, '/');
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr || !NameMatchesSegment(child->GetName(), path, length))
            continue;
        if (slash == nullptr)
            return child;
        // Same-named siblings are all tried: the first may lack the rest.
        if (Transform* found = child->FindByPath(slash + 1))
            return found;
    }
    return nullptr;
}

Transform* FindGameObjectByPath(const char* path)
{
    const bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    // An empty path or a lone "/" names no object.
    if (path[0] == '\0')
        return nullptr;
    GameObjectLists* lists = GetGameObjectLists();
    if (lists == nullptr)
        return nullptr;

    const char* slash = std::strchr(path, '/');
    const size_t length = slash != nullptr ? static_cast<size_t>(slash - path) : std::strlen(path);
    for (GameObjectListNode* head : {&lists->tagged, &lists->untagged})
    {
        // The list is a ring whose head carries no object, so coming back to head ends it; the
        // null test ends a list that is not linked up.
        for (GameObjectListNode* node = head->next; node != nullptr && node != head; node = node->next)
        {
            GameObject* gameObject = node->owner;
            if (gameObject == nullptr || !NameMatchesSegment(gameObject->GetName(), path, length))
                continue;
            // Exactly class Transform: a rect transform's game object is passed over.
            Component* component = gameObject->FindComponentOfExactClass(ClassID(Transform));
            if (component == nullptr)
                continue;
            Transform* transform = static_cast<Transform*>(component);
            if (rootsOnly && transform->GetParent() != nullptr)
                continue;
            if (slash == nullptr)
            {
                // An inactive match does not end the search, as a later object of the same name
                // may be active.
                if (gameObject->IsActive())
                    return transform;
                continue;
            }
            Transform* found = transform->FindByPath(slash + 1);
            // A null result fails this test as well, and the search moves on to the next object
            // with a matching first segment.
            if (IsActiveGameObjectOf(found))
                return found;
        }
    }
    return nullptr;
}

// Activity is not tested, so transforms of inactive game objects are found too.
Transform* Transform::FindDescendantByName(const char* name)
{
    if (std::strcmp(GetName(), name) == 0)
        return this;
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
            continue;
        if (Transform* found = child->FindDescendantByName(name))
            return found;
    }
    return nullptr;
}

std::string Transform::GetTransformPath(const Transform* root) const
{
    // Collected bottom up, then joined top down.
    std::vector<const char*> names;
    // root itself is left out. With A above B above C, C's path is "B/C" for root A and "A/B/C"
    // for null; a Transform asked for its path from itself gives an empty string.
    for (const Transform* t = this; t != nullptr && t != root; t = t->GetParent())
        names.push_back(t->GetName());
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        AppendTransformPath(path, *it);
    return path;
}

bool IsTransformClass(int classID)
{
    return classID == ClassID(Transform) || IsDerivedFrom(classID, ClassID(Transform));
}

void AppendTransformPath(std::string& path, const char* name)
{
    if (!path.empty())
        path += '/';
    path += name;
}

// All receivers share one data object, so what one writes into it the next can read.
void Transform::BroadcastEngineMessage(const MessageDescriptor& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendEngineMessage(message, data);
    // The size is read again on each turn, since a handler may change the list of children.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->BroadcastEngineMessage(message, data);
    }
}

// Change notification.

void Transform::NotifyTransformChanged(int mask)
{
    // Cleared before the message goes out, so a handler that asks for this Transform's world
    // matrix gets a recomputed one. Ancestors within the notified subtree were cleared earlier, as
    // parents go first.
    m_CachedMatrixValid = false;
    m_HasChanged = true;
    if (m_SendTransformChanged)
    {
        MessageData data = MessageData::FromInt(mask);
        SendEngineMessage(kOnTransformChanged, data);
    }
    // The active state depends on the ancestors. The bit is passed down with the mask, so
    // descendants' game objects recheck theirs as well.
    if ((mask & ParentChanged) != 0)
    {
        if (GameObject* gameObject = GetGameObjectPtr())
            gameObject->RecheckActiveState();
    }
    // A child's world position moves with any change above it.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        // Bits only accumulate on the way down: RotationChanged here arrives at a child as
        // RotationChanged | PositionChanged, because the child swings around this Transform.
        if (Transform* child = m_Children[i].Resolve())
            child->NotifyTransformChanged(mask | PositionChanged);
    }
}

void Transform::InvalidateCacheRecursive()
{
    m_CachedMatrixValid = false;
    m_HasChanged = true;
    // Descends even below a Transform whose cache was already invalid, because the change mark
    // must still reach all descendants.
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        if (Transform* child = m_Children[i].Resolve())
            child->InvalidateCacheRecursive();
    }
}
