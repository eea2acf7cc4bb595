/*
 * Plays a base controller's constant unchanged while replacing entries of its clip list, with
 * pairs matched to base clips by instance ID. Messages from the base or a clip, and the setters,
 * lead to Changed, which drops the bindings and passes the news to this controller's own users;
 * the next GetAnimationSetBindings builds them again. A base may itself be an override, so calls
 * and messages can run through a stack of them. That only ends if the chain of bases has no loop,
 * which is checked before this object links itself to a base.
 */
#include "Runtime/animation/controller/AnimatorOverrideController.h"

#include "Runtime/animation/binding/AnimationSetBindings.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <vector>

IMPLEMENT_CLASS_WITH_CALLBACKS(AnimatorOverrideController, &AnimatorOverrideController::InitializeClass, nullptr,
                               nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AnimatorOverrideController)

AnimatorOverrideController::AnimatorOverrideController(MemoryLabel label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_Allocator(label), m_ControllerUser(this)
{
}

AnimatorOverrideController::~AnimatorOverrideController()
{
    // The bindings were made with m_Allocator, a member that is destroyed after this body, so they
    // must go first.
    ClearAsset();
    m_ControllerUser.Clear();
}

namespace
{
/// Whether the chain of bases from `base` comes back to `self`, or loops
/// among overrides it passes: such an override would ask itself for its
/// clips and tell itself of its own changes without end.
bool BaseChainLoops(const RuntimeAnimatorController* base, const AnimatorOverrideController* self)
{
    // Remembers the controllers walked so far, to catch loops that never touch self. With base A,
    // A based on B and B on A, the walk goes A, B, A and stops at the second A.
    std::vector<const RuntimeAnimatorController*> passed;
    for (const RuntimeAnimatorController* at = base; at != nullptr;)
    {
        if (at == self)
            return true;
        for (const RuntimeAnimatorController* seen : passed)
            if (seen == at)
                return true;
        passed.push_back(at);
        // Only an override has a base of its own; another kind of controller ends the chain.
        const auto* over = dynamic_cast<const AnimatorOverrideController*>(at);
        if (over == nullptr)
            return false;
        at = over->GetAnimatorController();
    }
    return false;
}
} // namespace

void AnimatorOverrideController::InitializeClass()
{
    using O = AnimatorOverrideController;
    // Both messages share one handler, because bindings depend on the base's constant as well as
    // on the clips.
    RegisterMessageHandler<O, &O::OnAssetModified>(kOnDidModifyAnimatorController, kMessageParameterNone);
    RegisterMessageHandler<O, &O::OnAssetModified>(kOnDidModifyMotion, kMessageParameterNone);
}

void AnimatorOverrideController::OnAssetModified(MessageData&)
{
    Changed();
}

void AnimatorOverrideController::Changed()
{
    // Cleared before the users hear of it: one that asks for bindings while handling the message
    // gets newly built ones, not the old.
    ClearAsset();
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

void AnimatorOverrideController::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading fills in m_Controller without passing through SetAnimatorController, so the loop
    // check and the link to the base's users are made here.
    if (BaseChainLoops(m_Controller.Resolve(), this))
    {
        ErrorStringObject(FormatString("AnimatorOverrideController '%s' is based on itself through its controller; "
                                       "it plays without a controller",
                                       GetName()),
                          GetInstanceID());
        // With a null reference, GetAsset returns null and the clip lists are empty.
        m_Controller = PPtr<RuntimeAnimatorController>();
    }
    if (RuntimeAnimatorController* base = m_Controller.Resolve())
        base->GetUsers().AddNode(m_ControllerUser);
    NotifyObjectUsers(kOnDidModifyAnimatorController);
}

const sarvel::ControllerConstant* AnimatorOverrideController::GetAsset()
{
    // In a stack of overrides this call passes down from base to base until a controller returns a
    // constant of its own.
    RuntimeAnimatorController* base = m_Controller.Resolve();
    return base != nullptr ? base->GetAsset() : nullptr;
}

AnimationSetBindings* AnimatorOverrideController::GetAnimationSetBindings()
{
    // A build that yields nothing leaves the pointer null, so the next call tries again.
    if (m_AnimationSetBindings == nullptr)
        BuildAsset();
    return m_AnimationSetBindings;
}

std::string AnimatorOverrideController::StringFromID(uint32_t id) const
{
    const RuntimeAnimatorController* base = m_Controller.Resolve();
    return base != nullptr ? base->StringFromID(id) : std::string();
}

const AnimationClipOverride* AnimatorOverrideController::FindPair(int originalInstanceID) const
{
    // The first matching pair wins, as in SetClip. The result points into m_Clips and must not be
    // kept across a change of that array.
    for (const AnimationClipOverride& pair : m_Clips)
        if (pair.m_OriginalClip.GetInstanceID() == originalInstanceID)
            return &pair;
    return nullptr;
}

AnimationClipVector AnimatorOverrideController::GetOriginalClips() const
{
    // For a base that is an override, these are its clips after replacement. If it swaps Walk for
    // Run, a pair here must name Run as its original.
    const RuntimeAnimatorController* base = m_Controller.Resolve();
    return base != nullptr ? base->GetAnimationClips() : AnimationClipVector();
}

AnimationClipVector AnimatorOverrideController::GetAnimationClips() const
{
    AnimationClipVector clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
    {
        const AnimationClipOverride* pair = FindPair(clip.GetInstanceID());
        // An override that does not resolve leaves the original in place, so the list keeps its
        // length and order.
        if (pair != nullptr && pair->m_OverrideClip.Resolve() != nullptr)
            clip = pair->m_OverrideClip;
    }
    return clips;
}

AnimationClipVector AnimatorOverrideController::GetOverrideClips() const
{
    // Unlike GetAnimationClips, a missing override is not passed over. With base clips Walk and
    // Idle and pairs Walk to Run and Idle to null, this gives Run and null, the other Run and
    // Idle.
    AnimationClipVector clips = GetOriginalClips();
    for (PPtr<AnimationClip>& clip : clips)
    {
        if (const AnimationClipOverride* pair = FindPair(clip.GetInstanceID()))
            clip = pair->m_OverrideClip;
    }
    return clips;
}

void AnimatorOverrideController::BuildAsset()
{
    // Done before the early return, so that without a constant no earlier bindings remain.
    ClearAsset();
    RuntimeAnimatorController* base = m_Controller.Resolve();
    const sarvel::ControllerConstant* constant = base != nullptr ? base->GetAsset() : nullptr;
    // Without a base (or one not loaded yet) nothing is built, and the pairs
    // stay for the base that comes.
    if (constant == nullptr)
        return;
    UpdateAnimationClipLinks();
    const AnimationClipVector clips = GetAnimationClips();
    m_AnimationSetBindings =
        CreateAnimationSetBindings(constant, clips.data(), static_cast<uint32_t>(clips.size()), m_Allocator);
}

void AnimatorOverrideController::ClearAsset()
{
    DestroyAnimationSetBindings(m_AnimationSetBindings, m_Allocator);
    // Null is what makes GetAnimationSetBindings build again, and it keeps a second call from
    // destroying the same bindings twice.
    m_AnimationSetBindings = nullptr;
}

void AnimatorOverrideController::SetAnimatorController(RuntimeAnimatorController* controller)
{
    const PPtr<RuntimeAnimatorController> reference(controller);
    // Setting the same base again keeps the bindings and sends no message.
    if (reference.GetInstanceID() == m_Controller.GetInstanceID())
        return;
    // Tested before anything is altered, so a refusal leaves the reference, the link and the
    // bindings intact.
    if (BaseChainLoops(controller, this))
    {
        ErrorStringObject(FormatString("AnimatorOverrideController '%s' cannot be based on itself; its controller "
                                       "is left as it was",
                                       GetName()),
                          GetInstanceID());
        return;
    }
    // Leaves the old base's user list before joining the new one's. A null controller just
    // detaches.
    m_ControllerUser.Clear();
    m_Controller = reference;
    if (controller != nullptr)
        controller->GetUsers().AddNode(m_ControllerUser);
    Changed();
}

AnimationClip* AnimatorOverrideController::FindBaseClip(const std::string& name) const
{
    for (const PPtr<AnimationClip>& reference : GetOriginalClips())
    {
        AnimationClip* clip = reference.Resolve();
        if (clip != nullptr && name == clip->GetName())
            return clip;
    }
    return nullptr;
}

AnimationClip* AnimatorOverrideController::GetClip(const std::string& name, bool effective) const
{
    AnimationClip* original = FindBaseClip(name);
    if (original == nullptr)
        return nullptr;
    const AnimationClipOverride* pair = FindPair(original->GetInstanceID());
    if (pair == nullptr)
        return nullptr;
    AnimationClip* clip = pair->m_OverrideClip.Resolve();
    // Groups as (clip == nullptr && effective) ? original : clip, so without effective a missing
    // override comes back as null.
    return clip == nullptr && effective ? original : clip;
}

AnimationClip* AnimatorOverrideController::GetClip(const AnimationClip* original, bool effective) const
{
    // The lookup goes by name, so the pair found is that of the first base clip with this name.
    return original != nullptr ? GetClip(std::string(original->GetName()), effective) : nullptr;
}

void AnimatorOverrideController::SetClip(const std::string& name, AnimationClip* clip)
{
    AnimationClip* original = FindBaseClip(name);
    // A name that no base clip bears changes nothing and sends no message.
    if (original == nullptr)
        return;
    bool found = false;
    for (AnimationClipOverride& pair : m_Clips)
    {
        if (pair.m_OriginalClip.GetInstanceID() == original->GetInstanceID())
        {
            // A null clip keeps the pair, and the original plays in its place.
            pair.m_OverrideClip = clip;
            found = true;
            break;
        }
    }
    if (!found)
    {
        AnimationClipOverride pair;
        pair.m_OriginalClip = original;
        pair.m_OverrideClip = clip;
        m_Clips.push_back(pair);
    }
    Changed();
}

void AnimatorOverrideController::SetClip(const AnimationClip* original, AnimationClip* clip)
{
    if (original != nullptr)
        SetClip(std::string(original->GetName()), clip);
}

template <class TransferFunction>
void AnimatorOverrideController::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only the base reference and the pairs are stored; the bindings are derived from them. The
    // order of these calls is the stored layout.
    TRANSFER(m_Controller);
    TRANSFER(m_Clips);
    transfer.Align();
}
