/*
 * Binds a game object's transforms to an avatar and a controller, keeps the result in m_Records,
 * and turns evaluated data into animation events and root motion. Changed() is the hub: loading
 * and the setters for avatar, controller and transform hierarchy go through it to rebind, collect
 * renderers and join or leave the update manager. Modified assets merely drop the bindings, which
 * IsInitialized() and GetAvatarConstant() make again on demand. FireAnimationEvents() and
 * ApplyRootMotion() call out to code that may unbind the animator, so they test m_Records again
 * afterwards. SampleAnimation() uses records and an allocator of its own.
 */
#include "Runtime/animation/animator/Animator.h"

#include "Runtime/animation/animator/AnimatorJobs.h"
#include "Runtime/animation/animator/AnimatorManager.h"
#include "Runtime/animation/animator/AvatarRootSearch.h"
#include "Runtime/animation/animator/SarvelAnimation.h"
#include "Runtime/animation/binding/AnimationSetBindings.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/objects/model/AnimatorRootMotion.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/base/Renderer.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(Animator, &Animator::InitializeClass, nullptr, &Animator::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Animator)

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Allocator(label), m_Playback(label), m_AvatarUser(this), m_ControllerUser(this)
{
}

Animator::~Animator()
{
    // Never left listed: the manager would keep a freed animator.
    LeaveUpdateManager();
    // The renderers hold this animator as the user pointer of their callbacks; a visibility report
    // after destruction would otherwise reach freed memory.
    ClearRenderers();
    // Deactivate frees the records; an animator destroyed without it
    // frees them here.
    ReleaseAnimatorRecords(m_Records, m_Allocator);
    m_BoundClips.clear();
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
    ReleaseSampleData();
}

void Animator::InitializeClass()
{
    RegisterMessageHandler<Animator, &Animator::OnTransformChanged>(kOnTransformChanged, kMessageParameterInt);
    RegisterMessageHandler<Animator, &Animator::OnModified>(kOnDidModifyAnimatorController, kMessageParameterNone);
    RegisterMessageHandler<Animator, &Animator::OnModified>(kOnDidModifyMotion, kMessageParameterNone);
    RegisterMessageHandler<Animator, &Animator::OnModified>(kOnDidModifyAvatar, kMessageParameterNone);
    RegisterMessageHandler<Animator, &Animator::OnDidAddComponent>(kOnDidAddComponent, ClassID(Component));
    InitializeAnimatorManager();
    CreateSarvelAnimation();
    // Older controller and avatar images name these fields differently.
    AddAllowedFieldRename("ControllerConstant", "m_HumanLayerCount", "m_LayerCount");
    AddAllowedFieldRename("ControllerConstant", "m_HumanLayerArray", "m_LayerArray");
    AddAllowedFieldRename("StateConstant", "m_ID", "m_PathID");
    AddAllowedFieldRename("AvatarConstant", "m_Skeleton", "m_AvatarSkeleton");
    AddAllowedFieldRename("AvatarConstant", "m_SkeletonPose", "m_AvatarSkeletonPose");
}

void Animator::CleanupClass()
{
    // Torn down in the reverse order of InitializeClass().
    CleanupSarvelAnimation();
    CleanupAnimatorManager();
}

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The names and order of the fields below make up the serialized layout, and Align() pads
    // after the bool before it; moving a line changes what stored data means.
    transfer.SetVersion(3);
    TRANSFER(m_Avatar);
    TRANSFER(m_Controller);
    TRANSFER(m_CullingMode);
    TRANSFER(m_UpdateMode);
    transfer.Transfer(m_ApplyRootMotion, "m_ApplyRootMotion", kDontAnimateMask);
    transfer.Align();
    transfer.Transfer(m_HasTransformHierarchy, "m_HasTransformHierarchy", kDontAnimateMask);
    TRANSFER(m_AllowConstantClipSamplingOptimization);
}

void Animator::OnModified(MessageData&)
{
    // Nothing is bound again here. Several modifications in a row therefore cost one rebind, made
    // when the records are next asked for.
    ClearBindings();
}

void Animator::OnTransformChanged(MessageData& data)
{
    TransformChanged(data.GetInt());
}

