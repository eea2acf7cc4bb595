#pragma once
// The component that plays state-machine animation on its game object and
// hierarchy: an avatar, a controller and the hierarchy joined. It holds the
// stored form, the setters and their follow-ups, the links to the avatar's
// and the controller's users, its place in the manager's lists, the
// run-time records bound to the hierarchy, visibility culling by the
// hierarchy's renderers and the step that hands root motion to the
// transform or to whoever handles it.

#include "Runtime/animation/animator/AnimatorRecords.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/controller/RuntimeAnimatorController.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/MutualLinkList.h"

struct AnimationSetBindings;
struct MessageData;
class Renderer;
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

    /// Registers the message handlers and makes the manager.
    static void InitializeClass();
    static void CleanupClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override {}
    void Reset() override;
    void Deactivate(int operation) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    /// Only while the game object is active: drops the records, links this
    /// animator to its avatar's and controller's users and binds the
    /// avatar's and, when the controller has clip bindings, the
    /// controller's records to the hierarchy.
    void Rebind();
    /// Rebind, then the visibility and the manager lists (after a change
    /// of avatar, controller or hierarchy, and script Rebind).
    void Changed();
    /// Frees the records and unlinks from the users.
    void ClearBindings();
    /// The controller's records are bound; when not, tries one Rebind.
    bool IsInitialized();
    bool IsBound() const { return m_Records.IsBound(); }
    /// Evaluates this animator alone now, both passes.
    void Update(float deltaTime);
    /// The evaluated skeleton pose once a pose was written, else null.
    const sarvel::SkeletonPose* GetSkeletonPoseOutput() const;
    const sarvel::AvatarConstant* GetAvatarConstant();
    /// Clip and curve counts of the controller's clips.
    std::string GetStats();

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

    const sarvel::ControllerConstant* GetControllerConstant() const { return m_Records.controllerConstant; }
    const AnimationSetBindings* GetAnimationSetBindings() const { return m_Records.animationSetBindings; }
    AnimatorRecords& GetRecords() { return m_Records; }
    const AnimatorRecords& GetRecords() const { return m_Records; }
    const Vector3f& GetDeltaPosition() const { return m_DeltaPosition; }
    const Quaternionf& GetDeltaRotation() const { return m_DeltaRotation; }
    const Vector3f& GetPivotPosition() const { return m_PivotPosition; }
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    bool IsVisible() const { return m_Visible; }
    /// A change of visibility; one that makes an animator seen again
    /// brings it up to date at once.
    void SetVisible(bool visible);
    bool IsLinkedToAvatar() const { return m_AvatarUser.GetList() != nullptr; }
    bool IsLinkedToController() const { return m_ControllerUser.GetList() != nullptr; }

    /// In the frame or the fixed list of the manager.
    bool IsInManagerList() const { return m_ManagerIndex != -1 || m_FixedManagerIndex != -1; }
    /// Joins when it has a controller, is enabled and active and is in no
    /// list; leaves when it is in a list but lacks either.
    void UpdateInManagerState();
    int m_ManagerIndex = -1;
    int m_FixedManagerIndex = -1;

    /// The main-thread root-motion step of the first pass.
    void ApplyRootMotion();
    /// Sends the events of the clips played since the last pass.
    void FireAnimationEvents();
    /// The avatar root follows the transform's world position (bit 0),
    /// rotation (bit 1) and scale (bit 3).
    void TransformChanged(int changeMask);

private:
    friend class AnimatorManager;
    friend struct AnimatorEvaluation;
    void OnModified(MessageData& data);
    void OnTransformChanged(MessageData& data);
    void OnDidAddComponent(MessageData& data);
    /// With culling by renderers: watches the first renderer of every
    /// object of the hierarchy; otherwise the animator is always visible.
    void InitializeVisibilityCulling();
    void ClearRenderers();
    bool AnyRendererVisible() const;
    static void OnRendererEvent(void* user, Object* object, int event);
    Transform* GetRootTransform();

    bool m_Visible = false;
    int m_CullingMode = kCullAlwaysAnimate;
    int m_UpdateMode = kNormalUpdate;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    sarvel::memory::SarvelAllocator m_Allocator;
    AnimatorRecords m_Records;
    Vector3f m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_DeltaRotation = Quaternionf::identity;
    Vector3f m_PivotPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_TargetRotation = Quaternionf::identity;
    bool m_CompleteMatch = false;
    bool m_ApplyRootMotion = true;
    float m_Speed = 1.0f;
    bool m_LogWarnings = true;
    bool m_FireEvents = true;
    dynamic_array<Renderer*> m_Renderers{kMemDynamicArray};
    MutualLinkNode m_AvatarUser;
    MutualLinkNode m_ControllerUser;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
};

void RegisterClass_Animator();
