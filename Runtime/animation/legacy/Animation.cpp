/*
 * Drives the legacy Animation component: the clip list becomes AnimationState objects, commands
 * change their weights, times and fades, and updates advance and sample them. BuildAnimationStates
 * makes the states lazily, the first time a lookup or command needs them. m_States owns them all,
 * including the clones made for queued fades, while m_Queue and m_ActiveStates only point into it,
 * so a state has to leave those before it is deleted. JoinUpdateManager decides from activity,
 * visibility and culling type whether the component sits in an AnimationManager list, and renderer
 * events feed that decision. Changes that call for new curve bindings or a new state order are
 * collected as bits in m_DirtyMask.
 */
#include "Runtime/animation/legacy/Animation.h"

#include "Runtime/animation/clips/CurveEditing.h"
#include "Runtime/animation/legacy/AnimationManager.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameClockInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TransferUtility.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/player/loop/PlayerLoopHooks.h"
#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/base/Renderer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace
{
constexpr TransferMetaFlags kAnimationFieldFlags = 0x800;

double CurrentTime()
{
    return GetGameClock().GetCurTime();
}

/// The networking's view of the component's states.
class AnimationStateNetworkProvider : public IAnimationStateNetworkProvider
{
public:
    int GetStateCount(Object& animation) override { return GetAnimationStateCount(static_cast<Animation&>(animation)); }
    void GetStates(Object& animation, AnimationStateNetworkRecord* records, int count) override
    {
        // A negative count gives an empty buffer and nothing is written. When count exceeds the
        // number of states, the surplus records are still written, from the value-initialised
        // entries of this buffer.
        std::vector<AnimationStateRecord> read(static_cast<size_t>(std::max(count, 0)));
        GetAnimationStates(static_cast<Animation&>(animation), read.data(), count);
        for (size_t i = 0; i < read.size(); ++i)
            records[i] = {read[i].enabled, read[i].weight, read[i].time};
    }
    void SetStates(Object& animation, const AnimationStateNetworkRecord* records, int count) override
    {
        // Only as many as there are states are read from the peer's records.
        std::vector<AnimationStateRecord> converted;
        // The bound is checked before each read, so with 3 states and a count of 5 only records 0
        // to 2 are touched.
        for (int i = 0; i < count && i < GetAnimationStateCount(static_cast<Animation&>(animation)); ++i)
            converted.push_back({records[i].enabled, records[i].weight, records[i].time});
        SetAnimationStates(static_cast<Animation&>(animation), converted.data(), static_cast<int>(converted.size()));
    }
};

// Created by InitializeAnimationClass and deleted by CleanupAnimationClass; the registered
// interface pointer refers to this same object.
AnimationStateNetworkProvider* g_NetworkProvider = nullptr;

// Runs once at class registration. Whatever is installed here must be taken back in
// CleanupAnimationClass, because the hooks point at functions that use the manager and the states.
void InitializeAnimationClass()
{
    SetLegacyClipChangedHook(&Animation::ClipChanged);
    CreateAnimationManager();
    // One pass; the loop calls it in each fixed step and in the frame.
    GetPlayerLoopHooks().LegacyAnimationUpdate = &UpdateLegacyAnimation;
    g_NetworkProvider = VELTO_NEW(AnimationStateNetworkProvider, kMemAnimation)();
    SetIAnimationStateNetworkProvider(g_NetworkProvider);
    // Lets data stored under m_PlayFixedFrameRate fill the field that Transfer names
    // m_AnimatePhysics.
    AddAllowedFieldRename("Animation", "m_PlayFixedFrameRate", "m_AnimatePhysics");
    // Inert: no field of the stored form has the new name.
    AddAllowedFieldRename("Animation", "m_AnimateIfVisible", "m_AnimateOnlyIfVisible");
}

// The hooks are cleared before the manager is destroyed, so the player loop has no path left to an
// update without a manager.
void CleanupAnimationClass()
{
    SetLegacyClipChangedHook(nullptr);
    GetPlayerLoopHooks().LegacyAnimationUpdate = nullptr;
    DestroyAnimationManager();
    // The registered pointer is dropped before the object is deleted, so it never refers to freed
    // memory.
    SetIAnimationStateNetworkProvider(nullptr);
    if (g_NetworkProvider != nullptr)
        VELTO_DELETE(g_NetworkProvider, kMemAnimation);
    g_NetworkProvider = nullptr;
}
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(Animation, &InitializeAnimationClass, nullptr, &CleanupAnimationClass)
IMPLEMENT_OBJECT_SERIALIZE(Animation)

Animation::Animation(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_BoundCurves(label)
{
}

// Renderers are detached first because their callbacks carry this object as user data and would
// otherwise reach a dead component. Deleting the contents of m_States also frees the queued
// clones, so m_Queue is merely cleared and deletes nothing.
Animation::~Animation()
{
    DetachContainedRenderers();
    for (AnimationState* state : m_States)
        VELTO_DELETE(state, kMemAnimation);
    m_States.clear();
    ClearBoundCurves();
    m_Queue.clear();
    m_SyncedLayers.clear();
    m_ManagerNode.RemoveFromList();
}

// The same body serves reading and writing, so the order of the calls is the stored layout.
// Moving, adding or removing a field changes the format and has to go together with the version
// number.
template <class TransferFunction>
void Animation::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Animation, "m_Animation", kAnimationFieldFlags);
    transfer.Transfer(m_Animations, "m_Animations", kAnimationFieldFlags);
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_PlayAutomatically, "m_PlayAutomatically", kAnimationFieldFlags);
    transfer.Transfer(m_AnimatePhysics, "m_AnimatePhysics");
    // Pads after the flags above so that m_CullingType starts on an aligned position in the
    // stream.
    transfer.Align();
    transfer.Transfer(m_CullingType, "m_CullingType");
    // Culling by renderer bounds and by renderers read as culling by renderers.
    if (m_CullingType == 2 || m_CullingType == 3)
        m_CullingType = kCullingBasedOnRenderers;
}

