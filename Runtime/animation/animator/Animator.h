#pragma once
// The component that plays state-machine animation on its game object and
// hierarchy: an avatar, a controller and the hierarchy joined. It holds the
// stored form, the setters and their follow-ups, the links to the avatar's
// and the controller's users, its place in the manager's lists, the
// run-time records bound to the hierarchy, visibility culling by the
// hierarchy's renderers and the step that hands root motion to the
// transform or to whoever handles it.

#include "Runtime/animation/animator/AnimatorRecords.h"
#include "Runtime/animation/animator/AvatarPlayback.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/controller/RuntimeAnimatorController.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/MutualLinkList.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

struct AnimationSetBindings;
struct MessageData;
class Renderer;
class AnimationClip;
namespace sarvel
{
struct ControllerConstant;
struct StateMachineMemory;
struct StateConstant;
struct ValueConstant;
struct HumanPose;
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
    /// Evaluates this animator alone now, both passes. The manager drives
    /// animators, so the behaviour's per-frame Update stays the empty one.
    using Behaviour::Update;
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

    // Parameters by ID (the CRC-32 of the name). Each answers a result code;
    // a failed getter leaves its neutral value.
    enum ParameterResult
    {
        kParameterOk = 0,
        kParameterTypeMismatch = 1,
        kParameterDoesNotExist = 2,
        kParameterNotInitialized = 3,
        kParameterControlledByCurve = 4,
        kParameterInPlayback = 5,
    };
    int GetFloat(uint32_t id, float& value);
    int GetInteger(uint32_t id, int& value);
    int GetBool(uint32_t id, bool& value);
    int SetFloat(uint32_t id, float value);
    int SetInteger(uint32_t id, int value);
    int SetBool(uint32_t id, bool value);
    int SetTrigger(uint32_t id) { return SetBool(id, true); }
    int ResetTrigger(uint32_t id) { return SetBool(id, false); }
    /// Moves the value toward value by |deltaTime| / (dampTime + |deltaTime|).
    int SetFloatDamp(uint32_t id, float value, float dampTime, float deltaTime);
    int IsParameterControlledByCurve(uint32_t id, bool& controlled);
    /// Codes 1, 2 and 4: a warning once per name and code while logWarnings.
    void ReportParameterError(int code, const std::string& name);
    /// The recorder plays back: parameters cannot be set.
    bool IsInPlayback() const { return m_RecorderMode == 1 || (m_RecorderMode == 2 && m_Speed < 0.0f); }

    // Layers and states.
    struct StateInfo
    {
        int32_t nameHash = 0;
        int32_t pathHash = 0;
        float normalizedTime = 0.0f;
        float length = 0.0f;
        int32_t tagHash = 0;
        bool loop = false;
    };
    struct TransitionInfo
    {
        int32_t nameHash = 0;
        int32_t userNameHash = 0;
        float normalizedTime = 0.0f;
    };
    struct ClipWeight
    {
        PPtr<AnimationClip> clip;
        float weight = 0.0f;
    };
    int GetLayerCount() const;
    std::string GetLayerName(int layer);
    float GetLayerWeight(int layer);
    void SetLayerWeight(int layer, float weight);
    bool IsInTransition(int layer);
    bool GetAnimatorStateInfo(int layer, bool current, StateInfo& info);
    bool GetAnimatorTransitionInfo(int layer, TransitionInfo& info);
    void GetAnimationClipState(int layer, bool current, std::vector<ClipWeight>& clips);
    /// normalizedTime -infinity keeps a state that already plays.
    void GotoState(int layer, uint32_t stateID, float normalizedTime, float transitionDuration);

    // Target matching and the avatar target.
    void MatchTarget(const Vector3f& position, const Quaternionf& rotation, int target, const Vector3f& positionWeight,
                     float rotationWeight, float startNormalizedTime, float targetNormalizedTime);
    void InterruptMatchTarget(bool complete);
    bool IsMatchingTarget() const { return m_MatchStartTime >= 0.0f; }
    void SetTarget(int target, float targetNormalizedTime);
    Quaternionf GetTargetRotationForScript() const;

    // IK goals (0 left foot, 1 right foot, 2 left hand, 3 right hand) and look-at.
    Vector3f GetGoalPosition(int goal);
    void SetGoalPosition(int goal, const Vector3f& position);
    Quaternionf GetGoalRotation(int goal);
    void SetGoalRotation(int goal, const Quaternionf& rotation);
    float GetGoalWeightPosition(int goal);
    void SetGoalWeightPosition(int goal, float weight);
    float GetGoalWeightRotation(int goal);
    void SetGoalWeightRotation(int goal, float weight);
    void SetLookAtPosition(const Vector3f& position);
    /// lane 0 clamp, 1 body, 2 head, 3 eyes.
    void SetLookAtWeight(int lane, float weight);

