#pragma once
// The component that plays state-machine animation on its game object and
// hierarchy: an avatar, a controller and the hierarchy joined. This slice
// holds the stored form, the setters and their follow-ups, the links to the
// avatar's and the controller's users, and the place in the manager's
// lists. The run-time records (avatar input, output, memory, workspace and
// the bindings to the hierarchy) come with the Sarvel layer evaluation;
// until then an animator never counts as initialized.

#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/controller/RuntimeAnimatorController.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/MutualLinkList.h"

struct AnimationSetBindings;
struct MessageData;
namespace sarvel
{
struct ControllerConstant;
}

class Animator : public Behaviour
{
    REGISTER_DERIVED_CLASS(Animator, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    enum CullingMode
    {
        kCullAlwaysAnimate = 0,
        kCullBasedOnRenderers = 1,
    };
    enum UpdateMode
    {
        kNormalUpdate = 0,
        kAnimatePhysics = 1,
        kUnscaledTime = 2,
    };

    Animator(MemoryLabel label, ObjectCreationMode mode);
    ~Animator() override;

    /// Registers the three modification handlers and makes the manager.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    void Reset() override;
    void Deactivate(int operation) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Only while the game object is active: drops the records, links this
    /// animator to its avatar's and controller's users and borrows the
    /// controller's constant and clip bindings.
    void Rebind();
    /// Rebind, then the visibility and the manager lists (after a change
    /// of avatar, controller or hierarchy, and script Rebind).
    void Changed();
    /// Unlinks from the users and forgets the borrowed records.
    void ClearBindings();
    /// The avatar memory exists (never yet: see above); tries one Rebind.
    bool IsInitialized();

    Avatar* GetAvatar() const { return m_Avatar.Resolve(); }
    void SetAvatar(Avatar* avatar);
    RuntimeAnimatorController* GetRuntimeAnimatorController() const { return m_Controller.Resolve(); }
    void SetController(RuntimeAnimatorController* controller);
    bool HasController() const { return m_Controller.GetInstanceID() != 0; }
    bool GetHasTransformHierarchy() const { return m_HasTransformHierarchy; }
    void SetHasTransformHierarchy(bool value);
    int GetCullingMode() const { return m_CullingMode; }
    void SetCullingMode(int mode);
    int GetUpdateMode() const { return m_UpdateMode; }
    void SetUpdateMode(int mode);
    bool GetApplyRootMotion() const { return m_ApplyRootMotion; }
    void SetApplyRootMotion(bool value) { m_ApplyRootMotion = value; }
    bool GetAllowConstantClipSamplingOptimization() const { return m_AllowConstantClipSamplingOptimization; }
    void SetAllowConstantClipSamplingOptimization(bool value) { m_AllowConstantClipSamplingOptimization = value; }
    float GetSpeed() const { return m_Speed; }
    void SetSpeed(float speed) { m_Speed = speed; }
    bool GetLogWarnings() const { return m_LogWarnings; }
    void SetLogWarnings(bool value) { m_LogWarnings = value; }
    bool GetFireEvents() const { return m_FireEvents; }
    void SetFireEvents(bool value) { m_FireEvents = value; }

    const sarvel::ControllerConstant* GetControllerConstant() const { return m_ControllerConstant; }
    const AnimationSetBindings* GetAnimationSetBindings() const { return m_AnimationSetBindings; }
    bool IsLinkedToAvatar() const { return m_AvatarUser.GetList() != nullptr; }
    bool IsLinkedToController() const { return m_ControllerUser.GetList() != nullptr; }

    /// In the frame or the fixed list of the manager.
    bool IsInManagerList() const { return m_ManagerIndex != -1 || m_FixedManagerIndex != -1; }
    /// Joins when it has a controller, is enabled and active and is in no
    /// list; leaves when it is in a list but lacks either.
    void UpdateInManagerState();
    int m_ManagerIndex = -1;
    int m_FixedManagerIndex = -1;

private:
    void OnModified(MessageData& data);
    /// Culling by renderers waits for the renderers' visibility; until
    /// then every animator counts as visible.
    void InitializeVisibilityCulling();

    bool m_Visible = false;
    int m_CullingMode = kCullAlwaysAnimate;
    int m_UpdateMode = kNormalUpdate;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    const sarvel::ControllerConstant* m_ControllerConstant = nullptr;
    AnimationSetBindings* m_AnimationSetBindings = nullptr;
    bool m_ApplyRootMotion = true;
    float m_Speed = 1.0f;
    bool m_LogWarnings = true;
    bool m_FireEvents = true;
    MutualLinkNode m_AvatarUser;
    MutualLinkNode m_ControllerUser;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
};

/// Every active animator in one of two lists: update modes 0 and 2 in the
/// frame list, mode 1 in the fixed list; each animator keeps its slot.
class AnimatorManager
{
public:
    void AddAnimator(Animator& animator);
    void RemoveAnimator(Animator& animator);
    const dynamic_array<Animator*>& GetFrameList() const { return m_FrameList; }
    const dynamic_array<Animator*>& GetFixedList() const { return m_FixedList; }

private:
    dynamic_array<Animator*> m_FrameList{kMemDynamicArray};
    dynamic_array<Animator*> m_FixedList{kMemDynamicArray};
};

AnimatorManager* GetAnimatorManager();

void RegisterClass_Animator();
