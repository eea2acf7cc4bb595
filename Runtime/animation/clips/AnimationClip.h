#pragma once
// The asset every animation path plays. It holds legacy key curves, read by
// the legacy Animation component through the legacy binding, and a muscle
// clip (the animation runtime's blob with its binding list), read by the
// state-machine animation, side by side with one list of events. Every
// structural change resets the range cache and tells both kinds of users.

#include "Runtime/animation/clips/AnimationClipCurves.h"
#include "Runtime/animation/clips/Motion.h"
#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/memory/SarvelMemory.h"
#include "Runtime/core/animationbinding/IAnimationBinding.h"
#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/memory/dynamic_array.h"

#include <string>
#include <vector>

class Component;

/// A node of a clip's list of legacy users (the states that play it). The
/// list is circular through its head; an unlinked node points at nothing.
class ClipUserLink
{
public:
    ClipUserLink() = default;
    ~ClipUserLink() { Unlink(); }
    ClipUserLink(const ClipUserLink&) = delete;
    ClipUserLink& operator=(const ClipUserLink&) = delete;

    bool IsLinked() const { return m_Next != nullptr; }
    void Unlink();

private:
    friend class ClipUserList;
    ClipUserLink* m_Previous = nullptr;
    ClipUserLink* m_Next = nullptr;
};

class ClipUserList
{
public:
    ClipUserList();
    ~ClipUserList() { UnlinkAll(); }
    ClipUserList(const ClipUserList&) = delete;
    ClipUserList& operator=(const ClipUserList&) = delete;

    /// Moves the node to the back of this list.
    void PushBack(ClipUserLink& link);
    void UnlinkAll();
    bool IsEmpty() const { return m_Head.m_Next == &m_Head; }
    size_t GetCount() const;

    /// Calls visit for each node, front to back; visit may unlink the node
    /// it is given.
    template <class Visit>
    void ForEach(Visit visit)
    {
        ClipUserLink* link = m_Head.m_Next;
        while (link != &m_Head)
        {
            ClipUserLink* next = link->m_Next;
            visit(*link);
            link = next;
        }
    }

private:
    ClipUserLink m_Head;
};

/// The muscle clip's bindings: one per curve, in curve order, and the
/// objects its reference curves name.
struct AnimationClipBindingConstant
{
    static const char* GetTypeString() { return "AnimationClipBindingConstant"; }

    dynamic_array<GenericBinding> genericBindings{kMemDynamicArray};
    dynamic_array<PPtr<Object>> pptrCurveMapping{kMemDynamicArray};

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(genericBindings, "genericBindings");
        transfer.Transfer(pptrCurveMapping, "pptrCurveMapping");
    }
};

/// A binding in the stream: 20 bytes, the script as a reference.
template <>
struct SerializeTraits<GenericBinding>
{
    static const char* GetTypeString() { return "GenericBinding"; }
    static constexpr bool IsBasicType() { return false; }
    static constexpr bool MightContainPPtr() { return true; }
    template <class TransferFunction>
    static void Transfer(GenericBinding& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.path, "path");
        transfer.Transfer(data.attribute, "attribute");
        PPtr<Object> script;
        script.SetInstanceID(data.script);
        transfer.Transfer(script, "script");
        data.script = script.GetInstanceID();
        transfer.Transfer(data.classID, "classID");
        transfer.Transfer(data.customType, "customType");
        transfer.Transfer(data.isPPtrCurve, "isPPtrCurve");
    }
};

/// Clip curves one binding takes: 4 for a transform rotation, 3 for a
/// position or scale, 1 for anything else.
inline unsigned GetBindingCurveCount(const GenericBinding& binding)
{
    if (binding.classID == 4 && binding.attribute == 2)
        return 4;
    if (binding.classID == 4 && (binding.attribute == 1 || binding.attribute == 3))
        return 3;
    return 1;
}
/// The curves a clip's bindings take together.
size_t GetBoundCurveCount(const dynamic_array<GenericBinding>& bindings);

/// The counts of the animator's debug text.
struct AnimationClipStats
{
    unsigned size = 0;
    unsigned positionCurves = 0;
    unsigned rotationCurves = 0;
    unsigned scaleCurves = 0;
    unsigned muscleCurves = 0;
    unsigned genericCurves = 0;
    unsigned pptrCurves = 0;
    unsigned totalCurves = 0;
    unsigned constantCurves = 0;
    unsigned denseCurves = 0;
    unsigned streamedCurves = 0;
};

class AnimationClip;
/// Told, with the clip (null while the clip is being destroyed) and its
/// legacy users, when the clip changes.
using LegacyClipChangedHook = void (*)(AnimationClip* clip, ClipUserList& users);
/// The single process-wide hook; the legacy animation installs it.
void SetLegacyClipChangedHook(LegacyClipChangedHook hook);

class AnimationClip : public Motion
{
    REGISTER_DERIVED_CLASS(AnimationClip, Motion)
    DECLARE_OBJECT_SERIALIZE()

    typedef std::vector<QuaternionCurve> QuaternionCurves;
    typedef std::vector<Vector3Curve> Vector3Curves;
    typedef std::vector<FloatCurve> FloatCurves;
    typedef std::vector<PPtrCurve> PPtrCurves;
    typedef std::vector<AnimationEvent> Events;

    enum AnimationType
    {
        kLegacy = 1,
        kGeneric = 2,
        kHumanoid = 3,
    };