void Animator::OnDidAddComponent(MessageData& data)
{
    const Object* added = data.GetPointer<Object>();
    // A new renderer leads to a full new collection instead of being appended, so the culling mode
    // and the one-renderer-per-object choice of CollectRenderers() apply to it too.
    if (added != nullptr && added->IsDerivedFromClassID(ClassID(Renderer)))
        InitializeVisibilityCulling();
}

void Animator::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading can change the update mode of an animator that is already listed. If m_ManagerIndex
    // is 4 and the loaded mode is kAnimatePhysics, m_FixedManagerIndex is still -1: the animator
    // leaves its old list, and Changed() lets it join again when it should be listed.
    const bool listed = m_UpdateMode == kAnimatePhysics ? m_FixedManagerIndex != -1 : m_ManagerIndex != -1;
    if (!listed)
        LeaveUpdateManager();
    Changed();
}

void Animator::Reset()
{
    // Only the fields are set here; bindings, renderers and manager lists stay as they are until
    // Changed() runs.
    Super::Reset();
    m_CullingMode = kCullAlwaysAnimate;
    m_UpdateMode = kNormalUpdate;
    m_ApplyRootMotion = true;
    m_HasTransformHierarchy = true;
}

void Animator::Deactivate(int operation)
{
    Super::Deactivate(operation);
    ClearBindings();
    ClearRenderers();
}

void Animator::JoinUpdateManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->AddAnimator(*this);
}

void Animator::LeaveUpdateManager()
{
    if (AnimatorManager* manager = GetAnimatorManager())
        manager->RemoveAnimator(*this);
}

void Animator::Changed()
{
    // The first two steps do nothing on an inactive game object, but the manager state is settled
    // in either case.
    Rebind();
    InitializeVisibilityCulling();
    UpdateInManagerState();
}

Transform* Animator::GetAvatarRoot()
{
    Transform* own = GetRootTransform();
    const Avatar* avatar = m_Avatar.Resolve();
    const sarvel::AvatarConstant* constant = avatar != nullptr ? avatar->GetAsset() : nullptr;
    const sarvel::Skeleton* skeleton = constant != nullptr ? constant->m_AvatarSkeleton.Get() : nullptr;
    // The animator's own transform is the fallback for a missing avatar, a missing skeleton and,
    // below, a skeleton that matches nothing. The result is null only when there is no transform
    // at all.
    if (own == nullptr || skeleton == nullptr)
        return own;
    Transform* found = FindAvatarRoot(*skeleton, constant->m_SkeletonNameIDArray.Get(),
                                      constant->m_SkeletonNameIDCount, *own, m_HasTransformHierarchy);
    return found != nullptr ? found : own;
}

AnimatorBindTarget Animator::BindTarget()
{
    AnimatorBindTarget target;
    target.root = GetRootTransform();
    target.avatarRoot = GetAvatarRoot();
    target.hasTransformHierarchy = m_HasTransformHierarchy;
    target.allowConstantClipSamplingOptimization = m_AllowConstantClipSamplingOptimization;
    return target;
}

Transform* Animator::GetRootTransform()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
}

void Animator::Rebind()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Leaves before ClearBindings(), so a call on an inactive object keeps whatever records exist.
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    const AnimatorBindTarget target = BindTarget();
    const sarvel::AvatarConstant* avatarConstant = nullptr;
    if (Avatar* avatar = m_Avatar.Resolve())
    {
        avatarConstant = avatar->GetAsset();
        // Puts this animator on the avatar's list of users. ClearBindings() and the destructor
        // take it off again through m_AvatarUser; the controller's node below works the same way.
        avatar->GetUsers().AddNode(m_AvatarUser);
    }
    // Runs without an avatar as well, with a null constant. The controller's records are then
    // added to the same m_Records, so this step has to come first.
    BindAvatarRecords(m_Records, avatarConstant, target, m_Allocator);
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        controller->GetUsers().AddNode(m_ControllerUser);
        const sarvel::ControllerConstant* constant = controller->GetAsset();
        if (AnimationSetBindings* bindings = controller->GetAnimationSetBindings())
        {
            BindControllerRecords(m_Records, constant, bindings, target, m_Allocator);
            // Any change of the list drops the bindings, so this copy stays
            // the controller's list while bound.
            m_BoundClips = controller->GetAnimationClips();
        }
        else
            m_Records.controllerConstant = constant;
    }
}