// Instantiated here for callers outside this file (the fuzz replay reads and
// writes components through Transfer directly).
template void Animation::Transfer(BinaryReadTransfer& transfer);
template void Animation::Transfer(BinaryWriteTransfer& transfer);

// Lifecycle.

void Animation::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    // The renderer list is rebuilt because loading may have changed the culling type. With no
    // states yet the rebuild is left to BuildAnimationStates, which does it once states exist.
    Super::AwakeAfterLoad(mode);
    DetachContainedRenderers();
    if (m_CullingType == kCullingBasedOnRenderers && !m_States.empty())
        RecomputeContainedRenderers();
    // Automatic play is limited to these kinds of awake; one with none of these bits, such as a
    // plain change of fields, does not restart the default clip.
    const int playModes = kDidLoadFromDisk | kInstantiateOrCreateFromCodeAwakeFromLoad | kActivateAwakeFromLoad;
    if (m_PlayAutomatically && (mode & playModes) != 0 && GetGameObjectPtr() != nullptr && IsActive() &&
        IsGameRunning())
        PlayDefault(kStopAll);
}

// Operation 1 ends after the base class call and leaves playback and bindings as they are. For
// other values playback stops and the bound curves are released, with the rebind bit set so that a
// later sample does not rely on the cleared bindings.
void Animation::Deactivate(int operation)
{
    Super::Deactivate(operation);
    if (operation == 1)
        return;
    Stop();
    if (!m_BoundCurves.empty())
    {
        ClearBoundCurves();
        m_DirtyMask |= AnimationState::kRebindCurves;
    }
}

// Safe to call repeatedly: the node is unlinked first and linked again only if the conditions hold
// now, so this also serves to leave a list or to change lists. In a running game the component
// must be enabled, have states, and be visible or set to animate always. Outside a running game an
// active object goes to the frame list regardless of those.
void Animation::JoinUpdateManager()
{
    m_ManagerNode.RemoveFromList();
    AnimationManager* manager = GetAnimationManager();
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr || !gameObject->IsActive())
        return;
    if (IsGameRunning())
    {
        if (GetEnabled() && (m_Visible || m_CullingType == kCullingAlwaysAnimate) && !m_States.empty())
            manager->Link(*this, m_AnimatePhysics ? AnimationManager::kFixedStepList : AnimationManager::kFrameList);
    }
    else
        manager->Link(*this, AnimationManager::kFrameList);
}

void Animation::LeaveUpdateManager()
{
    m_ManagerNode.RemoveFromList();
}

// Clips and states.

