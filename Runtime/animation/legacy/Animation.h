#pragma once
// The legacy animation component: it plays legacy clips on the transforms
// and properties of its game object and below. One state per known clip
// (made on first use), kept sorted by layer; once per frame (or fixed step,
// when it animates physics) the states advance, fire their events, the
// queue starts what is due, and every playing state is blended into the
// bound properties. It can skip its update while none of its renderers is
// visible.

#include "Runtime/animation/binding/LegacyCurveBinding.h"
#include "Runtime/animation/legacy/AnimationState.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/BehaviourManager.h"

#include <string>
#include <vector>

class Renderer;
class Animation;

/// An animation waiting for its turn.
struct QueuedAnimation
{
    int playMode = 0;
    float fadeLength = 0.0f;
    AnimationState* state = nullptr;
};

/// The component's place in one of the manager's two lists.
struct AnimationManagerNode : ListLinks
{
    explicit AnimationManagerNode(Animation& owner) : m_Owner(owner) {}
    ~AnimationManagerNode() { RemoveFromList(); }
    Animation& GetOwner() const { return m_Owner; }

private:
    Animation& m_Owner;
};

class Animation : public Behaviour
{
    REGISTER_DERIVED_CLASS(Animation, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

public:
    typedef std::vector<PPtr<AnimationClip>> Clips;
    typedef std::vector<AnimationState*> States;

    enum PlayMode
    {
        kStopSameLayer = 0,
        kPlayQueued = 1,
        kStopAll = 4,
    };
    enum QueueMode
    {
        kCompleteOthers = 0,
        kPlayNow = 2,
    };
    enum CullingType
    {
        kCullingAlwaysAnimate = 0,
        kCullingBasedOnRenderers = 1,
    };
    static constexpr int kMaxActiveStates = 32;
    static constexpr float kFadeThreshold = 0.001f;
    static constexpr const char* kQueuedCloneSuffix = " - Queued Clone";

    Animation(MemoryLabel label, ObjectCreationMode mode);
    ~Animation() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Deactivate(int operation) override;
    void JoinUpdateManager() override;
    void LeaveUpdateManager() override;

    // Clips.
    void BuildAnimationStates();
    /// firstFrame INT_MIN, lastFrame INT_MAX and no loop frame ask for the
    /// whole clip.
    void AddClip(AnimationClip& clip, const std::string& name, int firstFrame, int lastFrame, bool addLoopFrame);
    void RemoveClip(AnimationClip& clip);
    void RemoveClip(const std::string& name);
    int GetClipCount() const { return static_cast<int>(m_Animations.size()); }
    const Clips& GetClips() const { return m_Animations; }
    void SetClips(const Clips& clips) { m_Animations = clips; }
    AnimationClip* GetClip() const { return m_Animation; }
    const PPtr<AnimationClip>& GetClipReference() const { return m_Animation; }
    void SetClip(AnimationClip* clip) { m_Animation = clip; }

    // Settings.
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode);
    bool GetPlayAutomatically() const { return m_PlayAutomatically; }
    void SetPlayAutomatically(bool play) { m_PlayAutomatically = play; }
    bool GetAnimatePhysics() const { return m_AnimatePhysics; }
    void SetAnimatePhysics(bool animatePhysics);
    int GetCullingType() const { return m_CullingType; }
    void SetCullingType(int type);
    bool IsVisible() const { return m_Visible; }
    void SetVisible(bool visible);
    /// The managed "animateOnlyIfVisible".
    bool GetAnimateOnlyIfVisible() const { return m_CullingType == kCullingBasedOnRenderers; }
    void SetAnimateOnlyIfVisible(bool only) { SetCullingType(only ? kCullingBasedOnRenderers : kCullingAlwaysAnimate); }

    // States.
    States& GetStates()
    {
        BuildAnimationStates();
        return m_States;
    }
    /// The first state of that name (states are built first).
    AnimationState* GetState(const std::string& name);
    /// True for one of this component's states (clones included).
    bool OwnsState(const AnimationState* state) const;