void Animator::ClearBindings()
{
    // Sent before the release, so listeners run while the old records still exist.
    FireEvent(kAnimatorClearedEvent);
    ReleaseAnimatorRecords(m_Records, m_Allocator);
    // The clip indices of the evaluated clips point into this list, so it goes together with the
    // records.
    m_BoundClips.clear();
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
    ReleaseSampleData();
}

void Animator::ReleaseSampleData()
{
    // The records watch the objects they bound: they let go of them before
    // their memory goes with the allocator.
    ReleaseAnimatorRecords(m_SampleData, m_SampleAllocator);
    m_SampleAllocator.Reset();
}

// Poses the object from one clip without touching m_Records. The sample's records outlive the
// call: they are freed by the next sample, by ClearBindings() or by the destructor. True is
// returned only when the clip itself was evaluated, so the neutral pose answers false.
bool Animator::SampleAnimation(AnimationClip& clip, float time)
{
    if (!clip.IsSarvelClip())
        return false;
    ReleaseSampleData();
    const AnimatorBindTarget target = BindTarget();
    if (target.root == nullptr)
        return false;
    const Avatar* avatar = m_Avatar.Resolve();
    BindAvatarRecords(m_SampleData, avatar != nullptr ? avatar->GetAsset() : nullptr, target, m_SampleAllocator);
    const sarvel::ClipMuscleConstant* muscle = clip.GetMuscleClip();
    if (muscle == nullptr || muscle->m_Clip.IsNull())
    {
        // Nothing to sample: a humanoid stands in its neutral pose.
        AnimatorEvaluation::SampleNeutralHumanPose(*this, m_SampleData);
        return false;
    }
    // The clip is wrapped in a controller that holds nothing else, so that BindControllerRecords()
    // can bind it just as Rebind() binds a real controller. Controller, binding set and records
    // share m_SampleAllocator and are given up together.
    const sarvel::ControllerConstant* controller = CreateSingleClipController(clip, m_SampleAllocator);
    const PPtr<AnimationClip> clips[] = {PPtr<AnimationClip>(&clip)};
    AnimationSetBindings* set = CreateAnimationSetBindings(controller, clips, 1, m_SampleAllocator);
    BindControllerRecords(m_SampleData, controller, set, target, m_SampleAllocator);
    if (!m_SampleData.IsBound() || m_SampleData.setMemory == nullptr)
        return false;
    // A fresh state starts at 0: one step of the sample's time reaches it.
    m_SampleData.input->m_DeltaTime = time;
    AnimatorEvaluation::Sample(*this, m_SampleData);
    return true;
}

// Not a plain query: it may rebind, which replaces the records. Pointers into m_Records must be
// fetched after this call, as SetVisible() does.
bool Animator::IsInitialized()
{
    if (m_Records.IsBound())
        return true;
    Rebind();
    return m_Records.IsBound();
}

const sarvel::AvatarConstant* Animator::GetAvatarConstant()
{
    if (m_Records.memory == nullptr)
        Rebind();
    // Still null when the animator has no avatar, or when Rebind() gave up because the object is
    // inactive.
    return m_Records.avatarConstant;
}

const sarvel::SkeletonPose* Animator::GetSkeletonPoseOutput() const
{
    // The pose buffer exists before it holds a result, so the ready flag is tested as well.
    // SetVisible() clears that flag ahead of its catch-up evaluation.
    if (m_Records.avatarConstant == nullptr || m_Records.memory == nullptr || m_Records.output == nullptr ||
        !m_Records.memory->m_SkeletonPoseOutputReady)
        return nullptr;
    return m_Records.output->m_SkeletonPoseOutput;
}

void Animator::Update(float deltaTime)
{
    // A batch of one, so a manual update takes the same path as the manager's own.
    Animator* self = this;
    AnimatorManager::UpdateAnimators(&self, 1, deltaTime, true, true, 0.0f);
}

void Animator::TransformChanged(int changeMask)
{
    if (!m_Records.IsBound())
        return;
    Transform* transform = GetRootTransform();
    if (transform == nullptr)
        return;
    // Keeps the avatar root in step with moves made from outside; ApplyRootMotion() would
    // otherwise write an outdated place back to the transform. Bit 1 stands for position, 2 for
    // rotation and 8 for scale: a mask of 3 copies position and rotation and leaves the scale
    // alone.
    sarvel::xform& x = m_Records.memory->m_AvatarX;
    if ((changeMask & 1) != 0)
        x.t = ToFloat4(transform->GetPosition());
    if ((changeMask & 2) != 0)
        x.q = ToFloat4(transform->GetRotation());
    if ((changeMask & 8) != 0)
    {
        const Vector3f scale = transform->GetWorldScaleLossy();
        x.s = sarvel::float4(scale.x, scale.y, scale.z, 1.0f);
    }
}

