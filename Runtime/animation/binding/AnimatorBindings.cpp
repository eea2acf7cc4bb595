/*
 * Ties the value list of an AnimationSetBindings to the transforms and properties of one hierarchy
 * and writes evaluated values back to them. Both generic layouts go through BuildGenericBindings,
 * which walks the hierarchy, cuts off constant transforms that need no writing, and builds bound
 * records, defaults and per-node indices. The records watch their objects and clear the pointers
 * on destruction. Value indices are running counts per kind, so loops that rebuild them must count
 * skipped bindings too. WriteSkeletonPoseToTransforms and WriteBoundTransforms announce no change
 * themselves; NotifyBoundTransforms does that.
 */
#include "Runtime/animation/binding/AnimatorBindings.h"

#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <cmath>

sarvel::float4 ToFloat4(const Vector3f& v)
{
    return sarvel::float4(v.x, v.y, v.z, 0.0f);
}

Vector3f ToVector3(const sarvel::float4& v)
{
    return Vector3f(v[0], v[1], v[2]);
}

// Blended quaternions need not have unit length, so the value is normalised before a transform
// receives it.
Quaternionf ToQuaternion(const sarvel::float4& q)
{
    const sarvel::float4 n = sarvel::normalize4(q);
    return Quaternionf(n[0], n[1], n[2], n[3]);
}

sarvel::float4 ToFloat4(const Quaternionf& q)
{
    return sarvel::float4(q.x, q.y, q.z, q.w);
}