    // Root, body and the avatar's answers.
    Vector3f GetRootPosition() const;
    void SetRootPosition(const Vector3f& position);
    Quaternionf GetRootRotation() const;
    void SetRootRotation(const Quaternionf& rotation);
    Vector3f GetBodyPosition() const;
    void SetBodyPosition(const Vector3f& position);
    bool GetBodyRotation(Quaternionf& rotation) const;
    void SetBodyRotation(const Quaternionf& rotation);
    float GetGravityWeight() const;
    float GetPivotWeight() const;
    float GetFeetPivotActive() const;
    void SetFeetPivotActive(float value);
    bool GetStabilizeFeet() const;
    void SetStabilizeFeet(bool value);
    bool GetLayersAffectMassCenter() const;
    void SetLayersAffectMassCenter(bool value);
    bool IsHuman() const;
    bool HasRootMotion() const;
    float GetHumanScale() const;
    float GetLeftFeetBottomHeight() const;
    float GetRightFeetBottomHeight() const;
    bool IsOptimizable() const { return m_Avatar.Resolve() != nullptr; }
    bool IsBoneTransform(const Transform* transform);
    Transform* GetBoneTransform(int humanBone);

    // The recorder: 0 off, 1 playback, 2 recording.
    void StartRecording(int frameCount);
    void StopRecording() { m_RecorderMode = 0; }
    void StartPlayback();
    void StopPlayback() { m_RecorderMode = 0; }
    float GetPlaybackTime() const { return m_RecorderMode == 1 ? m_PlaybackTime : -1.0f; }
    void SetPlaybackTime(float time);
    float GetRecorderStartTime() const { return m_Playback.GetStartTime(); }
    float GetRecorderStopTime() const { return m_Playback.GetStopTime(); }
    int GetRecorderMode() const { return m_RecorderMode; }
    const AvatarPlayback& GetPlayback() const { return m_Playback; }
    /// The memory becomes one block, as a recorded frame is.
    void MakeMemoryContiguous();
    /// The recorded frame at time becomes the memory; the time past it is
    /// left for the next step.
    void SeekRecording(float time);
    /// The transform of the hierarchy that stands for the avatar
    /// skeleton's root; the animator's own without an avatar skeleton or
    /// when nothing matches it.
    Transform* GetAvatarRoot();
    /// Poses the hierarchy with one state-machine clip at one time, through
    /// records of its own that leave the playing ones alone. False for a
    /// legacy clip and for one without a compiled clip.
    bool SampleAnimation(AnimationClip& clip, float time);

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
    /// Valid: initialized, in range and with a state machine; an index out
    /// of range is reported.
    bool IsValidLayer(int layer) const;
    sarvel::StateMachineMemory* LayerMemory(int layer) const;
    const sarvel::StateConstant* CurrentState(int layer, bool current) const;
    int ParameterIndex(uint32_t id, const sarvel::ValueConstant*& entry) const;
    int CheckSet(uint32_t id, const sarvel::ValueConstant*& entry);
    sarvel::HumanPose* OutputPose() const;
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
    AnimatorBindTarget BindTarget();
    void ReleaseSampleData();

    bool m_Visible = false;
    int m_CullingMode = kCullAlwaysAnimate;
    int m_UpdateMode = kNormalUpdate;
    PPtr<Avatar> m_Avatar;
    PPtr<RuntimeAnimatorController> m_Controller;
    sarvel::memory::SarvelAllocator m_Allocator;
    AnimatorRecords m_Records;
    /// SampleAnimation's records and the one-clip controller they play:
    /// the allocator is reset, not freed piecewise, before each sample.
    sarvel::memory::ChainedAllocator m_SampleAllocator{0x40000};
    AnimatorRecords m_SampleData;
    /// The controller's clip list when the records were bound; empty while
    /// not bound.
    AnimationClipVector m_BoundClips;
    Vector3f m_DeltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_DeltaRotation = Quaternionf::identity;
    Vector3f m_PivotPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f m_TargetPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_TargetRotation = Quaternionf::identity;
    float m_MatchStartTime = -1.0f;
    int32_t m_MatchStateID = -1;
    Vector3f m_MatchPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf m_MatchRotation = Quaternionf::identity;
    Vector3f m_MatchPositionWeight = Vector3f(1.0f, 1.0f, 1.0f);
    float m_MatchRotationWeight = 0.0f;
    bool m_CompleteMatch = false;
    bool m_ApplyRootMotion = true;
    float m_Speed = 1.0f;
    bool m_LogWarnings = true;
    bool m_FireEvents = true;
    dynamic_array<Renderer*> m_Renderers{kMemDynamicArray};
    AvatarPlayback m_Playback;
    int m_RecorderMode = 0;
    float m_PlaybackDeltaTime = 0.0f;
    float m_PlaybackTime = 0.0f;
    /// The parameter errors already warned about, by code and name.
    std::set<std::pair<int, std::string>> m_ReportedParameterErrors;
    MutualLinkNode m_AvatarUser;
    MutualLinkNode m_ControllerUser;
    bool m_AllowConstantClipSamplingOptimization = true;
    bool m_HasTransformHierarchy = true;
};

void RegisterClass_Animator();