void Animator::ClearRenderers()
{
    // The function and user pointer are the same pair that InitializeVisibilityCulling()
    // registered.
    for (Renderer* renderer : m_Renderers)
        renderer->RemoveEventCallback(&Animator::OnRendererEvent, this);
    m_Renderers.clear();
}

namespace
{
void CollectRenderers(Transform& transform, dynamic_array<Renderer*>& out)
{
    // Depth first, a parent ahead of its children, with at most one renderer taken per game
    // object. Activity is not tested, so renderers on inactive children are collected too.
    if (GameObject* gameObject = transform.GetGameObjectPtr())
        if (Component* renderer = gameObject->FindComponentDerivedFrom(ClassID(Renderer)))
            out.push_back(static_cast<Renderer*>(renderer));
    for (int i = 0; i < transform.GetChildCount(); ++i)
        if (Transform* child = transform.GetChild(i))
            CollectRenderers(*child, out);
}
} // namespace

void Animator::InitializeVisibilityCulling()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    // The old set is dropped first, so repeated calls do not register the callback twice on a
    // renderer.
    ClearRenderers();
    if (m_CullingMode != kCullBasedOnRenderers)
    {
        // Without renderer-based culling no callbacks are registered and the animator counts as
        // visible throughout. The field is set directly, which skips the catch-up evaluation in
        // SetVisible().
        m_Visible = true;
        return;
    }
    if (Transform* root = GetRootTransform())
        CollectRenderers(*root, m_Renderers);
    for (Renderer* renderer : m_Renderers)
        renderer->AddEventCallback(&Animator::OnRendererEvent, this);
    // With renderers the visibility waits for their reports.
    if (m_Renderers.empty())
        m_Visible = false;
}

bool Animator::AnyRendererVisible() const
{
    for (const Renderer* renderer : m_Renderers)
        if (renderer->IsVisible())
            return true;
    return false;
}

void Animator::OnRendererEvent(void* user, Object* object, int event)
{
    Animator& animator = *static_cast<Animator*>(user);
    switch (event)
    {
    case kBecameVisibleEvent:
        animator.SetVisible(true);
        break;
    case kBecameInvisibleEvent:
        // One renderer going out of sight is not enough: with two renderers on screen, the
        // animator stays visible until the second one reports too.
        animator.SetVisible(animator.AnyRendererVisible());
        break;
    case kWillDestroyEvent:
        // The dying renderer must leave the list before AnyRendererVisible() walks it. The last
        // entry fills the gap, so [A, B, C] without A becomes [C, B]; the order carries no meaning
        // here.
        for (size_t i = 0; i < animator.m_Renderers.size(); ++i)
        {
            if (animator.m_Renderers[i] != object)
                continue;
            animator.m_Renderers[i] = animator.m_Renderers.back();
            animator.m_Renderers.pop_back();
            break;
        }
        animator.SetVisible(animator.AnyRendererVisible());
        break;
    default:
        break;
    }
}

void Animator::SetVisible(bool visible)
{
    const bool wasVisible = m_Visible;
    m_Visible = visible;
    // The new state is stored in any case; only a listed animator that turns from hidden to
    // visible goes on to catch up.
    if (wasVisible || !visible || !IsInManagerList())
        return;
    const TimeManager* time = GetTimeManagerPtr();
    const float deltaTime = time != nullptr ? time->GetDeltaTime() : 0.0f;
    // A delta of 0, which also stands in for a missing time manager, advances nothing, so the
    // evaluation is skipped. IsInitialized() comes before the memory is taken below because it may
    // bind new records.
    if (deltaTime == 0.0f || !IsInitialized())
        return;
    // Seen again: brought up to date at once, from its first pose when it
    // was never evaluated.
    sarvel::AvatarMemory& memory = *m_Records.memory;
    // Read before it is overwritten: the memory is marked as a first evaluation either way, while
    // UpdateAnimators() is told whether it truly is one.
    const bool firstEvaluation = memory.m_FirstEval;
    memory.m_FirstEval = true;
    memory.m_SkeletonPoseOutputReady = false;
    Animator* self = this;
    AnimatorManager::UpdateAnimators(&self, 1, deltaTime, firstEvaluation, true, 0.0f);
}