namespace
{
// A constant transform whose components all lie closer than this to its default counts as already
// holding it.
constexpr float kConstantTolerance = 1e-5f;

// One transform found by Walk. path is the hash of the names below the root; index is its place in
// the array that NodeLookup selects, or -1.
struct WalkEntry
{
    uint32_t path;
    Transform* transform;
    int32_t index;
};

// Chooses what a path hash is looked up in: the skeleton's own node IDs or the avatar's separate
// name ID array.
enum class NodeLookup
{
    kSkeleton,
    kNameID,
};

const sarvel::Skeleton* AvatarSkeleton(const sarvel::AvatarConstant* avatar)
{
    return avatar != nullptr ? avatar->m_AvatarSkeleton.Get() : nullptr;
}

// A linear search in which the first match wins; -1 covers a missing avatar and an unknown hash
// alike.
int32_t NameIDIndex(const sarvel::AvatarConstant* avatar, uint32_t path)
{
    if (avatar == nullptr)
        return -1;
    const uint32_t* ids = avatar->m_SkeletonNameIDArray.Get();
    for (uint32_t i = 0; i < avatar->m_SkeletonNameIDCount; ++i)
        if (ids[i] == path)
            return static_cast<int32_t>(i);
    return -1;
}

int32_t FindNode(const sarvel::AvatarConstant* avatar, uint32_t id)
{
    const sarvel::Skeleton* skeleton = AvatarSkeleton(avatar);
    return skeleton != nullptr ? sarvel::SkeletonFindNode(skeleton, id) : -1;
}

// Goes depth first, each parent before its children, starting at the root with hash 0. isRoot is
// true only for the root, which lets AppendPathHash tell a first name from one that extends a
// longer path. Siblings of the same name get the same hash, and list order then decides which of
// them FindPath returns.
void Walk(Transform& transform, uint32_t path, bool isRoot, const sarvel::AvatarConstant* avatar, NodeLookup lookup,
          dynamic_array<WalkEntry>& out)
{
    const int32_t index = lookup == NodeLookup::kSkeleton ? FindNode(avatar, path) : NameIDIndex(avatar, path);
    out.push_back({path, &transform, index});
    for (int i = 0; i < transform.GetChildCount(); ++i)
    {
        if (Transform* child = transform.GetChild(i))
            Walk(*child, AppendPathHash(path, isRoot, child->GetName()), false, avatar, lookup, out);
    }
}

// The result points into the list, so it stays valid only while the list does not grow.
const WalkEntry* FindPath(const dynamic_array<WalkEntry>& list, uint32_t path)
{
    for (const WalkEntry& entry : list)
        if (entry.path == path)
            return &entry;
    return nullptr;
}

// Destroy callbacks: the record forgets the object.

void ForgetInTransformBindings(void* user, Object* object, int event)
{
    if (event != kWillDestroyEvent)
        return;
    // user is the record that was passed to Watch, so the record must keep its address until
    // Unwatch has run.
    AnimatorTransformBindings& bindings = *static_cast<AnimatorTransformBindings*>(user);
    for (uint32_t i = 0; i < bindings.nodeCount; ++i)
        if (bindings.nodeTransforms[i] == object)
            bindings.nodeTransforms[i] = nullptr;
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
        if (bindings.exposed[i].transform == object)
            bindings.exposed[i].transform = nullptr;
}

// Clears the type together with the pointer, because WriteBoundFloats and WriteBoundPPtrs decide
// by bindType whether to write.
void ForgetCurve(GenericBoundCurve& bound, const Object* object)
{
    if (bound.targetObject == object)
    {
        bound.targetObject = nullptr;
        bound.bindType = kUnbound;
    }
}

// The loops do not stop at the first match: one transform can have separate position, rotation and
// scale records, and one object can be the target of several curves.
void ForgetInGenericBindings(void* user, Object* object, int event)
{
    if (event != kWillDestroyEvent)
        return;
    AnimatorGenericBindings& bindings = *static_cast<AnimatorGenericBindings*>(user);
    for (uint32_t i = 0; i < bindings.boundTransformCount; ++i)
        if (bindings.boundTransforms[i].transform == object)
            bindings.boundTransforms[i].transform = nullptr;
    for (uint32_t i = 0; i < bindings.floatCount; ++i)
        ForgetCurve(bindings.floats[i], object);
    for (uint32_t i = 0; i < bindings.pptrCount; ++i)
        ForgetCurve(bindings.pptrs[i], object);
}

// An object with several bound values is registered once per record, so its destruction calls back
// a single time. Null targets, left by unresolved paths, are skipped.
void Watch(Object* object, ObjectEventCallback callback, void* user)
{
    if (object != nullptr && !object->HasEventCallback(callback, user))
        object->AddEventCallback(callback, user);
}

void Unwatch(Object* object, ObjectEventCallback callback, void* user)
{
    if (object != nullptr)
        object->RemoveEventCallback(callback, user);
}

// Compares component by component, and only as many as the attribute has. A rotation held as q and
// as -q counts as different although it is the same rotation, so its binding is then kept and
// written.
bool Differs(const float* defaults, const float* current, int count)
{
    for (int c = 0; c < count; ++c)
        if (std::fabs(defaults[c] - current[c]) >= kConstantTolerance)
            return true;
    return false;
}

/// The current value of a transform binding, x y z (w) in floats.
void CurrentValue(const Transform& transform, uint32_t attribute, float out[4])
{
    if (attribute == 2)
    {
        const Quaternionf& q = transform.GetLocalRotation();
        out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w;
        return;
    }
    const Vector3f& v = attribute == 1 ? transform.GetLocalPosition() : transform.GetLocalScale();
    out[0] = v.x, out[1] = v.y, out[2] = v.z, out[3] = 0.0f;
}

// Reads the avatar's default pose in place of a live transform. found is false if the path has no
// node, there is no pose, or the pose is too short for the node; out is then left unset.
void DefaultPoseValue(const sarvel::AvatarConstant* avatar, uint32_t path, uint32_t attribute, float out[4],
                      bool& found)
{
    const int32_t node = FindNode(avatar, path);
    const sarvel::SkeletonPose* pose = avatar != nullptr ? avatar->m_DefaultPose.Get() : nullptr;
    found = node >= 0 && pose != nullptr && static_cast<uint32_t>(node) < pose->m_Count;
    if (!found)
        return;
    const sarvel::xform& x = pose->m_X.Get()[node];
    const sarvel::float4& v = attribute == 1 ? x.t : attribute == 2 ? x.q : x.s;
    for (int c = 0; c < 4; ++c)
        out[c] = v[c];
}

int CurveCountOf(uint32_t attribute)
{
    return attribute == 2 ? 4 : 3;
}

/// The first transform binding past the kept ones: one past the last
/// constant binding whose current value differs from its default.
uint32_t CountBoundTransforms(const AnimationSetBindings& set, bool optimise,
                              const dynamic_array<const WalkEntry*>& targets, const sarvel::AvatarConstant* avatar,
                              bool fromAvatar)
{
    if (!optimise)
        return set.transformBindingCount;
    // Bindings can only be cut from the tail, so one that differs keeps all those before it. With
    // 4 animated bindings followed by a constant position, rotation and scale, a differing
    // rotation at index 5 gives e = 6: the position stays bound and only the scale is dropped.
    uint32_t e = set.animatedTransformCount;
    uint32_t offset = 0;
    for (uint32_t i = set.animatedTransformCount; i < set.transformBindingCount; ++i)
    {
        const TransformBinding& binding = set.transformBindings[i];
        const int count = CurveCountOf(binding.attribute);
        const float* defaults = set.defaultValues + offset;
        // Advances before any target is looked at, since the defaults hold values for missing
        // targets as well. In the same example the three offsets are 0, 3 and 7.
        offset += static_cast<uint32_t>(count);
        float current[4];
        bool found = false;
        if (fromAvatar)
            DefaultPoseValue(avatar, binding.path, binding.attribute, current, found);
        else if (targets[i] != nullptr)
        {
            CurrentValue(*targets[i]->transform, binding.attribute, current);
            found = true;
        }
        if (found && Differs(defaults, current, count))
            e = i + 1;
    }
    return e;
}

// True if the layer's skeleton mask gives the root motion bone a weight above zero. A layer
// without a mask, or an avatar without a usable bone index, gives false. The skeleton test also
// covers a null avatar, which is why it comes before the first read through avatar.
bool LayerHasRootMotion(const sarvel::LayerConstant* layer, const sarvel::AvatarConstant* avatar)
{
    const sarvel::Skeleton* skeleton = AvatarSkeleton(avatar);
    if (layer == nullptr || skeleton == nullptr || avatar->m_RootMotionBoneIndex < 0 ||
        static_cast<uint32_t>(avatar->m_RootMotionBoneIndex) >= skeleton->m_Count)
        return false;
    const uint32_t id = skeleton->m_ID.Get()[avatar->m_RootMotionBoneIndex];
    const sarvel::SkeletonMask* mask = layer->m_SkeletonMask.Get();
    if (mask == nullptr)
        return false;
    const sarvel::SkeletonMaskElement* elements = mask->m_Data.Get();
    for (uint32_t k = 0; k < mask->m_Count; ++k)
        if (elements[k].m_PathHash == id && elements[k].m_Weight > 0.0f)
            return true;
    return false;
}

/// Steps 3 to 8 common to both layouts.
AnimatorGenericBindings* BuildGenericBindings(const AnimationSetBindings& set, Transform& root,
                                              const sarvel::AvatarConstant* avatar,
                                              const sarvel::ControllerConstant* controller, bool optimise,
                                              sarvel::memory::Allocator& allocator, bool fromAvatar)
{
    dynamic_array<WalkEntry> list(kMemTempAlloc);
    Walk(root, 0, true, avatar, fromAvatar ? NodeLookup::kNameID : NodeLookup::kSkeleton, list);
    dynamic_array<const WalkEntry*> transformTargets(kMemTempAlloc);
    transformTargets.resize_initialized(set.transformBindingCount, nullptr);
    if (!fromAvatar)
    {
        for (uint32_t i = 0; i < set.transformBindingCount; ++i)
            transformTargets[i] = FindPath(list, set.transformBindings[i].path);
    }

    AnimatorGenericBindings* bindings = sarvel::memory::New<AnimatorGenericBindings>(allocator);
    const uint32_t e = CountBoundTransforms(set, optimise, transformTargets, avatar, fromAvatar);
    // True when every constant transform was cut off, because each one that was found already
    // holds its default.
    bindings->defaultsComplete = optimise && e == set.animatedTransformCount;

    // Bound transform records (only with the hierarchy).
    if (!fromAvatar)
    {
        bindings->boundTransformCount = e;
        bindings->boundTransforms = sarvel::memory::NewArray<BoundTransform>(allocator, e);
        int32_t kindIndex[3] = {};
        for (uint32_t i = 0; i < e; ++i)
        {
            const uint32_t kind = set.transformBindings[i].attribute;
            BoundTransform& record = bindings->boundTransforms[i];
            record.kind = kind;
            record.transform = transformTargets[i] != nullptr ? transformTargets[i]->transform : nullptr;
            // The index is taken before the test for a missing target, so an unresolved binding
            // still uses up its number. If position a is missing and position b follows, b gets
            // index 1, which is also its index in the value array.
            const int32_t index = kind >= 1 && kind <= 3 ? kindIndex[kind - 1]++ : -1;
            if (record.transform == nullptr)
                continue;
            // The bits are those WriteRootTransform uses: 1 for position, 2 for rotation, 8 for
            // scale. Position and rotation are reported together as 3, and a scale record makes it
            // 11.
            bindings->transformChangedMask |= kind == 3 ? 11 : 3;
            // The root's indices are kept apart so that WriteRootTransform can write the root
            // alone, while WriteBoundTransforms can be told to skip it.
            if (record.transform == &root)
            {
                if (kind == 1)
                    bindings->rootPositionIndex = index;
                else if (kind == 2)
                    bindings->rootRotationIndex = index;
                else if (kind == 3)
                    bindings->rootScaleIndex = index;
            }
        }
    }

    // Floats and object references.
    auto targetOf = [&](uint32_t path) -> Transform* {
        if (!fromAvatar)
        {
            const WalkEntry* entry = FindPath(list, path);
            return entry != nullptr ? entry->transform : nullptr;
        }
        // The binding's path gives a skeleton node, and the transform whose name ID has the same
        // index is the target, even if it lies at another path below the root. This relies on the
        // name ID array following the skeleton's node order.
        const int32_t node = FindNode(avatar, path);
        if (node < 0)
            return nullptr;
        for (const WalkEntry& entry : list)
            if (entry.index == node)
                return entry.transform;
        return nullptr;
    };
    bindings->floatCount = set.floatBindingCount;
    bindings->floats = sarvel::memory::NewArray<GenericBoundCurve>(allocator, set.floatBindingCount);
    // A curve without a target keeps its slot, so floats[i] belongs to float value i in any case.
    for (uint32_t i = 0; i < set.floatBindingCount; ++i)
    {
        if (Transform* target = targetOf(set.floatBindings[i].path))
            BindGenericFloat(set.floatBindings[i], *target, bindings->floats[i]);
    }
    bindings->pptrCount = set.pptrBindingCount;
    bindings->pptrs = sarvel::memory::NewArray<GenericBoundCurve>(allocator, set.pptrBindingCount);
    for (uint32_t i = 0; i < set.pptrBindingCount; ++i)
    {
        if (Transform* target = targetOf(set.pptrBindings[i].path))
            BindGenericPPtr(set.pptrBindings[i], *target, bindings->pptrs[i]);
    }

    // The defaults record.
    AnimatorDefaults& defaults = bindings->defaults;
    const AnimationSet* animationSet = set.animationSet;
    // These three are borrowed: avatar, controller and animation set must outlive the record, and
    // DestroyAnimatorGenericBindings does not free them.
    defaults.avatar = avatar;
    defaults.controller = controller;
    defaults.animationSet = animationSet;
    // The set lists floats, then references, then transforms, so a shorter copy loses exactly the
    // constant transforms that were cut off. With 2 floats, 1 reference and 7 transforms of which
    // e = 6 stay, 9 of the 10 values remain.
    defaults.constant = sarvel::CopyValueArrayConstant(animationSet->m_ValueArrayConstant,
                                                       set.floatBindingCount + set.pptrBindingCount + e, allocator);
    defaults.values = sarvel::CreateValueArray(defaults.constant, allocator);
    const sarvel::Skeleton* skeleton = AvatarSkeleton(avatar);
    defaults.nodeCount = skeleton != nullptr ? skeleton->m_Count : 0;
    defaults.nodeIndices = sarvel::memory::NewArray<SkeletonNodeValueIndices>(allocator, defaults.nodeCount);
    defaults.layerCount = controller != nullptr ? controller->m_LayerCount : 0;
    defaults.layerHasRootMotion = sarvel::memory::NewArray<bool>(allocator, defaults.layerCount);
    for (uint32_t layer = 0; layer < defaults.layerCount; ++layer)
        defaults.layerHasRootMotion[layer] = LayerHasRootMotion(controller->m_LayerArray.Get()[layer].Get(), avatar);
    {
        // Notes for each skeleton node which values hold its position, rotation and scale. A path
        // without a node still advances the counter.
        int32_t kindIndex[3] = {};
        for (uint32_t i = 0; i < e; ++i)
        {
            const uint32_t kind = set.transformBindings[i].attribute;
            if (kind < 1 || kind > 3)
                continue;
            const int32_t index = kindIndex[kind - 1]++;
            const int32_t node = FindNode(avatar, set.transformBindings[i].path);
            if (node < 0 || static_cast<uint32_t>(node) >= defaults.nodeCount)
                continue;
            SkeletonNodeValueIndices& indices = defaults.nodeIndices[node];
            (kind == 1 ? indices.position : kind == 2 ? indices.rotation : indices.scale) = index;
        }
    }

    // Watch every bound object.
    for (uint32_t i = 0; i < bindings->boundTransformCount; ++i)
        Watch(bindings->boundTransforms[i].transform, ForgetInGenericBindings, bindings);
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        Watch(bindings->floats[i].targetObject, ForgetInGenericBindings, bindings);
    for (uint32_t i = 0; i < bindings->pptrCount; ++i)
        Watch(bindings->pptrs[i].targetObject, ForgetInGenericBindings, bindings);

    // Default values: what the bound properties hold now.
    sarvel::ValueArray& values = *defaults.values;
    if (!fromAvatar)
    {
        int32_t kindIndex[3] = {};
        for (uint32_t i = 0; i < bindings->boundTransformCount; ++i)
        {
            const BoundTransform& record = bindings->boundTransforms[i];
            if (record.kind < 1 || record.kind > 3)
                continue;
            const int32_t index = kindIndex[record.kind - 1]++;
            if (record.transform == nullptr)
                continue;
            if (record.kind == 1)
                values.m_PositionValues.Get()[index] = ToFloat4(record.transform->GetLocalPosition());
            else if (record.kind == 3)
                values.m_ScaleValues.Get()[index] = ToFloat4(record.transform->GetLocalScale());
            else
            {
                const Quaternionf& q = record.transform->GetLocalRotation();
                values.m_QuaternionValues.Get()[index] = sarvel::float4(q.x, q.y, q.z, q.w);
            }
        }
    }
    else if (const sarvel::SkeletonPose* pose = avatar != nullptr ? avatar->m_DefaultPose.Get() : nullptr)
    {
        // In the avatar layout the default pose stands in for the transforms' current values and
        // is reached through nodeIndices. The loop checks both counts, as skeleton and pose each
        // carry their own.
        for (uint32_t node = 0; node < defaults.nodeCount && node < pose->m_Count; ++node)
        {
            const SkeletonNodeValueIndices& indices = defaults.nodeIndices[node];
            const sarvel::xform& x = pose->m_X.Get()[node];
            if (indices.position >= 0)
                values.m_PositionValues.Get()[indices.position] = x.t;
            if (indices.rotation >= 0)
                values.m_QuaternionValues.Get()[indices.rotation] = x.q;
            if (indices.scale >= 0)
                values.m_ScaleValues.Get()[indices.scale] = x.s;
        }
    }
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        values.m_FloatValues.Get()[i] = GetBoundCurveFloatValue(bindings->floats[i]);
    for (uint32_t i = 0; i < bindings->pptrCount; ++i)
        values.m_IntValues.Get()[i] = GetBoundCurvePPtrValue(bindings->pptrs[i]);
    // Comes after the floats were read from their objects, so that a float driven by a controller
    // parameter starts from the parameter's default instead.
    if (controller != nullptr && controller->m_Values.Get() != nullptr && controller->m_DefaultValues.Get() != nullptr)
        sarvel::ValueArrayCopyScatter(controller->m_Values.Get(), controller->m_DefaultValues.Get(), defaults.constant,
                                      defaults.values, animationSet->m_ControllerParameterMap);
    return bindings;
}

// With a hierarchy only the root's children are notified; WriteRootTransform notifies the root for
// its own changes. Without one the root itself receives the mask.
void NotifyTree(Transform& root, int mask, bool hasHierarchy)
{
    if (!hasHierarchy)
    {
        root.NotifyTransformChanged(mask);
        return;
    }
    for (int i = 0; i < root.GetChildCount(); ++i)
    {
        if (Transform* child = root.GetChild(i))
            child->NotifyTransformChanged(mask);
    }
}
} // namespace