    // Commands.
    bool Play(const std::string& name, int playMode);
    bool PlayDefault(int playMode);
    void CrossFade(const std::string& name, float fadeLength, int playMode);
    void CrossFade(AnimationState& state, float fadeLength, int playMode, bool stopQueued);
    void Blend(const std::string& name, float targetWeight, float fadeLength);
    void Blend(AnimationState& state, float targetWeight, float fadeLength);
    AnimationState* CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode);
    AnimationState* PlayQueued(const std::string& name, int queueMode, int playMode)
    {
        return CrossFadeQueued(name, 0.0f, queueMode, playMode);
    }
    AnimationState* QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode);
    void Stop();
    void Stop(const std::string& name);
    void Stop(AnimationState& state) { state.Stop(); }
    void Rewind();
    void Rewind(const std::string& name);
    void Sample();
    bool IsPlaying() const;
    bool IsPlaying(const std::string& name);
    void SyncLayer(int layer);
    const std::vector<int>& GetSyncedLayers() const { return m_SyncedLayers; }
    size_t GetQueueLength() const { return m_Queue.size(); }

    // The per-frame update.
    void UpdateAnimation(double time);
    void NotifyAffectedTransforms();
    AnimationManagerNode& GetManagerNode() { return m_ManagerNode; }
    bool IsInManagerList() const { return m_ManagerNode.IsInList(); }

    // Sampling (blending the states into the bound properties).
    void SampleInternal();
    /// More than the optimised path holds: blended state by state.
    bool UsedGeneralPathLastSample() const { return m_UsedGeneralPath; }
    const dynamic_array<BoundCurve>& GetBoundCurves() const { return m_BoundCurves; }
    const dynamic_array<Transform*>& GetAffectedRoots() const { return m_AffectedRoots.roots; }

    /// The clip-changed hook of legacy clips.
    static void ClipChanged(AnimationClip* clip, ClipUserList& users);

private:
    friend class AnimationManager;

    void DeleteState(AnimationState* state);
    void DeleteStatesWhere(bool (*test)(const AnimationState&, const void*), const void* context);
    AnimationState* CreateState(const std::string& name, AnimationClip& clip, double time, bool isClone);
    bool CheckLegacy(AnimationClip& clip) const;
    bool UpdateQueuedAnimations();
    void SyncLayerTime(int layer);
    void ReportMissingState(const std::string& name) const;
    void ReportNotAttached(const AnimationState& state) const;
    /// The largest remaining play time over the enabled states (all layers
    /// or one).
    float RemainingPlayTime(bool allLayers, int layer) const;

    // Culling.
    void RecomputeContainedRenderers();
    void DetachContainedRenderers();
    void CheckVisibility();
    static void RendererEvent(void* user, Object* object, int event);

    // Sampling steps.
    void ValidateBoundCurves();
    void RebuildBoundCurves();
    void SortAnimationStates();
    bool BuildActiveStates();
    void BlendOptimized();
    void BlendGeneric();
    void BlendAdditive();
    void ClearBoundCurves();

    int m_WrapMode = 0;
    bool m_PlayAutomatically = true;
    bool m_AnimatePhysics = false;
    bool m_Visible = false;
    int m_CullingType = kCullingAlwaysAnimate;
    LegacyAffectedTransforms m_AffectedRoots;
    std::vector<Renderer*> m_ContainedRenderers;
    dynamic_array<BoundCurve> m_BoundCurves;
    States m_States;
    AnimationState* m_ActiveStates[kMaxActiveStates] = {};
    int m_ActiveStateCount = 0;
    /// Bit 0 rebind the curves, bit 1 re-sort the states.
    int m_DirtyMask = 0;
    AnimationManagerNode m_ManagerNode{*this};
    std::vector<int> m_SyncedLayers;
    PPtr<AnimationClip> m_Animation;
    Clips m_Animations;
    std::vector<QueuedAnimation> m_Queue;
    /// While states update, deleting one only marks it (see DeleteState).
    bool m_Updating = false;
    bool m_UsedGeneralPath = false;
};

/// The component's states for the network: count, read and write.
struct AnimationStateRecord
{
    bool enabled = false;
    float weight = 0.0f;
    float time = 0.0f;
};
int GetAnimationStateCount(Animation& animation);
void GetAnimationStates(Animation& animation, AnimationStateRecord* records, int count);
/// count is clamped to the state count; records with a weight or time that
/// is not finite are dropped (they come from a remote peer).
void SetAnimationStates(Animation& animation, const AnimationStateRecord* records, int count);

void RegisterClass_Animation();