void Animator::FireAnimationEvents()
{
    if (!m_FireEvents || !m_Records.IsBound())
        return;
    if (m_Controller.Resolve() == nullptr)
        return;
    // The list taken at bind: copying the controller's list here would cost
    // two heap calls per animator and frame.
    const AnimationClipVector& clips = m_BoundClips;
    const sarvel::ControllerWorkspace& workspace = *m_Records.workspace->m_ControllerWorkspace;
    const uint32_t count = workspace.m_EvaluatedClipCount;
    for (uint32_t i = 0; i < count; ++i)
    {
        // An event's function may have unbound the animator.
        if (!m_Records.IsBound())
            return;
        const sarvel::EvaluatedClip& played = m_Records.workspace->m_ControllerWorkspace->m_EvaluatedClips[i];
        // Entries without a clip carry a negative index; that test comes first because the cast
        // would turn -1 into a huge number.
        if (played.m_ClipIndex < 0 || static_cast<size_t>(played.m_ClipIndex) >= clips.size())
            continue;
        AnimationClip* clip = clips[played.m_ClipIndex].Resolve();
        if (clip == nullptr || !clip->HasEvents())
            continue;
        // Played backwards, the clip runs from the later time to the earlier one, so the ends are
        // swapped: from 0.8 back to 0.5, the call gets 0.5 and then 0.8.
        if (played.m_Reverse)
            clip->FireEvents(played.m_Time, played.m_PreviousTime, *this);
        else
            clip->FireEvents(played.m_PreviousTime, played.m_Time, *this);
    }
}

// Moves the object by one of several routes: recorded playback, a script's own handler, the root's
// curves, or the avatar root offered to a builtin handler first. Outside playback, the place the
// transform ends up in is copied back to the records.
void Animator::ApplyRootMotion()
{
    Transform* transform = GetRootTransform();
    GameObject* gameObject = GetGameObjectPtr();
    if (transform == nullptr || gameObject == nullptr || !m_Records.IsBound())
        return;
    const sarvel::AvatarConstant* avatar = m_Records.avatarConstant;
    // A root to follow comes from a human avatar or from a root motion bone; an index of -1 means
    // there is no such bone. Without either, the root's curves are written instead.
    const bool hasRootSource = avatar->IsHuman() || avatar->m_RootMotionBoneIndex != -1;
    sarvel::xform& x = m_Records.memory->m_AvatarX;
    auto writeRootCurves = [&]() {
        if (m_Records.controllerBindings != nullptr)
            WriteRootTransform(*m_Records.controllerBindings, *m_Records.output->m_DynamicValuesOutput, *transform);
    };
    if (IsInPlayback())
    {
        // The recorded avatar root, or the root's curves.
        if (m_ApplyRootMotion && hasRootSource)
            transform->SetPositionAndRotation(ToVector3(x.t), ToQuaternion(x.q));
        else
            writeRootCurves();
        return;
    }
    // Tested ahead of m_ApplyRootMotion, so a script that handles the move gets the message even
    // when that setting is off.
    if ((gameObject->GetSupportedMessages() & kSupportsAnimatorMove) != 0)
    {
        // The script moves the object itself from the deltas.
        MessageData none;
        gameObject->SendEngineMessage(kOnAnimatorMove, none);
    }
    else if (!m_ApplyRootMotion || !hasRootSource)
        writeRootCurves();
    else
    {
        AnimatorRootMotion motion;
        // The position is passed as a step, the rotation as the final orientation.
        motion.deltaPosition = m_DeltaPosition;
        motion.targetRotation = ToQuaternion(x.q);
        const sarvel::MotionOutput* output = m_Records.output->m_MotionOutput;
        motion.gravityWeight = output != nullptr ? output->m_GravityWeight : 0.0f;
        motion.handled = false;
        MessageData data = MessageData::FromPointer(kMessageParameterAnimatorRootMotion, &motion);
        gameObject->SendEngineMessage(kOnAnimatorMoveBuiltin, data);
        // A builtin handler claims the motion by setting handled; if none does, the transform is
        // placed on the avatar root directly.
        if (!motion.handled)
            transform->SetPositionAndRotation(ToVector3(x.t), ToQuaternion(x.q));
    }
    // A handler may have unbound the animator or destroyed its transform.
    if (!m_Records.IsBound() || GetRootTransform() != transform)
        return;
    // A handler may have put the object somewhere other than the avatar root asked for, so the
    // records take over the transform's actual place.
    m_Records.memory->m_AvatarX.t = ToFloat4(transform->GetPosition());
    m_Records.memory->m_AvatarX.q = ToFloat4(transform->GetRotation());
}

