// The layers and states as scripts see them: layer weights and names, the
// current and next state of a layer, the running transition, the clips a
// state blends, the requests to go to a state, target matching and the
// avatar target.

#include "Runtime/animation/animator/Animator.h"

#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/statemachine/StateMachine.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cmath>

namespace
{
// Each error in the functions below goes through here, with an empty string, the caller's fixed
// number as the line and the error mode.
void ReportAnimatorError(const char* message, int line)
{
    ReportLogEntry(message, 0, "", line, kLogModeError);
}

constexpr int kInvalidLayerLine = 2606;
constexpr int kInvalidTargetLine = 2592;
constexpr int kTargetWhileMatchingLine = 1910;
constexpr int kStateNotFoundLine = 1963;
constexpr int kNoStateMachineLine = 1977;
constexpr int kSynchronizedLayerLine = 1984;

// Does no range check of its own, so callers check the layer first. The cast turns -1 into
// 4294967295, which would read far outside the layer array.
const sarvel::LayerConstant& LayerAt(const sarvel::ControllerConstant& controller, int layer)
{
    return *controller.m_LayerArray[static_cast<uint32_t>(layer)];
}

// Compares the ID with both the short name and the full path of each state, so callers may pass
// either hash. The first match in array order wins: of two states with the same short name, the
// later one can be reached only by its path hash. Gives -1 when none matches.
int32_t FindState(const sarvel::StateMachineConstant& machine, uint32_t id)
{
    for (uint32_t i = 0; i < machine.m_StateConstantCount; ++i)
    {
        const sarvel::StateConstant& state = *machine.m_StateConstantArray[i];
        if (state.m_NameID == id || state.m_PathID == id)
            return static_cast<int32_t>(i);
    }
    return -1;
}
} // namespace

int Animator::GetLayerCount() const
{
    return m_Records.IsBound() ? static_cast<int>(m_Records.controllerConstant->m_LayerCount) : 0;
}

// Guards the layer functions. Only an index out of range logs an error; an unbound animator and a
// layer without a usable state machine give a quiet false. LayerMemory and CurrentState follow the
// records unchecked, so they need this check, or one like that in GotoState, to have passed.
bool Animator::IsValidLayer(int layer) const
{
    if (!m_Records.IsBound())
        return false;
    const sarvel::ControllerConstant& controller = *m_Records.controllerConstant;
    if (layer < 0 || static_cast<uint32_t>(layer) >= controller.m_LayerCount)
    {
        ReportAnimatorError("Invalid Layer Index", kInvalidLayerLine);
        return false;
    }
    // An index of 0xFFFFFFFF marks a layer with no state machine. Such a layer exists and counts
    // in GetLayerCount, but has no state memory to read.
    return LayerAt(controller, layer).m_StateMachineIndex != 0xFFFFFFFFu &&
           LayerAt(controller, layer).m_StateMachineIndex < controller.m_StateMachineCount;
}

// The memory is indexed by state machine, not by layer. Layers that name the same state machine
// therefore share one current state and one transition, while their weights stay separate.
sarvel::StateMachineMemory* Animator::LayerMemory(int layer) const
{
    const sarvel::LayerConstant& constant = LayerAt(*m_Records.controllerConstant, layer);
    return m_Records.memory->m_ControllerMemory->m_StateMachineMemory[constant.m_StateMachineIndex].Get();
}

const sarvel::StateConstant* Animator::CurrentState(int layer, bool current) const
{
    const sarvel::ControllerConstant& controller = *m_Records.controllerConstant;
    const sarvel::StateMachineConstant& machine =
        *controller.m_StateMachineArray[LayerAt(controller, layer).m_StateMachineIndex];
    const sarvel::StateMachineMemory& memory = *LayerMemory(layer);
    const uint32_t index = current ? memory.m_CurrentStateIndex : memory.m_NextStateIndex;
    // An index past the state array gives null, so callers must test the result even for a valid
    // layer.
    return index < machine.m_StateConstantCount ? machine.m_StateConstantArray[index].Get() : nullptr;
}