bool Animation::CheckLegacy(AnimationClip& clip) const
{
    if (clip.IsLegacy())
        return true;
    WarningStringObject(FormatString("The AnimationClip '%s' used by the Animation component '%s' must be marked as "
                                     "Legacy.",
                                     clip.GetName(), GetName()),
                        clip.GetInstanceID());
    return false;
}

// Adds the state to m_States, which owns it from here on. A non-zero wrap mode on the clip wins
// over the component's: a clip with mode 2 keeps 2, while a clip with mode 0 takes m_WrapMode.
AnimationState* Animation::CreateState(const std::string& name, AnimationClip& clip, double time, bool isClone)
{
    AnimationState* state = VELTO_NEW(AnimationState, kMemAnimation)();
    m_States.push_back(state);
    state->Init(name, &clip, time, clip.GetWrapMode() != 0 ? clip.GetWrapMode() : m_WrapMode, isClone);
    return state;
}

// Does nothing once any state exists, so calling it before each lookup is cheap. It also means
// that later changes to m_Animations are not picked up here; AddClip and RemoveClip have to keep
// m_States in step themselves.
void Animation::BuildAnimationStates()
{
    if (!m_States.empty() || m_Animations.empty())
        return;
    const double time = CurrentTime();
    for (const PPtr<AnimationClip>& reference : m_Animations)
    {
        AnimationClip* clip = reference;
        if (clip == nullptr || !CheckLegacy(*clip))
            continue;
        CreateState(clip->GetName(), *clip, time, false);
    }
    if (m_CullingType == kCullingBasedOnRenderers)
        RecomputeContainedRenderers();
    m_DirtyMask |= AnimationState::kRebindCurves;
    // Has to come after the states are created, since JoinUpdateManager does not link a component
    // without states while the game runs.
    JoinUpdateManager();
}