AnimatorTransformBindings* CreateAnimatorTransformBindings(Transform& root, const sarvel::AvatarConstant* avatar,
                                                           sarvel::memory::Allocator& allocator)
{
    AnimatorTransformBindings* bindings = sarvel::memory::New<AnimatorTransformBindings>(allocator);
    const sarvel::Skeleton* skeleton = AvatarSkeleton(avatar);
    // Without a usable skeleton the caller gets an empty record, not null, and still has to
    // destroy it.
    if (skeleton == nullptr || skeleton->m_Count == 0)
        return bindings;
    dynamic_array<WalkEntry> list(kMemTempAlloc);
    Walk(root, 0, true, avatar, NodeLookup::kSkeleton, list);
    bindings->nodeCount = skeleton->m_Count;
    bindings->nodeTransforms = sarvel::memory::NewArray<Transform*>(allocator, skeleton->m_Count);
    // The human bones and the chain above the first of them.
    dynamic_array<uint8_t> wanted(kMemTempAlloc);
    wanted.resize_initialized(skeleton->m_Count, 0);
    const int32_t* human = avatar->m_HumanSkeletonIndexArray.Get();
    const sarvel::Node* nodes = skeleton->m_Node.Get();
    if (avatar->m_HumanSkeletonIndexCount > 0)
    {
        // Climbs from the first human bone to the top. With human[0] = 3 and the parents 1, 0 and
        // -1 in turn, nodes 3, 1 and 0 are marked. This has to run before the human bones are
        // marked below, or the climb would end at its first node.
        for (int32_t node = human[0]; node >= 0 && static_cast<uint32_t>(node) < skeleton->m_Count;
             node = nodes[node].m_ParentId)
        {
            // Only this loop has marked nodes so far, so meeting a marked one means that the
            // parent links run in a circle.
            if (wanted[node] != 0)
                break;
            wanted[node] = 1;
        }
    }
    for (uint32_t i = 0; i < avatar->m_HumanSkeletonIndexCount; ++i)
        if (human[i] >= 0 && static_cast<uint32_t>(human[i]) < skeleton->m_Count)
            wanted[human[i]] = 1;
    for (const WalkEntry& entry : list)
    {
        // If two transforms share a path hash, the first in walk order keeps the node.
        if (entry.index >= 0 && wanted[entry.index] != 0 && bindings->nodeTransforms[entry.index] == nullptr)
        {
            bindings->nodeTransforms[entry.index] = entry.transform;
            bindings->transformChangedMask = 3;
        }
    }
    for (uint32_t i = 0; i < bindings->nodeCount; ++i)
        Watch(bindings->nodeTransforms[i], ForgetInTransformBindings, bindings);
    return bindings;
}