std::string Animator::GetLayerName(int layer)
{
    if (!IsValidLayer(layer))
        return std::string();
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    // The layer constant holds only an ID for its name; the text comes from the controller asset,
    // so without one the name is empty.
    return controller != nullptr ? controller->StringFromID(LayerAt(*m_Records.controllerConstant, layer).m_Binding)
                                 : std::string();
}

float Animator::GetLayerWeight(int layer)
{
    // Layer 0 reads as full weight even when nothing is bound; other layers that cannot be read
    // give 0.
    if (!IsValidLayer(layer))
        return layer == 0 ? 1.0f : 0.0f;
    return m_Records.memory->m_ControllerMemory->m_LayerWeights[static_cast<uint32_t>(layer)];
}

// Stores the weight as given, without clamping, and drops it when the layer is not valid.
void Animator::SetLayerWeight(int layer, float weight)
{
    if (IsValidLayer(layer))
        m_Records.memory->m_ControllerMemory->m_LayerWeights[static_cast<uint32_t>(layer)] = weight;
}

bool Animator::IsInTransition(int layer)
{
    return IsValidLayer(layer) && LayerMemory(layer)->m_InTransition;
}

bool Animator::GetAnimatorStateInfo(int layer, bool current, StateInfo& info)
{
    // The reset comes first, so a caller that ignores a false result reads default values and not
    // those of an earlier call.
    info = StateInfo();
    if (!IsValidLayer(layer))
        return false;
    const sarvel::StateMachineMemory& memory = *LayerMemory(layer);
    // Outside a transition there is no next state to report, whatever index the memory still
    // holds.
    if (!current && !memory.m_InTransition)
        return false;
    const sarvel::StateConstant* state = CurrentState(layer, current);
    if (state == nullptr)
        return false;
    info.nameHash = static_cast<int32_t>(state->m_NameID);
    info.pathHash = static_cast<int32_t>(state->m_PathID);
    info.normalizedTime = current ? memory.m_CurrentStatePreviousTime : memory.m_NextStatePreviousTime;
    info.length = current ? memory.m_CurrentStateDuration : memory.m_NextStateDuration;
    info.tagHash = static_cast<int32_t>(state->m_TagID);
    info.loop = state->m_Loop;
    return true;
}

bool Animator::GetAnimatorTransitionInfo(int layer, TransitionInfo& info)
{
    info = TransitionInfo();
    if (!IsValidLayer(layer))
        return false;
    const sarvel::StateMachineMemory& memory = *LayerMemory(layer);
    if (!memory.m_InTransition)
        return false;
    // The hashes need both the current state and the transition constant. If either is missing
    // they keep their defaults, yet the call still returns true with the transition's time.
    if (const sarvel::StateConstant* state = CurrentState(layer, true))
    {
        const sarvel::ControllerConstant& controller = *m_Records.controllerConstant;
        const sarvel::StateMachineConstant& machine =
            *controller.m_StateMachineArray[LayerAt(controller, layer).m_StateMachineIndex];
        if (const sarvel::TransitionConstant* transition =
                sarvel::GetTransitionConstant(machine, *state, memory.m_TransitionId))
        {
            info.nameHash = static_cast<int32_t>(transition->m_ID);
            info.userNameHash = static_cast<int32_t>(transition->m_UserID);
        }
    }
    info.normalizedTime = memory.m_TransitionTime;
    return true;
}