// Removes the references to a state before the state itself: curves shared with other states,
// queue entries and the active list. The state must be in m_States, because the result of the
// search is erased unchecked.
void Animation::DeleteState(AnimationState* state)
{
    for (AnimationState* other : m_States)
        if (other != state)
            other->ForgetSharedCurves(*state);
    for (size_t i = 0; i < m_Queue.size();)
    {
        if (m_Queue[i].state == state)
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    // One hit discards the whole active list, so no dangling pointer stays in it; setting the
    // count to zero also ends this loop.
    for (int i = 0; i < m_ActiveStateCount; ++i)
        if (m_ActiveStates[i] == state)
            m_ActiveStateCount = 0;
    if (m_Updating)
    {
        // States are being updated (an event function asked for this): the
        // update deletes it when it comes to it.
        state->MarkForRemoval();
        // Disabled at once, so the state stops counting as playing although it stays in m_States
        // until the update removes it.
        state->SetEnabled(false);
        return;
    }
    m_States.erase(std::find(m_States.begin(), m_States.end(), state));
    VELTO_DELETE(state, kMemAnimation);
    m_DirtyMask |= AnimationState::kResortStates;
}

// Matches are collected first because DeleteState erases from m_States, which would invalidate the
// iterators of a loop over it.
void Animation::DeleteStatesWhere(bool (*test)(const AnimationState&, const void*), const void* context)
{
    std::vector<AnimationState*> doomed;
    for (AnimationState* state : m_States)
        if (test(*state, context))
            doomed.push_back(state);
    for (AnimationState* state : doomed)
        DeleteState(state);
}

// Adds the clip itself when all of it is wanted under its own name; otherwise a copy is made, so
// the source keeps its name and curves. INT_MIN and INT_MAX as frame limits, without a loop frame,
// mean the whole clip. An existing clip of the same name is replaced in the list, and its state
// along with it.
void Animation::AddClip(AnimationClip& source, const std::string& name, int firstFrame, int lastFrame,
                        bool addLoopFrame)
{
    if (!CheckLegacy(source))
        return;
    const bool wholeClip = firstFrame == INT_MIN && lastFrame == INT_MAX && !addLoopFrame;
    AnimationClip* clip = &source;
    if (!(wholeClip && name == source.GetName()))
    {
        clip = ProduceObject<AnimationClip>();
        CopyObjectFields(source, *clip);
        clip->SetName(name.c_str());
        if (!wholeClip)
        {
            clip->ClearCurves();
            const float rate = source.GetSampleRate();
            // Frames become seconds by dividing by the sample rate: frames 30 to 60 of a clip
            // sampled at 30 per second copy the range from 1.0 to 2.0 seconds.
            CopyClipCurveRange(source, *clip, static_cast<float>(firstFrame) / rate,
                               static_cast<float>(lastFrame) / rate, addLoopFrame);
        }
    }
    // Empty references are skipped, and only the first entry with the name is replaced.
    auto named = std::find_if(m_Animations.begin(), m_Animations.end(), [&](const PPtr<AnimationClip>& reference) {
        const AnimationClip* resolved = reference;
        return resolved != nullptr && name == resolved->GetName();
    });
    if (named != m_Animations.end())
        *named = clip;
    else
        m_Animations.push_back(clip);
    // Without states there is nothing to update; BuildAnimationStates will find the new clip in
    // the list later.
    if (m_States.empty())
        return;
    m_DirtyMask |= AnimationState::kRebindCurves;
    for (AnimationState* state : m_States)
    {
        if (state->GetName() == name)
        {
            DeleteState(state);
            // The loop must end here, since DeleteState may have erased the element the iterator
            // stands on.
            break;
        }
    }
    CreateState(name, *clip, CurrentTime(), false);
}

// Removes each reference to the clip and then the states that play it. Queued clones are included,
// because they are initialised with the same clip pointer as the state they copy.
void Animation::RemoveClip(AnimationClip& clip)
{
    bool erased = false;
    // Runs from the back so that an erase shifts only entries already looked at; duplicates next
    // to each other are all found.
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        if (m_Animations[i].Resolve() == &clip)
        {
            m_Animations.erase(m_Animations.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        }
    }
    if (!erased)
        return;
    DeleteStatesWhere([](const AnimationState& state, const void* target) { return state.GetClip() == target; },
                      &clip);
    m_DirtyMask |= AnimationState::kRebindCurves;
}

// Matches clips by clip name and states by state name, so a different clip under the same name
// goes too.
void Animation::RemoveClip(const std::string& name)
{
    bool erased = false;
    for (size_t i = m_Animations.size(); i-- > 0;)
    {
        const AnimationClip* clip = m_Animations[i];
        if (clip != nullptr && name == clip->GetName())
        {
            m_Animations.erase(m_Animations.begin() + static_cast<std::ptrdiff_t>(i));
            erased = true;
        }
    }
    if (!erased)
        return;
    DeleteStatesWhere(
        [](const AnimationState& state, const void* target) {
            return state.GetName() == *static_cast<const std::string*>(target);
        },
        &name);
    m_DirtyMask |= AnimationState::kRebindCurves;
}

// Called through the hook set in InitializeAnimationClass. A null clip means the clip is being
// destroyed; the links are detached only after the walk, since each one is needed to reach its
// state.
void Animation::ClipChanged(AnimationClip* clip, ClipUserList& users)
{
    users.ForEach([&](ClipUserLink& link) {
        AnimationState& state = static_cast<AnimationStateClipLink&>(link).GetOwner();
        if (clip != nullptr)
            state.ClipChanged();
        else
            state.ClipDestroyed();
    });
    if (clip == nullptr)
        users.UnlinkAll();
}

// Returns the first state with this name, or null. A queued clone is named with kQueuedCloneSuffix
// added, so a lookup by the plain name is meant for the original.
AnimationState* Animation::GetState(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name)
            return state;
    return nullptr;
}

// Compares addresses only and does not read through the pointer.
bool Animation::OwnsState(const AnimationState* state) const
{
    return std::find(m_States.begin(), m_States.end(), state) != m_States.end();
}

// Settings.

void Animation::SetWrapMode(int mode)
{
    m_WrapMode = mode;
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        state->SetWrapMode(mode);
}

// Switches lists only if the component is linked already; otherwise JoinUpdateManager reads the
// new value when it next links.
void Animation::SetAnimatePhysics(bool animatePhysics)
{
    m_AnimatePhysics = animatePhysics;
    AnimationManager* manager = GetAnimationManager();
    if (IsInManagerList() && manager != nullptr)
        manager->Link(*this, animatePhysics ? AnimationManager::kFixedStepList : AnimationManager::kFrameList);
}