// Considers only the root's direct children and keeps those that match the avatar by their own
// name or by the root bone of their skinned mesh. The matches are gathered first so that the final
// array has the exact size.
AnimatorTransformBindings* CreateExposedTransformBindings(Transform& root, const sarvel::AvatarConstant* avatar,
                                                          sarvel::memory::Allocator& allocator)
{
    AnimatorTransformBindings* bindings = sarvel::memory::New<AnimatorTransformBindings>(allocator);
    dynamic_array<ExposedTransform> kept(kMemTempAlloc);
    for (int i = 0; i < root.GetChildCount(); ++i)
    {
        Transform* child = root.GetChild(i);
        if (child == nullptr)
            continue;
        ExposedTransform entry;
        entry.transform = child;
        entry.nameIndex = NameIDIndex(avatar, AppendPathHash(0, true, child->GetName()));
        GameObject* gameObject = child->GetGameObjectPtr();
        SkinnedMeshRenderer* skin =
            gameObject != nullptr
                ? static_cast<SkinnedMeshRenderer*>(gameObject->FindComponentDerivedFrom(ClassID(SkinnedMeshRenderer)))
                : nullptr;
        const Mesh* mesh = skin != nullptr ? skin->GetMesh() : nullptr;
        if (mesh != nullptr && mesh->GetRootBoneNameHash() != 0)
            entry.skeletonIndex = FindNode(avatar, mesh->GetRootBoneNameHash());
        if (entry.skeletonIndex >= 0 || entry.nameIndex >= 0)
            kept.push_back(entry);
    }
    bindings->exposedCount = static_cast<uint32_t>(kept.size());
    bindings->exposed = sarvel::memory::NewArray<ExposedTransform>(allocator, kept.size());
    for (size_t i = 0; i < kept.size(); ++i)
    {
        bindings->exposed[i] = kept[i];
        Watch(kept[i].transform, ForgetInTransformBindings, bindings);
    }
    return bindings;
}

