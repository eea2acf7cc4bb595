#include "Runtime/animation/animator/Animator.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

namespace
{
AnimatorManager* g_AnimatorManager = nullptr;
} // namespace

AnimatorManager* GetAnimatorManager()
{
    return g_AnimatorManager;
}

IMPLEMENT_CLASS_WITH_CALLBACKS(Animator, &Animator::InitializeClass, nullptr, &Animator::CleanupClass)
IMPLEMENT_OBJECT_SERIALIZE(Animator)

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_AvatarUser(this), m_ControllerUser(this)
{
}

Animator::~Animator()
{
    // Never left listed: the manager would keep a freed animator.
    LeaveUpdateManager();
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
}

void Animator::InitializeClass()
{
    RegisterMessageHandler<Animator, &Animator::OnModified>(kOnDidModifyAnimatorController, kMessageParameterNone);
    RegisterMessageHandler<Animator, &Animator::OnModified>(kOnDidModifyMotion, kMessageParameterNone);
    RegisterMessageHandler<Animator, &Animator::OnModified>(kOnDidModifyAvatar, kMessageParameterNone);
    if (g_AnimatorManager == nullptr)
        g_AnimatorManager = VELTO_NEW(AnimatorManager, kMemAnimation)();
}

void Animator::CleanupClass()
{
    if (g_AnimatorManager != nullptr)
        VELTO_DELETE(g_AnimatorManager, kMemAnimation);
    g_AnimatorManager = nullptr;
}

template <class TransferFunction>
void Animator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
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
    ClearBindings();
}

void Animator::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    const bool listed = m_UpdateMode == kAnimatePhysics ? m_FixedManagerIndex != -1 : m_ManagerIndex != -1;
    if (!listed)
        LeaveUpdateManager();
    Changed();
}

void Animator::Reset()
{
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
}

void Animator::JoinUpdateManager()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->AddAnimator(*this);
}

void Animator::LeaveUpdateManager()
{
    if (g_AnimatorManager != nullptr)
        g_AnimatorManager->RemoveAnimator(*this);
}

void Animator::Changed()
{
    Rebind();
    InitializeVisibilityCulling();
    UpdateInManagerState();
}

void Animator::Rebind()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    ClearBindings();
    if (Avatar* avatar = m_Avatar.Resolve())
        avatar->GetUsers().AddNode(m_AvatarUser);
    if (RuntimeAnimatorController* controller = m_Controller.Resolve())
    {
        controller->GetUsers().AddNode(m_ControllerUser);
        m_ControllerConstant = controller->GetAsset();
        m_AnimationSetBindings = controller->GetAnimationSetBindings();
    }
}

void Animator::ClearBindings()
{
    FireEvent(kAnimatorClearedEvent);
    m_ControllerConstant = nullptr;
    m_AnimationSetBindings = nullptr;
    m_AvatarUser.Clear();
    m_ControllerUser.Clear();
}

bool Animator::IsInitialized()
{
    // The avatar memory comes with the layer evaluation; one Rebind is tried.
    Rebind();
    return false;
}

void Animator::InitializeVisibilityCulling()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    m_Visible = true;
}

void Animator::UpdateInManagerState()
{
    const bool wanted = HasController() && IsAddedToManager();
    if (wanted && !IsInManagerList())
        JoinUpdateManager();
    else if (!wanted && IsInManagerList())
        LeaveUpdateManager();
}

void Animator::SetAvatar(Avatar* avatar)
{
    const PPtr<Avatar> reference(avatar);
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

void AnimatorManager::AddAnimator(Animator& animator)
{
    GameObject* gameObject = animator.GetGameObjectPtr();
    if (!animator.GetEnabled() || gameObject == nullptr || !gameObject->IsActive() || !animator.HasController())
        return;
    if (animator.GetUpdateMode() == Animator::kAnimatePhysics)
    {
        animator.m_FixedManagerIndex = static_cast<int>(m_FixedList.size());
        m_FixedList.push_back(&animator);
    }
    else
    {
        animator.m_ManagerIndex = static_cast<int>(m_FrameList.size());
        m_FrameList.push_back(&animator);
    }
}

namespace
{
void RemoveFrom(dynamic_array<Animator*>& list, int& slot, int Animator::*slotOf)
{
    if (slot == -1)
        return;
    Animator* last = list.back();
    list[slot] = last;
    last->*slotOf = slot;
    list.pop_back();
    slot = -1;
}
} // namespace

void AnimatorManager::RemoveAnimator(Animator& animator)
{
    RemoveFrom(m_FrameList, animator.m_ManagerIndex, &Animator::m_ManagerIndex);
    RemoveFrom(m_FixedList, animator.m_FixedManagerIndex, &Animator::m_FixedManagerIndex);
}
