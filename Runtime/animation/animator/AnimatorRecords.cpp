/*
 * Builds and frees the run-time records an animator evaluates with. BindAvatarRecords comes first
 * and makes the avatar's input, memory, workspace and output; BindControllerRecords then hangs the
 * controller's parts inside them and adds the clip sampling memory. Binding the controller also
 * settles the value layout that the memory, workspace and output share. ReleaseAnimatorRecords
 * takes everything down, parts before their holders, and must get the same allocator.
 * CreateSingleClipController supplies a minimal controller for playing one clip.
 */
#include "Runtime/animation/animator/AnimatorRecords.h"

#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/sarvel/blendtree/BlendTree.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/human/Human.h"
#include "Runtime/objects/model/Transform.h"

namespace
{
// Makes one sampling memory per clip of the set and a single output buffer that all clips share. A
// null set gives a count of 0 and still a valid record.
AnimationSetMemory* CreateAnimationSetMemory(const AnimationSetBindings& set, const AnimatorDefaults& defaults,
                                             sarvel::memory::Allocator& allocator)
{
    AnimationSetMemory* memory = sarvel::memory::New<AnimationSetMemory>(allocator);
    const AnimationSet* animationSet = set.animationSet;
    const uint32_t count = animationSet != nullptr ? animationSet->m_ClipCount : 0;
    memory->clipCount = count;
    memory->clipMemories = sarvel::memory::NewArray<sarvel::ClipMemory*>(allocator, count);
    // Starts at 1 so that the shared output has room for a curve even when no clip is usable.
    // Clips with 12, 40 and 7 evaluated curves give 40.
    uint32_t widest = 1;
    for (uint32_t k = 0; k < count; ++k)
    {
        const AnimationSetClip& entry = animationSet->m_Clips[k];
        // An entry without clip data keeps its null slot, so index k means the same clip here and
        // in the animation set.
        memory->clipMemories[k] = nullptr;
        if (entry.m_Clip == nullptr || entry.m_Clip->m_Clip.IsNull())
            continue;
        memory->clipMemories[k] = sarvel::CreateClipMemory(entry.m_Clip->m_Clip.Get(), entry.m_EvaluatedCurveCount,
                                                           allocator);
        widest = entry.m_EvaluatedCurveCount > widest ? entry.m_EvaluatedCurveCount : widest;
    }
    memory->clipOutput = sarvel::CreateClipOutput(widest, allocator);
    memory->caches.m_Count = count;
    // The caches only alias the array and the output owned by this record;
    // DestroyAnimationSetMemory frees them once, through the record's own fields.
    memory->caches.m_Memories = memory->clipMemories;
    memory->caches.m_Output = memory->clipOutput;
    memory->layerConstant = MakeLayerEvaluationConstant(defaults);
    if (animationSet != nullptr)
        memory->clipTable = animationSet->GetClipTable();
    return memory;
}

void DestroyAnimationSetMemory(AnimationSetMemory* memory, sarvel::memory::Allocator& allocator)
{
    if (memory == nullptr)
        return;
    for (uint32_t k = 0; k < memory->clipCount; ++k)
        if (memory->clipMemories[k] != nullptr)
            sarvel::DestroyClipMemory(memory->clipMemories[k], allocator);
    // The array goes after the clip memories, which are reached through it.
    sarvel::memory::FreeIfNotNull(memory->clipMemories, allocator);
    sarvel::DestroyClipOutput(memory->clipOutput, allocator);
    allocator.Deallocate(memory);
}
} // namespace

void BindAvatarRecords(AnimatorRecords& records, const sarvel::AvatarConstant* avatar, const AnimatorBindTarget& target,
                       sarvel::memory::Allocator& allocator)
{
    if (avatar == nullptr)
    {
        avatar = sarvel::CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, sarvel::xform(),
                                              allocator);
        // The only place that sets ownership. A constant passed in belongs to its asset, and
        // ReleaseAnimatorRecords must leave it alone.
        records.ownsAvatarConstant = true;
    }
    records.avatarConstant = avatar;
    // Zero says that the memory is made of separate allocations, so the controller's memory has to
    // be freed on its own later. MakeMemoryContiguous changes this.
    records.inPlaceMemorySize = 0;
    records.memory = sarvel::CreateAvatarMemory(avatar, allocator);
    records.input = sarvel::CreateAvatarInput(avatar, allocator);
    records.workspace = sarvel::CreateAvatarWorkspace(avatar, allocator);
    records.output = sarvel::CreateAvatarOutput(avatar, target.hasTransformHierarchy, allocator);
    // Without a root the records exist, but have no transform bindings, and the avatar's start
    // transform is not set from the scene.
    if (target.root == nullptr)
        return;
    Transform& root = *target.root;
    Transform& avatarRoot = target.avatarRoot != nullptr ? *target.avatarRoot : root;
    // With a hierarchy the skeleton's transforms are bound; without one, only those that are
    // exposed.
    records.avatarBindings = target.hasTransformHierarchy
                                 ? CreateAnimatorTransformBindings(avatarRoot, avatar, allocator)
                                 : CreateExposedTransformBindings(avatarRoot, avatar, allocator);
    // Taken from the animator's own transform, not from the avatar root used for the bindings
    // above, because root motion moves the animator.
    sarvel::xform& x = records.memory->m_AvatarX;
    x.t = ToFloat4(root.GetPosition());
    x.q = ToFloat4(root.GetRotation());
    const Vector3f scale = root.GetWorldScaleLossy();
    x.s = sarvel::float4(scale.x, scale.y, scale.z, 1.0f);
}