// The callbacks have to go first: one left behind would reach into freed memory when its transform
// is destroyed. Entries whose object is already gone are null, which Unwatch accepts.
void DestroyAnimatorTransformBindings(AnimatorTransformBindings* bindings, sarvel::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    for (uint32_t i = 0; i < bindings->nodeCount; ++i)
        Unwatch(bindings->nodeTransforms[i], ForgetInTransformBindings, bindings);
    for (uint32_t i = 0; i < bindings->exposedCount; ++i)
        Unwatch(bindings->exposed[i].transform, ForgetInTransformBindings, bindings);
    sarvel::memory::FreeIfNotNull(bindings->nodeTransforms, allocator);
    sarvel::memory::FreeIfNotNull(bindings->exposed, allocator);
    allocator.Deallocate(bindings);
}

// The hierarchy layout: binding paths are resolved against the transforms below the root, and the
// transform defaults are what those transforms hold at this moment.
AnimatorGenericBindings* CreateAnimatorGenericBindings(const AnimationSetBindings& set, Transform& root,
                                                       const sarvel::AvatarConstant* avatar,
                                                       const sarvel::ControllerConstant* controller,
                                                       bool allowConstantOptimization,
                                                       sarvel::memory::Allocator& allocator)
{
    return BuildGenericBindings(set, root, avatar, controller, allowConstantOptimization, allocator, false);
}