    AnimationClip(MemoryLabel label, ObjectCreationMode mode);
    ~AnimationClip() override;

    /// The accepted renames of old field names.
    static void InitializeClass();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// An animation type outside 1..3 becomes legacy, without its muscle clip.
    void CheckConsistency() override;
    /// Slot 20: a clip of the state-machine animation (types 2 and 3).
    virtual bool IsSarvelClip() const { return m_AnimationType == kGeneric || m_AnimationType == kHumanoid; }

    /// Drops the muscle clip and its bindings when discardMuscleClip, then
    /// tells the users and resets the range.
    void ClipWasModified(bool discardMuscleClip = true);

    /// The muscle clip when it has a size; null otherwise.
    const sarvel::ClipMuscleConstant* GetMuscleClip() const;
    unsigned GetMuscleClipSize() const { return m_MuscleClipSize; }
    const AnimationClipBindingConstant& GetBindingConstant() const { return m_ClipBindingConstant; }
    /// Takes a copy of clip, packed into the clip's own memory, and its
    /// bindings; type must be 2 or 3. For the builder and tests.
    void SetMuscleClip(const sarvel::ClipMuscleConstant& clip, const AnimationClipBindingConstant& bindings,
                       int type);

    /// Sets (curve given) or removes (null) one float curve; Transform
    /// rotations, positions and scales go into the record of their path.
    void SetCurve(const std::string& path, int classID, const PPtr<MonoScript>& script, const std::string& attribute,
                  const AnimationCurve* curve);
    void ClearCurves();
    void EnsureQuaternionContinuity();
    /// In front of the stored events of the same or a later time.
    void AddEvent(const AnimationEvent& event);
    void SetEvents(const Events& events);
    const Events& GetEvents() const { return m_Events; }
    /// For firing: an event's function sees its record's sender field.
    Events& GetEventsForFiring() { return m_Events; }
    bool HasEvents() const { return !m_Events.empty(); }
    /// The events passed between the two times, fired on target's game object.
    void FireEvents(float fromTime, float toTime, Component& target);
    /// The indices FireEvents fires, in firing order. After a wrap
    /// (fromTime > toTime) an event exactly at toTime fires too.
    void CollectFiredEvents(float fromTime, float toTime, std::vector<size_t>& fired) const;

    /// (start, stop) of every curve and event; (0, 1) for a clip without any.
    std::pair<float, float> GetRange();
    float GetLength();

    float GetSampleRate() const { return m_SampleRate; }
    void SetSampleRate(float rate) { m_SampleRate = rate; }
    int GetWrapMode() const { return m_WrapMode; }
    void SetWrapMode(int mode) { m_WrapMode = mode; }
    const AABB& GetBounds() const { return m_Bounds; }
    void SetBounds(const AABB& bounds) { m_Bounds = bounds; }
    bool GetCompressed() const { return m_Compressed; }
    void SetCompressed(bool compressed) { m_Compressed = compressed; }
    bool GetUseHighQualityCurve() const { return m_UseHighQualityCurve; }
    int GetAnimationType() const { return m_AnimationType; }
    void SetAnimationType(int type) { m_AnimationType = type; }
    bool IsLegacy() const { return m_AnimationType == kLegacy; }

    QuaternionCurves& GetRotationCurves() { return m_RotationCurves; }
    Vector3Curves& GetPositionCurves() { return m_PositionCurves; }
    Vector3Curves& GetScaleCurves() { return m_ScaleCurves; }
    FloatCurves& GetFloatCurves() { return m_FloatCurves; }
    PPtrCurves& GetPPtrCurves() { return m_PPtrCurves; }
    const QuaternionCurves& GetRotationCurves() const { return m_RotationCurves; }
    const Vector3Curves& GetPositionCurves() const { return m_PositionCurves; }
    const Vector3Curves& GetScaleCurves() const { return m_ScaleCurves; }
    const FloatCurves& GetFloatCurves() const { return m_FloatCurves; }
    const PPtrCurves& GetPPtrCurves() const { return m_PPtrCurves; }

    ClipUserList& GetLegacyUsers() { return m_LegacyUsers; }
    void GetStats(AnimationClipStats& stats) const;

private:
    void DiscardMuscleClip();
    void NotifyLegacyUsers();
    /// After reading: a muscle clip that fails the runtime's validator, or
    /// whose bindings do not match its curves, is dropped and the clip
    /// becomes legacy-only.
    void AdoptReadMuscleClip();
    template <class TransferFunction>
    void TransferRotationCurves(TransferFunction& transfer);
    template <class TransferFunction>
    void TransferMuscleClip(TransferFunction& transfer);

    sarvel::memory::ChainedAllocator m_ClipAllocator{4096};
    ClipUserList m_LegacyUsers;
    float m_SampleRate = 60.0f;
    bool m_Compressed = false;
    bool m_UseHighQualityCurve = true;
    int m_WrapMode = 0;
    QuaternionCurves m_RotationCurves;
    Vector3Curves m_PositionCurves;
    Vector3Curves m_ScaleCurves;
    FloatCurves m_FloatCurves;
    PPtrCurves m_PPtrCurves;
    Events m_Events;
    int m_AnimationType = kLegacy;
    sarvel::ClipMuscleConstant* m_MuscleClip = nullptr;
    unsigned m_MuscleClipSize = 0;
    AnimationClipBindingConstant m_ClipBindingConstant;
    std::pair<float, float> m_CachedRange;
    AABB m_Bounds;
};

void RegisterClass_AnimationClip();