// First undoes what the old type set up, then prepares the new one. Types 2 and 3 are stored as
// kCullingBasedOnRenderers, as in Transfer. For the renderer types the rescan ends in
// CheckVisibility, which links the component again if something is in view.
void Animation::SetCullingType(int type)
{
    if (m_CullingType == kCullingAlwaysAnimate)
        m_ManagerNode.RemoveFromList();
    else if (m_CullingType == kCullingBasedOnRenderers)
        DetachContainedRenderers();
    m_CullingType = type == 2 || type == 3 ? kCullingBasedOnRenderers : type;
    if (m_CullingType != kCullingAlwaysAnimate && type >= 1 && type <= 3 && !m_States.empty())
        RecomputeContainedRenderers();
    if (m_CullingType == kCullingAlwaysAnimate && !IsInManagerList())
        JoinUpdateManager();
}

void Animation::SetVisible(bool visible)
{
    m_Visible = visible;
    if (!IsGameRunning())
        return;
    // Must be read before JoinUpdateManager, which unlinks the node in any case; only a change
    // from unlinked to linked triggers the extra update.
    const bool wasLinked = IsInManagerList();
    JoinUpdateManager();
    // Coming into view: no stale pose for a frame.
    if (!wasLinked && IsInManagerList())
        UpdateAnimation(CurrentTime());
}

// Culling.

void Animation::RendererEvent(void* user, Object* object, int event)
{
    Animation& animation = *static_cast<Animation*>(user);
    switch (event)
    {
    case kBecameVisibleEvent:
        animation.SetVisible(true);
        break;
    case kBecameInvisibleEvent:
        animation.CheckVisibility();
        break;
    case kWillDestroyEvent:
    {
        std::vector<Renderer*>& renderers = animation.m_ContainedRenderers;
        // The dying renderer has to leave the list before CheckVisibility, which calls IsVisible
        // on each entry.
        renderers.erase(std::remove(renderers.begin(), renderers.end(), object), renderers.end());
        animation.CheckVisibility();
        break;
    }
    default:
        break;
    }
}

// The callback is removed with the same function and user pointer it was added with, which is what
// identifies the registration.
void Animation::DetachContainedRenderers()
{
    for (Renderer* renderer : m_ContainedRenderers)
        renderer->RemoveEventCallback(&Animation::RendererEvent, this);
    m_ContainedRenderers.clear();
}

// Walks the hierarchy below this object with an explicit stack and listens to one renderer per
// game object. Old registrations are dropped first, so a rescan does not register a renderer
// twice.
void Animation::RecomputeContainedRenderers()
{
    DetachContainedRenderers();
    std::vector<Transform*> pending;
    if (Transform* root = GetGameObjectPtr() != nullptr ? GetGameObjectPtr()->GetTransformPtr() : nullptr)
        pending.push_back(root);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (Renderer* renderer = static_cast<Renderer*>(
                transform->GetGameObject().FindComponentDerivedFrom(ClassID(Renderer))))
        {
            m_ContainedRenderers.push_back(renderer);
            renderer->AddEventCallback(&Animation::RendererEvent, this);
        }
        // Depth first, children in order.
        for (int i = transform->GetChildCount(); i-- > 0;)
            if (Transform* child = transform->GetChild(i))
                pending.push_back(child);
    }
    CheckVisibility();
}

// An empty list gives false, so a component culled by renderers that has none in its hierarchy
// counts as not visible.
void Animation::CheckVisibility()
{
    bool visible = false;
    for (const Renderer* renderer : m_ContainedRenderers)
        visible = visible || renderer->IsVisible();
    SetVisible(visible);
}

// Commands.

void Animation::ReportMissingState(const std::string& name) const
{
    ErrorStringObject(FormatString("The animation state %s could not be played because it couldn't be found!\n"
                                   "Please attach an animation clip with the name '%s' or call this function only "
                                   "for existing animations.",
                                   name.c_str(), name.c_str()),
                      GetInstanceID());
}

void Animation::ReportNotAttached(const AnimationState& state) const
{
    ErrorStringObject(FormatString("The animation state %s could not be played because it is not attached to the "
                                   "animation component!\nYou have to provide an animation state that is attached to "
                                   "the same animation component.",
                                   state.GetName().c_str()),
                      GetInstanceID());
}