// The avatar layout: no bound transform records are made, and constant bindings are compared with
// the avatar's default pose instead of live transforms.
AnimatorGenericBindings* CreateAnimatorGenericBindingsFromAvatar(const AnimationSetBindings& set, Transform& root,
                                                                 const sarvel::AvatarConstant* avatar,
                                                                 const sarvel::ControllerConstant* controller,
                                                                 bool allowConstantOptimization,
                                                                 sarvel::memory::Allocator& allocator)
{
    return BuildGenericBindings(set, root, avatar, controller, allowConstantOptimization, allocator, true);
}

void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, sarvel::memory::Allocator& allocator)
{
    if (bindings == nullptr)
        return;
    // An object can be watched once for several of its values: removing
    // the callback twice is harmless.
    for (uint32_t i = 0; i < bindings->boundTransformCount; ++i)
        Unwatch(bindings->boundTransforms[i].transform, ForgetInGenericBindings, bindings);
    for (uint32_t i = 0; i < bindings->floatCount; ++i)
        Unwatch(bindings->floats[i].targetObject, ForgetInGenericBindings, bindings);
    for (uint32_t i = 0; i < bindings->pptrCount; ++i)
        Unwatch(bindings->pptrs[i].targetObject, ForgetInGenericBindings, bindings);
    // The value array and its constant were made for this record alone; the values go before the
    // constant that describes their layout.
    AnimatorDefaults& defaults = bindings->defaults;
    sarvel::DestroyValueArray(defaults.values, allocator);
    sarvel::DestroyValueArrayConstant(defaults.constant, allocator);
    sarvel::memory::FreeIfNotNull(defaults.nodeIndices, allocator);
    sarvel::memory::FreeIfNotNull(defaults.layerHasRootMotion, allocator);
    sarvel::memory::FreeIfNotNull(bindings->boundTransforms, allocator);
    sarvel::memory::FreeIfNotNull(bindings->floats, allocator);
    sarvel::memory::FreeIfNotNull(bindings->pptrs, allocator);
    allocator.Deallocate(bindings);
}