// Reads the leaf lists in the state machine's output, scales their weights by the share of the
// state in the transition, and maps their indices to the controller's clips. The output list is
// cleared first, so an early return leaves it empty.
void Animator::GetAnimationClipState(int layer, bool current, std::vector<ClipWeight>& clips)
{
    clips.clear();
    if (!IsValidLayer(layer))
        return;
    const sarvel::StateMachineMemory& memory = *LayerMemory(layer);
    if (!current && !memory.m_InTransition)
        return;
    const sarvel::ControllerConstant& controller = *m_Records.controllerConstant;
    const sarvel::LayerConstant& constant = LayerAt(controller, layer);
    const sarvel::StateMachineOutput* output =
        m_Records.workspace->m_ControllerWorkspace->m_StateMachineOutput[constant.m_StateMachineIndex];
    const sarvel::StateOutput& state = current ? output->m_Left : output->m_Right;
    if (state.m_LeafLists == nullptr)
        return;
    // Layers on one state machine are told apart by their motion set index: each picks its own
    // list of clips and weights for the same state.
    const sarvel::StateLeafList& leaves = state.m_LeafLists[constant.m_StateMachineMotionSetIndex];
    // Outside a transition the blend counts as 0, so the current state keeps its whole weight.
    // With a blend factor of 0.25, a clip of weight 0.5 comes out as 0.375 in the current state
    // and a clip of the same weight in the next state as 0.125.
    const float blend = memory.m_InTransition ? output->m_BlendFactor : 0.0f;
    const float factor = current ? 1.0f - blend : blend;
    RuntimeAnimatorController* owner = m_Controller.Resolve();
    const AnimationClipVector list = owner != nullptr ? owner->GetAnimationClips() : AnimationClipVector();
    for (uint32_t k = 0; k < leaves.m_Count; ++k)
    {
        // The index points into the controller's clip list. Negative or too large ones are
        // skipped, and without a controller the list is empty, so no clip is reported.
        const int32_t index = leaves.m_ClipIndex[k];
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            continue;
        clips.push_back({list[index], leaves.m_Weight[k] * factor});
    }
}

// Checks the request and stores it in the input for the layer; the current state does not change
// here. A second call for the same layer overwrites the first request while it is still there.
void Animator::GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration)
{
    if (!m_Records.IsBound())
        return;
    const sarvel::ControllerConstant& controller = *m_Records.controllerConstant;
    // Layer -1 asks for a search. State 0 goes straight to layer 0; otherwise the first layer that
    // owns its motion (motion set 0) and knows the state is taken, and finding it ends the loop.
    if (layer == -1)
    {
        if (stateID == 0)
            layer = 0;
        for (uint32_t l = 0; l < controller.m_LayerCount && layer == -1; ++l)
        {
            const sarvel::LayerConstant& candidate = LayerAt(controller, static_cast<int>(l));
            if (candidate.m_StateMachineMotionSetIndex != 0 ||
                candidate.m_StateMachineIndex >= controller.m_StateMachineCount)
                continue;
            if (FindState(*controller.m_StateMachineArray[candidate.m_StateMachineIndex], stateID) != -1)
                layer = static_cast<int>(l);
        }
        // The layer is still -1 after a failed search, so the range check that follows logs its
        // own error too and returns.
        if (layer == -1)
            ReportAnimatorError("Animator.GotoState: State could not be found", kStateNotFoundLine);
    }
    if (layer < 0 || static_cast<uint32_t>(layer) >= controller.m_LayerCount)
    {
        ReportAnimatorError("Invalid Layer Index", kInvalidLayerLine);
        return;
    }
    const sarvel::LayerConstant& constant = LayerAt(controller, layer);
    if (constant.m_StateMachineIndex >= controller.m_StateMachineCount)
    {
        ReportAnimatorError("Animator.GotoState: Cannot find statemachine", kNoStateMachineLine);
        return;
    }
    // A layer with a motion set other than 0 follows a state machine shared with another layer, so
    // it cannot be sent to a state by itself.
    if (constant.m_StateMachineMotionSetIndex != 0)
    {
        ReportAnimatorError("Calling Animator.GotoState on Synchronize layer", kSynchronizedLayerLine);
        return;
    }
    // Negative infinity means "no time given". If the layer is already in the wanted state the
    // request is dropped and the state plays on; otherwise the state starts at 0. An explicit
    // time, even 0, restarts the current state.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f)
    {
        const sarvel::StateConstant* state = CurrentState(layer, true);
        if (state != nullptr && (state->m_NameID == stateID || state->m_PathID == stateID))
            return;
        normalizedTime = 0.0f;
    }
    LayerMemory(layer)->m_ActiveGotoState = true;
    sarvel::GotoStateInfo& request = m_Records.input->m_GotoStateInfos[static_cast<uint32_t>(layer)];
    request.m_StateID = stateID;
    request.m_NormalizedTime = normalizedTime;
    request.m_TransitionDuration = transitionDuration;
    request.m_TransitionTime = 0.0f;
    request.m_TimeOffset = 0.0f;
}