bool Animation::Play(const std::string& name, int playMode)
{
    if (playMode == kPlayQueued)
        CrossFadeQueued(name, 0.0f, kCompleteOthers, kStopSameLayer);
    else
        CrossFade(name, 0.0f, playMode);
    // Scripts rely on true even for a missing state, which is reported.
    return true;
}

// Finds the state by the clip pointer, not by name. Having no default clip is not an error and
// returns false quietly; a default clip without a state is logged.
bool Animation::PlayDefault(int playMode)
{
    AnimationClip* clip = m_Animation;
    if (clip == nullptr)
        return false;
    BuildAnimationStates();
    for (AnimationState* state : m_States)
    {
        if (state->GetClip() != clip)
            continue;
        if (playMode == kPlayQueued)
            QueueCrossFade(*state, 0.0f, kCompleteOthers, kStopSameLayer);
        else
            CrossFade(*state, 0.0f, playMode, true);
        return true;
    }
    VELTO_REPORT("Default clip could not be found in attached animations list.", kLogModeLog, GetInstanceID());
    return false;
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    if (AnimationState* state = GetState(name))
        CrossFade(*state, fadeLength, playMode, true);
    else
        ReportMissingState(name);
}

// Brings the target to weight 1 and the others to 0, gradually if fadeLength exceeds
// kFadeThreshold and at once otherwise. Unless playMode is kStopAll, only the target's layer is
// affected: a fade to a state in layer 1 leaves layer 0 playing.
void Animation::CrossFade(AnimationState& target, float fadeLength, int playMode, bool stopQueued)
{
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (playMode != kStopAll && state->GetLayer() != target.GetLayer())
            continue;
        if (state == &target)
        {
            found = true;
            state->SetEnabled(true);
            if (fadeLength > kFadeThreshold)
                state->FadeTo(1.0f, fadeLength, false);
            else
                state->SetWeightImmediate(1.0f);
            state->SetFadeLength(fadeLength);
        }
        else if (fadeLength > kFadeThreshold)
            state->FadeTo(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeightImmediate(0.0f);
        }
    }
    // Waiting clones in the affected layers are cancelled. They are only marked here, since this
    // can run from within an update; UpdateAnimation deletes them from m_States.
    if (stopQueued)
    {
        for (size_t i = 0; i < m_Queue.size();)
        {
            AnimationState& clone = *m_Queue[i].state;
            if (playMode == kStopAll || clone.GetLayer() == target.GetLayer())
            {
                clone.Stop();
                clone.MarkForRemoval();
                m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            }
            else
                ++i;
        }
    }
    if (!found)
        ReportNotAttached(target);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    if (AnimationState* state = GetState(name))
        Blend(*state, targetWeight, fadeLength);
    else
        ReportMissingState(name);
}

// Changes this state alone, unlike CrossFade, so weights of other states stay as they were.
// Ownership is checked before anything is changed.
void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!OwnsState(&state))
    {
        ReportNotAttached(state);
        return;
    }
    state.SetEnabled(true);
    state.FadeTo(targetWeight, fadeLength, false);
    state.SetFadeLength(fadeLength);
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (state == nullptr)
    {
        ReportMissingState(name);
        return nullptr;
    }
    return QueueCrossFade(*state, fadeLength, queueMode, playMode);
}

// Plays a clone instead of the state itself, so the original can go on playing while its next run
// waits or fades in. With kCompleteOthers the clone waits in m_Queue for UpdateQueuedAnimations;
// otherwise the fade starts now. The returned clone belongs to m_States and must not be deleted by
// the caller.
AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    if (!OwnsState(&state) || state.GetClip() == nullptr)
    {
        ReportNotAttached(state);
        return nullptr;
    }
    AnimationState* clone = VELTO_NEW(AnimationState, kMemAnimation)();
    clone->Init(state.GetName() + kQueuedCloneSuffix, state.GetClip(), CurrentTime(), state.GetWrapMode(), true);
    clone->SetParentName(state.GetName());
    clone->SetLayer(state.GetLayer());
    clone->ShareCurves(state);
    // Comes after the setters so that bits they raised are dropped too. The clone uses the curves
    // of the original, so the component needs only the re-sort requested below.
    clone->SetDirtyBits(0);
    m_States.push_back(clone);
    m_DirtyMask |= AnimationState::kResortStates;
    clone->SetQueuedClone();
    if (queueMode != kCompleteOthers)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queue.push_back({playMode, fadeLength, clone});
    return clone;
}

