#pragma once
// The run-time records of one animator: the avatar's input, output, memory
// and workspace, the controller's memory and workspace inside them, the
// per-clip sampling memory of the animation set and the bindings of the set
// and of the avatar skeleton to the hierarchy. All of them come from one
// allocator; the avatar and controller constants and the set bindings are
// borrowed from their assets (a default avatar constant is made and owned
// when there is no avatar).

#include "Runtime/animation/binding/AnimatorBindings.h"
#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"

class AnimationClip;
class Transform;

/// The clips' sampling memory and the layer pass's view of the set.
struct AnimationSetMemory
{
    uint32_t clipCount = 0;
    sarvel::ClipMemory** clipMemories = nullptr;
    sarvel::ClipOutput* clipOutput = nullptr;
    sarvel::ClipCaches caches;
    sarvel::LayerEvaluationConstant layerConstant;
    sarvel::ClipTable clipTable;
};

struct AnimatorRecords
{
    const sarvel::AvatarConstant* avatarConstant = nullptr;
    sarvel::AvatarInput* input = nullptr;
    sarvel::AvatarOutput* output = nullptr;
    sarvel::AvatarMemory* memory = nullptr;
    sarvel::AvatarWorkspace* workspace = nullptr;
    const sarvel::ControllerConstant* controllerConstant = nullptr;
    AnimationSetMemory* setMemory = nullptr;
    AnimatorGenericBindings* controllerBindings = nullptr;
    AnimatorTransformBindings* avatarBindings = nullptr;
    AnimationSetBindings* animationSetBindings = nullptr;
    /// The memory's size when it is one block (a recorded frame); 0 otherwise.
    uint32_t inPlaceMemorySize = 0;
    bool ownsAvatarConstant = false;

    /// The memory exists and holds the controller's memory.
    bool IsBound() const { return memory != nullptr && !memory->m_ControllerMemory.IsNull(); }
};

/// Where the records bind and how.
struct AnimatorBindTarget
{
    /// The animator's transform: the curves' paths start there.
    Transform* root = nullptr;
    /// The avatar skeleton's root in the hierarchy (the root without one).
    Transform* avatarRoot = nullptr;
    bool hasTransformHierarchy = true;
    bool allowConstantClipSamplingOptimization = true;
};

/// The avatar's records; a null constant gets a default one without
/// skeleton, owned by the records. The avatar root starts at the root's
/// world position, rotation and lossy scale.
void BindAvatarRecords(AnimatorRecords& records, const sarvel::AvatarConstant* avatar, const AnimatorBindTarget& target,
                       sarvel::memory::Allocator& allocator);
/// The controller's records over bound avatar records.
void BindControllerRecords(AnimatorRecords& records, const sarvel::ControllerConstant* controller,
                           AnimationSetBindings* setBindings, const AnimatorBindTarget& target,
                           sarvel::memory::Allocator& allocator);
/// A one-layer, one-state controller that plays the clip at speed 1, the
/// state named by the clip's name, without parameters.
const sarvel::ControllerConstant* CreateSingleClipController(const AnimationClip& clip,
                                                             sarvel::memory::Allocator& allocator);
/// Frees every record and zeroes the set.
void ReleaseAnimatorRecords(AnimatorRecords& records, sarvel::memory::Allocator& allocator);