void WriteSkeletonPoseToTransforms(const AnimatorTransformBindings& bindings, const sarvel::SkeletonPose& pose)
{
    const sarvel::xform* x = pose.m_X.Get();
    // Starts at 1, so node 0 is not written here. Scale is left alone too.
    for (uint32_t node = 1; node < bindings.nodeCount && node < pose.m_Count; ++node)
    {
        Transform* transform = bindings.nodeTransforms[node];
        if (transform == nullptr)
            continue;
        *transform->GetLocalPositionForAnimation() = ToVector3(x[node].t);
        *transform->GetLocalRotationForAnimation() = ToQuaternion(x[node].q);
    }
}

// Takes a pose in global space, unlike WriteSkeletonPoseToTransforms with its local values, and so
// goes through SetPositionAndRotation instead of the local fields.
void WriteExposedTransforms(const AnimatorTransformBindings& bindings, const sarvel::SkeletonPose& globalPose)
{
    const sarvel::xform* x = globalPose.m_X.Get();
    for (uint32_t i = 0; i < bindings.exposedCount; ++i)
    {
        const ExposedTransform& entry = bindings.exposed[i];
        // The node of the transform's own name; a skin's root bone only
        // places its bounds.
        if (entry.transform == nullptr || entry.nameIndex < 0 ||
            static_cast<uint32_t>(entry.nameIndex) >= globalPose.m_Count)
            continue;
        const sarvel::xform& node = x[entry.nameIndex];
        entry.transform->SetPositionAndRotation(ToVector3(node.t), ToQuaternion(node.q));
    }
}

// Collects a bit for each part it writes and notifies the root once at the end: a bound position
// and rotation give mask 3, and a scale adds 8. An index of -1 leaves that part of the root
// unchanged.
void WriteRootTransform(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values, Transform& root)
{
    int mask = 0;
    if (bindings.rootPositionIndex >= 0)
    {
        *root.GetLocalPositionForAnimation() = ToVector3(values.m_PositionValues.Get()[bindings.rootPositionIndex]);
        mask |= 1;
    }
    if (bindings.rootRotationIndex >= 0)
    {
        *root.GetLocalRotationForAnimation() = ToQuaternion(values.m_QuaternionValues.Get()[bindings.rootRotationIndex]);
        mask |= 2;
    }
    if (bindings.rootScaleIndex >= 0)
    {
        *root.GetLocalScaleForAnimation() = ToVector3(values.m_ScaleValues.Get()[bindings.rootScaleIndex]);
        root.UpdateLocalScaleKind();
        mask |= 8;
    }
    if (mask != 0)
        root.NotifyTransformChanged(mask);
}