std::string Animator::GetStats()
{
    RuntimeAnimatorController* controller = m_Controller.Resolve();
    if (!IsInitialized() || controller == nullptr)
        return "Not initialized";
    AnimationClipStats total;
    // The controller's current list, not m_BoundClips. References that no longer resolve add no
    // curves but still count in the clip total printed below.
    const AnimationClipVector clips = controller->GetAnimationClips();
    for (const PPtr<AnimationClip>& reference : clips)
    {
        AnimationClip* clip = reference.Resolve();
        if (clip == nullptr)
            continue;
        AnimationClipStats stats;
        clip->GetStats(stats);
        total.positionCurves += stats.positionCurves;
        total.rotationCurves += stats.rotationCurves;
        total.scaleCurves += stats.scaleCurves;
        total.muscleCurves += stats.muscleCurves;
        total.genericCurves += stats.genericCurves;
        total.pptrCurves += stats.pptrCurves;
        total.totalCurves += stats.totalCurves;
        total.constantCurves += stats.constantCurves;
        total.denseCurves += stats.denseCurves;
        total.streamedCurves += stats.streamedCurves;
    }
    // No curves: every share is 0.
    auto percent = [&](unsigned part) {
        // 50 constant curves out of 200 print as 25.0%.
        return total.totalCurves == 0 ? 0.0f
                                      : static_cast<float>(part) / static_cast<float>(total.totalCurves) * 100.0f;
    };
    std::string text = FormatString("Clip Count: %d\n", static_cast<int>(clips.size()));
    text += FormatString("Curves Pos: %d Rot: %d Scale: %d Muscles: %d Generic: %d PPtr: %d\n",
                         total.positionCurves, total.rotationCurves, total.scaleCurves, total.muscleCurves,
                         total.genericCurves, total.pptrCurves);
    text += FormatString("Curves Count: %d Constant: %d (%.1f%%) Dense: %d (%.1f%%) Stream: %d (%.1f%%)\n",
                         total.totalCurves, total.constantCurves, percent(total.constantCurves), total.denseCurves,
                         percent(total.denseCurves), total.streamedCurves, percent(total.streamedCurves));
    return text;
}

void Animator::UpdateInManagerState()
{
    // Acts only when the wanted and actual states differ, so an animator that is already listed
    // correctly keeps its place.
    const bool wanted = HasController() && IsAddedToManager();
    if (wanted && !IsInManagerList())
        JoinUpdateManager();
    else if (!wanted && IsInManagerList())
        LeaveUpdateManager();
}

void Animator::SetAvatar(Avatar* avatar)
{
    const PPtr<Avatar> reference(avatar);
    // Instance IDs are compared, so setting the same avatar again costs no rebind and keeps the
    // running state.
    if (reference.GetInstanceID() == m_Avatar.GetInstanceID())
        return;
    m_Avatar = reference;
    Changed();
}

void Animator::SetController(RuntimeAnimatorController* controller)
{
    const PPtr<RuntimeAnimatorController> reference(controller);
    if (reference.GetInstanceID() == m_Controller.GetInstanceID())
        return;
    m_Controller = reference;
    Changed();
}

void Animator::SetHasTransformHierarchy(bool value)
{
    if (value == m_HasTransformHierarchy)
        return;
    m_HasTransformHierarchy = value;
    Changed();
}

void Animator::SetCullingMode(int mode)
{
    if (mode == m_CullingMode)
        return;
    m_CullingMode = mode;
    // Only visibility depends on this mode, so the bindings and the playing state are kept.
    InitializeVisibilityCulling();
}

void Animator::SetUpdateMode(int mode)
{
    if (mode == m_UpdateMode)
        return;
    m_UpdateMode = mode;
    LeaveUpdateManager();
    JoinUpdateManager();
}