// Turns the start and target times, given as fractions of one loop, into times on the state's
// running clock and stores them with the pose to match. It uses layer 0 only, and does nothing
// during a transition or while another match runs.
void Animator::MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target,
                           const Vector3f& positionWeight, float rotationWeight, float startNormalizedTime,
                           float targetNormalizedTime)
{
    if (target >= 6)
    {
        ReportAnimatorError("Invalid Target Index", kInvalidTargetLine);
        return;
    }
    if (IsMatchingTarget() || !m_Records.IsBound() || GetLayerCount() == 0 || !IsValidLayer(0) || IsInTransition(0))
        return;
    StateInfo info;
    GetAnimatorStateInfo(0, true, info);
    const float c = info.normalizedTime;
    // The whole part counts finished loops, the fraction is the place in the present one. At 2.3 a
    // window of 0.5 to 0.8 becomes 2.5 to 2.8.
    const float whole = std::floor(c);
    const float fraction = c - whole;
    float start = startNormalizedTime + whole;
    float end = targetNormalizedTime + whole;
    if (startNormalizedTime < fraction)
    {
        // The window has already opened. At 2.3, a window of 0.1 to 0.8 starts at once and runs
        // from 2.3 to 2.8; one of 0.1 to 0.2 has passed and moves to the next loop, 3.1 to 3.2.
        if (targetNormalizedTime > fraction)
            start = fraction + whole;
        else
        {
            start += 1.0f;
            end += 1.0f;
        }
    }
    // An end before the start means the window wraps past the loop's end, which only a looping
    // state can play.
    if (!info.loop && end < start)
        return;
    m_MatchPositionWeight = positionWeight;
    m_MatchRotationWeight = rotationWeight;
    m_MatchStartTime = start;
    m_MatchStateID = info.nameHash;
    m_MatchPosition = position;
    const float lengthSquared =
        rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z + rotation.w * rotation.w;
    // An all-zero quaternion is no rotation, so identity stands in for it.
    m_MatchRotation = lengthSquared > 0.0f ? rotation : Quaternionf::identity;
    m_Records.input->m_TargetIndex = target;
    // Finishes the wrapped case: at 2.3, a window of 0.5 to 0.2 gives 2.5 and 2.2, and the end
    // becomes 3.2.
    m_Records.input->m_TargetNormalizedTime = end < start ? end + 1.0f : end;
}

void Animator::InterruptMatchTarget(bool complete)
{
    // A completing interrupt only raises a flag and leaves the match data in place; the other kind
    // resets the start time and state to -1 at once.
    if (complete)
    {
        m_CompleteMatch = true;
        return;
    }
    m_MatchStartTime = -1.0f;
    m_MatchStateID = -1;
}

void Animator::SetTarget(int target, float targetNormalizedTime)
{
    if (target >= 6)
    {
        ReportAnimatorError("Invalid Target Index", kInvalidTargetLine);
        return;
    }
    if (!m_Records.IsBound())
        return;
    if (IsMatchingTarget())
    {
        ReportAnimatorError("Calling Animator::SetTarget while already Matching Target does not have any effect",
                            kTargetWhileMatchingLine);
        return;
    }
    m_Records.input->m_TargetIndex = target;
    // The time is stored as given; unlike in MatchTarget, no finished loops are added.
    m_Records.input->m_TargetNormalizedTime = targetNormalizedTime;
}

Quaternionf Animator::GetTargetRotationForScript() const
{
    const int target = m_Records.input != nullptr ? m_Records.input->m_TargetIndex : -1;
    // Targets 2 to 5 are the four goals, numbered 0 to 3 in the offset lookup, so target 2 asks
    // for goal 0. Other targets, or no input, return the stored rotation without an offset.
    if (target < 2 || target > 5)
        return m_TargetRotation;
    const sarvel::float4 offset = sarvel::normalize4(sarvel::GetGoalOrientationOffset(target - 2));
    // The offset multiplies from the right, so it turns in the target's own axes; swapping the
    // operands would give another rotation.
    return ToQuaternion(sarvel::qmul(ToFloat4(m_TargetRotation), offset));
}