// Clearing the queue as well keeps a waiting fade from starting once the stopped states no longer
// hold it back.
void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    m_Queue.clear();
}

// Clones are stopped along with the state they were made from. Queue entries can be matched by
// parent name alone, because QueueCrossFade sets one on each clone it queues.
void Animation::Stop(const std::string& name)
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        if (state->GetName() == name || (state->IsClone() && state->GetParentName() == name))
            state->Stop();
    m_Queue.erase(std::remove_if(m_Queue.begin(), m_Queue.end(),
                                 [&](const QueuedAnimation& entry) { return entry.state->GetParentName() == name; }),
                  m_Queue.end());
}

void Animation::Rewind()
{
    BuildAnimationStates();
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

// A name without a state is ignored without a report, unlike in CrossFade and Blend.
void Animation::Rewind(const std::string& name)
{
    BuildAnimationStates();
    if (m_States.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0.0f);
}

// Applies the current pose at once without advancing time. The loop visits each state even after
// one is found to need sampling, because the dirty bits of all of them must reach m_DirtyMask
// first.
void Animation::Sample()
{
    BuildAnimationStates();
    bool needed = false;
    for (AnimationState* state : m_States)
    {
        m_DirtyMask |= state->TakeDirtyBits();
        needed = needed || (state->GetClip() != nullptr && state->IsEnabled() &&
                            state->GetWeight() > AnimationState::kWeightEpsilon);
    }
    if (needed)
        SampleInternal();
}

// Looks at the enabled flag only, so a state at weight 0 counts as playing. No states are built
// here: before they exist, nothing can be playing.
bool Animation::IsPlaying() const
{
    for (const AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name)
{
    BuildAnimationStates();
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled())
            continue;
        if (state->GetName() == name || (state->IsClone() && state->GetParentName() == name))
            return true;
    }
    return false;
}

// Keeps the list sorted and free of duplicates: adding 1 to {0, 2} gives {0, 1, 2}, and adding 2
// again changes nothing.
void Animation::SyncLayer(int layer)
{
    const auto at = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (at == m_SyncedLayers.end() || *at != layer)
        m_SyncedLayers.insert(at, layer);
}

void Animation::SyncLayerTime(int layer)
{
    float weightSum = 0.0f, speedSum = 0.0f, timeSum = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        // A negative weight counts as zero, so it cannot cancel the others out of the sum that is
        // divided by below.
        const float weight = std::max(state->GetWeight(), 0.0f);
        const float length = state->GetLength();
        weightSum += weight;
        speedSum += weight * (state->GetSpeed() / length);
        timeSum += weight * static_cast<float>(state->GetTime() / length);
    }
    // With practically no weight in the layer there is no meaningful average, and the states are
    // left alone.
    if (!(weightSum > AnimationState::kWeightEpsilon))
        return;
    const float speed = speedSum / weightSum;
    const float time = timeSum / weightSum;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        state->SetEffectiveSpeed(state->GetLength() * speed);
        state->SetTime(state->GetLength() * time);
    }
}

// The longest time left among the enabled states considered, never below zero and zero if there
// are none. A state whose wrap mode is neither default nor once has no end and yields infinity,
// which holds back queued fades until it is disabled.
float Animation::RemainingPlayTime(bool allLayers, int layer) const
{
    float remaining = 0.0f;
    for (const AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || (!allLayers && state->GetLayer() != layer))
            continue;
        const int mode = state->GetWrapMode();
        const float left = mode == AnimationState::kWrapDefault || mode == AnimationState::kWrapOnce
                               ? state->GetLength() - static_cast<float>(state->GetTime())
                               : std::numeric_limits<float>::infinity();
        remaining = std::max(remaining, left);
    }
    return remaining;
}

bool Animation::UpdateQueuedAnimations()
{
    bool started = false;
    for (size_t i = 0; i < m_Queue.size();)
    {
        // A copy, because the entry is erased before its values are used.
        const QueuedAnimation entry = m_Queue[i];
        const bool allLayers = entry.playMode == kStopAll;
        // The fade starts early enough to overlap the end of what is playing: with a 2 second
        // state at 1.5 seconds, 0.5 seconds remain, and an entry with a fade length of 0.5 starts
        // now.
        if (RemainingPlayTime(allLayers, entry.state->GetLayer()) <= entry.fadeLength)
        {
            m_Queue.erase(m_Queue.begin() + static_cast<std::ptrdiff_t>(i));
            // Passing false leaves the other waiting entries in place; true would cancel them and
            // also erase from m_Queue while this loop walks it.
            CrossFade(*entry.state, entry.fadeLength, entry.playMode, false);
            started = true;
        }
        else
            ++i;
    }
    return started;
}