void WriteBoundTransforms(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values,
                          const Transform* skip)
{
    int32_t kindIndex[3] = {};
    for (uint32_t i = 0; i < bindings.boundTransformCount; ++i)
    {
        const BoundTransform& record = bindings.boundTransforms[i];
        if (record.kind < 1 || record.kind > 3)
            continue;
        // Must advance for missing and skipped transforms as well, otherwise each later binding of
        // the kind would read its neighbour's value.
        const int32_t index = kindIndex[record.kind - 1]++;
        Transform* transform = record.transform;
        if (transform == nullptr || transform == skip)
            continue;
        switch (record.kind)
        {
        case 1:
            *transform->GetLocalPositionForAnimation() = ToVector3(values.m_PositionValues.Get()[index]);
            break;
        case 2:
            *transform->GetLocalRotationForAnimation() = ToQuaternion(values.m_QuaternionValues.Get()[index]);
            break;
        default:
            *transform->GetLocalScaleForAnimation() = ToVector3(values.m_ScaleValues.Get()[index]);
            transform->UpdateLocalScaleKind();
            break;
        }
    }
}

void WriteBoundFloats(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values)
{
    Object* lastDirect = nullptr;
    const float* floats = values.m_FloatValues.Get();
    // Bindings and values share one order; the loop ends with the shorter of the two.
    for (uint32_t i = 0; i < bindings.floatCount && i < values.m_FloatCount; ++i)
    {
        const GenericBoundCurve& bound = bindings.floats[i];
        if (bound.bindType == kUnbound)
            continue;
        SetBoundCurveFloatValue(bound, floats[i]);
        // Curves that are not direct fields do not end a run. For direct fields on objects A, A,
        // B, A the notifications are A on reaching B, B on reaching the second A, and A after the
        // loop.
        if (!IsDirectFieldBinding(bound))
            continue;
        // One notification per run of fields of one object.
        if (bound.targetObject != lastDirect && lastDirect != nullptr)
            NotifyAnimatedObject(*lastDirect);
        lastDirect = bound.targetObject;
    }
    if (lastDirect != nullptr)
        NotifyAnimatedObject(*lastDirect);
}

void WriteBoundPPtrs(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values)
{
    const int32_t* ints = values.m_IntValues.Get();
    for (uint32_t i = 0; i < bindings.pptrCount && i < values.m_IntCount; ++i)
    {
        if (bindings.pptrs[i].bindType != kUnbound)
            SetBoundCurvePPtrValue(bindings.pptrs[i], ints[i]);
    }
}

void NotifyBoundTransforms(Transform& root, const AnimatorGenericBindings& generic,
                           const AnimatorTransformBindings* transforms, bool hasHierarchy)
{
    // Bits already sent for the generic bindings are masked out of the second call, so none is
    // announced twice: 11 here and 3 in the skeleton's mask leave 3 & ~11 = 0. If this mask is 0,
    // the 3 is still sent.
    const int sent = generic.transformChangedMask;
    if (sent != 0)
        NotifyTree(root, sent, hasHierarchy);
    const int rest = transforms != nullptr ? transforms->transformChangedMask & ~sent : 0;
    if (rest != 0)
        NotifyTree(root, rest, hasHierarchy);
}

// Fills a view that borrows its pointers, so it is valid only as long as the defaults and the
// animation set behind them. Without a set the clip fields keep their initial values.
sarvel::LayerEvaluationConstant MakeLayerEvaluationConstant(const AnimatorDefaults& defaults)
{
    sarvel::LayerEvaluationConstant constant;
    constant.m_Values = defaults.constant;
    constant.m_DefaultValues = defaults.values;
    constant.m_NodeCount = defaults.nodeCount;
    constant.m_NodeIndices = defaults.nodeIndices;
    constant.m_LayerHasRootMotion = defaults.layerHasRootMotion;
    constant.m_Avatar = defaults.avatar;
    constant.m_Controller = defaults.controller;
    if (const AnimationSet* set = defaults.animationSet)
    {
        constant.m_ClipCount = set->m_ClipCount;
        constant.m_Clips = set->m_Clips;
        constant.m_LayerMasks = set->m_LayerMasks;
        constant.m_ControllerParameterMap = set->m_ControllerParameterMap;
        constant.m_GravityWeightIndex = set->m_GravityWeightIndex;
        // A stride of 0 falls back to 4 bytes, the size of PPtr<Object> that
        // CreateAnimationSetBindings asserts.
        constant.m_PPtrMappingStride = set->m_PPtrMappingStride > 0 ? set->m_PPtrMappingStride : 4;
    }
    return constant;
}
