/*
 * Turns small descriptions into the runtime constants that a clip and a controller load. Curves
 * from Line or Bend go into a ClipSource beside bindings from the two binding helpers, and
 * FillClip builds a muscle constant from them and hands it to the clip. FillController parses one
 * of the JSON descriptions and points the controller's clip list at that same clip. Both fill
 * functions build in a scratch allocator local to the call, so the raw constants they point to
 * must not be used after the call ends.
 */
#include "Runtime/animation/tests/AnimatorTestRig.h"

#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/objects/model/Transform.h"

#include <nlohmann/json.hpp>

namespace animatortest
{
using sarvelsources::CurveKind;
using sarvelsources::CurveSource;
using sarvelsources::HermiteKey;

const char* const kOneStateController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 0.0}],
  "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [],
    "states": [{"name": "Move", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": true,
                "ikOnFeet": false, "trees": ["single:Move"], "transitions": []}]}],
  "layers": [{"stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0, "synced": false}]
})";

// Destinations are indexes into the states array, so 1 is Run and 0 is Idle; putting a state
// before them shifts both. With the one-second clip that FillClip builds, the 0.25 crossing lasts
// a quarter of a second.
const char* const kTwoStateController = R"({
  "parameters": [{"name": "Speed", "type": "float", "default": 0.0},
                 {"name": "Mode", "type": "int", "default": 3},
                 {"name": "Grounded", "type": "bool", "default": true},
                 {"name": "Jump", "type": "trigger", "default": false}],
  "stateMachines": [{"name": "Base", "motionSets": 1, "default": 0, "anyState": [],
    "states": [
      {"name": "Idle", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": true, "ikOnFeet": false,
       "trees": ["single:Move"],
       "transitions": [{"destination": 1, "duration": 0.25, "offset": 0.0, "atomic": false,
                        "conditions": [{"mode": 3, "param": "Speed", "threshold": 0.5, "exitTime": 0.0}]}]},
      {"name": "Run", "speed": 1.0, "cycleOffset": 0.0, "mirror": false, "loop": false, "ikOnFeet": false,
       "trees": ["single:Move"],
       "transitions": [{"destination": 0, "duration": 0.0, "offset": 0.0, "atomic": true,
                        "conditions": [{"mode": 1, "param": "Jump", "threshold": 0.0, "exitTime": 0.0}]}]}]}],
  "layers": [{"stateMachine": 0, "motionSet": 0, "defaultWeight": 1.0, "synced": false}]
})";

GenericBinding TransformCurveBinding(const char* path, uint32_t attribute)
{
    GenericBinding binding{};
    // A path is stored as its CRC32, and the root's empty path is written as 0 without hashing.
    binding.path = path[0] == '\0' ? 0u : ComputeCRC32(path);
    binding.attribute = attribute;
    binding.classID = static_cast<UInt16>(ClassID(Transform));
    return binding;
}

GenericBinding MotionCurveBinding()
{
    // Path and attribute stay zero from the value initialization; the class and custom type alone
    // mark the binding.
    GenericBinding binding{};
    binding.classID = static_cast<UInt16>(ClassID(Animator));
    binding.customType = kMuscleCustomType;
    return binding;
}

CurveSource Line(CurveKind kind, float from, float to)
{
    // The keys are one second apart, so the difference is also the slope. With that slope at both
    // ends the Hermite segment is straight: from 2 to 5 the slope is 3 and the value at 0.5 is
    // 3.5.
    const float slope = to - from;
    return CurveSource{kind, {HermiteKey{0.0f, from, slope, slope}, HermiteKey{1.0f, to, slope, slope}}};
}

CurveSource Bend(float a, float b, float c)
{
    // The middle key has the same slope on both sides, so the curve bends at 0.4 without a kink.
    return CurveSource{CurveKind::kStreamed,
                       {HermiteKey{0.0f, a, 0.0f, 1.5f}, HermiteKey{0.4f, b, -2.0f, -2.0f}, HermiteKey{1.0f, c, 0.5f, 0.0f}}};
}

void FillClip(AnimationClip& clip, const ClipSource& source, bool loopTime, const nlohmann::json& motionSlots)
{
    sarvel::memory::ChainedAllocator scratch(1 << 16);
    sarvel::ClipMuscleConstant* muscle = sarvelsources::BuildClip(source.curves, 0.0f, 1.0f, 30.0f, scratch);
    // Slots refer to curves of the same source, so they are set only once the constant is built
    // from those curves.
    if (!motionSlots.is_null())
        sarvelsources::SetMotionSlots(*muscle, source.curves, motionSlots, nlohmann::json::object());
    // The loop flag is written into the constant, so it has to be set before the clip receives it.
    muscle->m_LoopTime = loopTime;
    AnimationClipBindingConstant bindings;
    for (const GenericBinding& binding : source.bindings)
        bindings.genericBindings.push_back(binding);
    clip.SetMuscleClip(*muscle, bindings, AnimationClip::kGeneric);
}

void FillController(AnimatorController& controller, const char* description, AnimationClip& clip)
{
    sarvel::memory::ChainedAllocator scratch(1 << 16);
    // The JSON parser throws on a malformed description, before the controller is touched. The
    // clip list below is sized from the first state machine only: kTwoStateController gives two
    // entries, both the same clip.
    const sarvel::ControllerConstant* constant =
        sarvelsources::BuildController(nlohmann::json::parse(description), nlohmann::json::object(), scratch);
    // One clip per leaf: every state plays the clip.
    controller.SetAsset(constant, {},
                        AnimationClipVector(constant->m_StateMachineArray[0]->m_StateConstantCount,
                                            PPtr<AnimationClip>(&clip)));
    // Comes after SetAsset because the awake step works on the asset and clips just set.
    controller.AwakeAfterLoad(kDefaultAwakeFromLoad);
}
} // namespace animatortest