// The update.

void Animation::UpdateAnimation(double time)
{
    // Syncing precedes the advance, so Update starts from the common phase and effective speed.
    for (int layer : std::vector<int>(m_SyncedLayers))
        SyncLayerTime(layer);
    bool needsSampling = false;
    std::vector<AnimationState*> stopped;
    m_Updating = true;
    // Walks by index because event functions run by Update may add states, and growth of m_States
    // would invalidate iterators. States added this way are reached in the same pass.
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        // Collects states that ended in this update. One marked for removal by its own event
        // function is left out, since it is deleted a few lines below.
        if (state->IsEnabled() && state->Update(time, *this) && !state->IsMarkedForRemoval())
            stopped.push_back(state);
        if (state->GetClip() != nullptr && state->IsEnabled() && state->GetWeight() > AnimationState::kWeightEpsilon)
            needsSampling = true;
        m_DirtyMask |= state->TakeDirtyBits();
        if (state->IsMarkedForRemoval())
        {
            stopped.erase(std::remove(stopped.begin(), stopped.end(), state), stopped.end());
            // The flag is lowered for this call so that DeleteState really deletes. With it raised
            // the state would only be marked again and, as the index does not advance, the loop
            // would not end.
            m_Updating = false;
            DeleteState(state);
            m_Updating = true;
            m_DirtyMask |= AnimationState::kResortStates;
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    m_Updating = false;
    // Runs after the states have advanced, so the remaining times are current, and with m_Updating
    // lowered. A fade that starts here is sampled in this same update.
    if (UpdateQueuedAnimations())
        needsSampling = true;
    if (!stopped.empty())
    {
        // Stopped states land exactly on their last frame.
        for (AnimationState* state : stopped)
            state->BeginFinalSample();
        // One sample covers this case whether or not needsSampling is set. It must lie between
        // BeginFinalSample and EndFinalSample, which bracket it for each stopped state.
        SampleInternal();
        for (AnimationState* state : stopped)
            state->EndFinalSample();
    }
    else if (needsSampling)
        SampleInternal();
}

void Animation::NotifyAffectedTransforms()
{
    const int mask = m_AffectedRoots.changedMask | (m_AnimatePhysics ? 16 : 0);
    for (Transform* transform : m_AffectedRoots.roots)
        transform->NotifyTransformChanged(mask);
}

// The network records.

int GetAnimationStateCount(Animation& animation)
{
    return static_cast<int>(animation.GetStates().size());
}

// Records correspond to states by position, not by name. Records beyond the last state are left
// untouched, so the caller has to initialise them.
void GetAnimationStates(Animation& animation, AnimationStateRecord* records, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Animation::States& states = animation.GetStates();
        if (static_cast<size_t>(i) >= states.size())
            return;
        const AnimationState& state = *states[static_cast<size_t>(i)];
        records[i].enabled = state.IsEnabled();
        records[i].weight = state.GetWeight();
        records[i].time = static_cast<float>(state.GetTime());
    }
}

void SetAnimationStates(Animation& animation, const AnimationStateRecord* records, int count)
{
    const Animation::States& states = animation.GetStates();
    // Clamped at both ends, so a negative count or more records than states is harmless.
    const int usable = std::min(std::max(count, 0), static_cast<int>(states.size()));
    for (int i = 0; i < usable; ++i)
    {
        const AnimationStateRecord& record = records[i];
        // A record with a NaN or infinite value is skipped whole: its state keeps its enabled flag
        // too, and later records still apply. Otherwise such a value could spread into blending
        // sums like those of SyncLayerTime.
        if (!std::isfinite(record.weight) || !std::isfinite(record.time))
            continue;
        AnimationState& state = *states[static_cast<size_t>(i)];
        state.SetEnabled(record.enabled);
        state.SetWeight(record.weight);
        state.SetTime(record.time);
    }
}