// Expects records already filled by BindAvatarRecords. If a needed part is missing it returns with
// just the two borrowed pointers stored; the controller memory stays null and IsBound stays false.
void BindControllerRecords(AnimatorRecords& records, const sarvel::ControllerConstant* controller,
                           AnimationSetBindings* setBindings, const AnimatorBindTarget& target,
                           sarvel::memory::Allocator& allocator)
{
    records.controllerConstant = controller;
    records.animationSetBindings = setBindings;
    if (controller == nullptr || setBindings == nullptr || setBindings->animationSet == nullptr ||
        target.root == nullptr || records.memory == nullptr)
        return;
    const sarvel::AvatarConstant* avatar = records.avatarConstant;
    records.controllerBindings =
        target.hasTransformHierarchy
            ? CreateAnimatorGenericBindings(*setBindings, *target.root, avatar, controller,
                                            target.allowConstantClipSamplingOptimization, allocator)
            : CreateAnimatorGenericBindingsFromAvatar(*setBindings, *target.root, avatar, controller,
                                                      target.allowConstantClipSamplingOptimization, allocator);
    // The bindings have to be made first: their defaults hold the value layout from which the
    // memory, the workspace and the output array are all created. Using different layouts would
    // make their indices disagree.
    const AnimatorDefaults& defaults = records.controllerBindings->defaults;
    const sarvel::ValueArrayConstant* values = defaults.constant;
    records.memory->m_ControllerMemory = sarvel::CreateControllerMemory(controller, avatar, values, allocator);
    records.setMemory = CreateAnimationSetMemory(*setBindings, defaults, allocator);
    records.workspace->m_ControllerWorkspace = sarvel::CreateControllerWorkspace(
        controller, avatar, sarvel::ComputeBlendedClipCapacity(*controller), values, allocator);
    records.output->m_DynamicValuesOutput = sarvel::CreateValueArray(values, allocator);
    // The output starts from the defaults, so a value no clip writes has a defined content from
    // the first evaluation.
    sarvel::CopyValueArray(defaults.values, records.output->m_DynamicValuesOutput);
    // One record per layer, so each layer can have its own state request.
    records.input->m_GotoStateInfos =
        sarvel::memory::NewArray<sarvel::GotoStateInfo>(allocator, controller->m_LayerCount, 4);
}

// Built from the inside out: blend tree, state, state machine, layer, controller.
// ReleaseAnimatorRecords does not free a controller constant, so the caller has to keep track of
// the result.
const sarvel::ControllerConstant* CreateSingleClipController(const AnimationClip& clip,
                                                             sarvel::memory::Allocator& allocator)
{
    // The same hash names the clip in the blend tree and the state, so the state can be found by
    // the clip's name.
    const uint32_t nameID = ComputeCRC32(clip.GetName());
    sarvel::BlendTreeConstant* tree = sarvel::CreateSingleClipBlendTreeConstant(nameID, allocator);
    sarvel::StateConstant* state = sarvel::CreateStateConstant(nullptr, 0, 1.0f, true, false, 0.0f, &tree, 1, nameID,
                                                               nameID, 0, false, allocator);
    sarvel::StateMachineConstant* machine = sarvel::CreateStateMachineConstant(&state, 1, 0, nullptr, 0, 1, allocator);
    sarvel::LayerConstant* layer = sarvel::CreateLayerConstant(0, 0, allocator);
    // Full weight and a full body mask let the only layer through unreduced.
    layer->m_DefaultWeight = 1.0f;
    sarvel::HumanPoseMaskSetFull(layer->m_BodyMask);
    // An empty table instead of a null one: parameter lookups find nothing and report
    // kParameterDoesNotExist.
    sarvel::ValueArrayConstant* values = sarvel::CreateValueArrayConstant(nullptr, 0, allocator);
    sarvel::ValueArray* defaults = sarvel::CreateValueArray(values, allocator);
    return sarvel::CreateControllerConstant(1, &layer, 1, &machine, values, defaults, allocator);
}

// Frees the records in dependency order. The borrowed controller constant and set bindings are
// only dropped, not freed.
void ReleaseAnimatorRecords(AnimatorRecords& records, sarvel::memory::Allocator& allocator)
{
    DestroyAnimationSetMemory(records.setMemory, allocator);
    DestroyAnimatorGenericBindings(records.controllerBindings, allocator);
    DestroyAnimatorTransformBindings(records.avatarBindings, allocator);
    // The controller workspace is reached through the avatar workspace and has to go before it.
    if (records.workspace != nullptr && records.workspace->m_ControllerWorkspace != nullptr)
        sarvel::DestroyControllerWorkspace(records.workspace->m_ControllerWorkspace, allocator);
    sarvel::DestroyAvatarWorkspace(records.workspace, allocator);
    sarvel::DestroyAvatarInput(records.input, allocator);
    if (records.memory != nullptr)
    {
        // A recorded frame is one block that holds the controller's memory.
        if (records.inPlaceMemorySize == 0 && !records.memory->m_ControllerMemory.IsNull())
            sarvel::DestroyControllerMemory(records.memory->m_ControllerMemory.Get(), allocator);
        allocator.Deallocate(records.memory);
    }
    sarvel::DestroyAvatarOutput(records.output, allocator);
    // The const_cast is valid only for the default constant that BindAvatarRecords allocated
    // itself. It goes after the records that were created from it.
    if (records.ownsAvatarConstant)
        sarvel::DestroyAvatarConstant(const_cast<sarvel::AvatarConstant*>(records.avatarConstant), allocator);
    // Resets pointers, block size and ownership flag, so IsBound turns false and the records can
    // be bound again.
    records = AnimatorRecords();
}
