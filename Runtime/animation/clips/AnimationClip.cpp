/*
 * Holds a clip's curves, its events and a packed muscle clip, and tells those who play it when
 * they change. Setting curves, events or a muscle clip ends in NotifyLegacyUsers, which broadcasts
 * to the motion's users, forgets the cached range and calls the legacy hook. SetCurve and
 * ClearCurves first discard the muscle clip and its bindings, which would no longer match the
 * curves. Reading fills the fields in a fixed order and ends in AdoptReadMuscleClip, which checks
 * the packed image and turns a damaged clip into a legacy one.
 */
#include "Runtime/animation/clips/AnimationClip.h"

#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/animation/clips/AnimationEventCall.h"
#include "Runtime/animation/clips/CurveEditing.h"
#include "Runtime/animation/clips/MuscleClipTransfer.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/renderers/mesh/CompressedAnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_CLASS_WITH_CALLBACKS(AnimationClip, &AnimationClip::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

namespace
{
// One hook serves all clips; while it is null, changes are simply not passed on.
LegacyClipChangedHook g_LegacyClipChangedHook = nullptr;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A muscle clip in memory takes about as many bytes as in the file, more
// for offsets where the file has counts and for alignment; reading one
// reserves no more than this many per byte left in the file.
constexpr size_t kMuscleClipGrowthPerStoredByte = 8;
// The empty range, neutral for min and max: merging a key at 2 into it gives 2 to 2. GetRange also
// reads it as the sign that nothing is cached.
const std::pair<float, float> kRangeNotComputed(kInfinity, -kInfinity);

// A null clip means that the clip is going away; the destructor passes it.
void CallLegacyHook(AnimationClip* clip, ClipUserList& users)
{
    if (g_LegacyClipChangedHook != nullptr)
        g_LegacyClipChangedHook(clip, users);
}

template <class Records>
typename Records::iterator FindByPath(Records& records, const std::string& path)
{
    return std::find_if(records.begin(), records.end(), [&path](const auto& record) { return record.path == path; });
}

/// The component of a Transform attribute's last character; -1 when it
/// names none (components counts x, y, z and, for rotations, w).
int TransformComponent(const std::string& attribute, int components)
{
    if (attribute.empty())
        return -1;
    // Only the last character counts: "m_LocalRotation.w" gives 3 with four components,
    // "m_LocalPosition.w" gives -1 with three, and a bare "m_LocalRotation" ends in n and gives
    // -1.
    const char last = attribute.back();
    const char* names = "xyzw";
    for (int c = 0; c < components; ++c)
    {
        if (last == names[c])
            return c;
    }
    return -1;
}

/// The transform curve records an attribute of class 4 picks, or none.
enum TransformCurveKind
{
    kNotTransformCurve,
    kRotationCurve,
    kPositionCurve,
    kScaleCurve,
};

TransformCurveKind PickTransformCurve(const std::string& attribute, const char*& wholeName,
                                      const char*& scriptName)
{
    struct Kind
    {
        const char* name;
        const char* scriptName;
        TransformCurveKind kind;
    };
    static const Kind kKinds[] = {
        {"m_LocalRotation", "localRotation", kRotationCurve},
        {"m_LocalPosition", "localPosition", kPositionCurve},
        {"m_LocalScale", "localScale", kScaleCurve},
    };
    for (const Kind& kind : kKinds)
    {
        // A prefix match, so "m_LocalPosition.x" and "localPosition.x" both pick the position
        // records. Transform attributes outside the table end up as float curves.
        if (BeginsWith(attribute, kind.name) || BeginsWith(attribute, kind.scriptName))
        {
            wholeName = kind.name;
            scriptName = kind.scriptName;
            return kind.kind;
        }
    }
    return kNotTransformCurve;
}

template <class Records>
bool SetTransformCurve(Records& records, const std::string& path, const std::string& attribute,
                       const AnimationCurve* curve, int components, const char* wholeName, const char* scriptName,
                       const char* removalMessage)
{
    // A record holds all components of one path, so a null curve can only remove it whole:
    // "m_LocalScale" does so, "m_LocalScale.x" is refused. A path without a record still returns
    // true.
    if (curve == nullptr)
    {
        if (attribute != wholeName && attribute != scriptName)
        {
            ErrorString(FormatString(removalMessage, attribute.c_str()));
            return false;
        }
        auto found = FindByPath(records, path);
        if (found != records.end())
            records.erase(found);
        return true;
    }
    auto found = FindByPath(records, path);
    if (found == records.end())
    {
        records.emplace_back();
        records.back().path = path;
        found = records.end() - 1;
    }
    const int component = TransformComponent(attribute, components);
    if (component < 0)
    {
        ErrorString("Can't assign curve because " + attribute + " is not a valid Transform property.");
        return false;
    }
    SetCurveComponent(*curve, component, found->curve);
    return true;
}

template <class Curve>
void MergeRange(const Curve& curve, std::pair<float, float>& range)
{
    // Keys are taken to be in time order, so the first and the last give the range. A curve
    // without keys has none to read and leaves the range alone.
    if (curve.GetKeyCount() == 0)
        return;
    range.first = std::min(range.first, curve.GetKey(0).time);
    range.second = std::max(range.second, curve.GetKey(curve.GetKeyCount() - 1).time);
}
} // namespace

size_t GetBoundCurveCount(const dynamic_array<GenericBinding>& bindings)
{
    // Bindings and curves are different counts, so each binding is asked for its share;
    // AdoptReadMuscleClip compares the sum with the clip's own curve count.
    size_t curves = 0;
    for (const GenericBinding& binding : bindings)
        curves += GetBindingCurveCount(binding);
    return curves;
}

// The legacy users.

void ClipUserLink::Unlink()
{
    // A null m_Next marks a link that is in no list, so unlinking twice does nothing. Inside a
    // list both neighbours exist, because the list is a ring closed by its head, and neither end
    // needs a case of its own.
    if (m_Next == nullptr)
        return;
    m_Previous->m_Next = m_Next;
    m_Next->m_Previous = m_Previous;
    m_Previous = nullptr;
    m_Next = nullptr;
}

ClipUserList::ClipUserList()
{
    // An empty list is the head pointing at itself. The links hold the head's address, so a list
    // must stay where it was built.
    m_Head.m_Previous = &m_Head;
    m_Head.m_Next = &m_Head;
}

void ClipUserList::PushBack(ClipUserLink& link)
{
    // A link sits in one list at a time: pushing it takes it out of its old list, and pushing it
    // again moves it to the end.
    link.Unlink();
    link.m_Previous = m_Head.m_Previous;
    link.m_Next = &m_Head;
    m_Head.m_Previous->m_Next = &link;
    m_Head.m_Previous = &link;
}

void ClipUserList::UnlinkAll()
{
    // Each Unlink brings the next link to the front, so the loop ends when the head points at
    // itself again.
    while (m_Head.m_Next != &m_Head)
        m_Head.m_Next->Unlink();
}

size_t ClipUserList::GetCount() const
{
    size_t count = 0;
    for (const ClipUserLink* link = m_Head.m_Next; link != &m_Head; link = link->m_Next)
        ++count;
    return count;
}

void SetLegacyClipChangedHook(LegacyClipChangedHook hook)
{
    g_LegacyClipChangedHook = hook;
}

// The clip.

AnimationClip::AnimationClip(MemoryLabel label, ObjectCreationMode mode)
    : Motion(label, mode), m_CachedRange(kRangeNotComputed), m_Bounds(Vector3f(0, 0, 0), Vector3f(0, 0, 0))
{
}

AnimationClip::~AnimationClip()
{
    // The states drop the clip before anything of it goes.
    CallLegacyHook(nullptr, m_LegacyUsers);
    DiscardMuscleClip();
    m_Users.Broadcast(kOnDidModifyMotion);
    // Links left in the list would go on pointing at a head that is about to be destroyed.
    m_LegacyUsers.UnlinkAll();
}

void AnimationClip::InitializeClass()
{
    AddAllowedFieldRename("AnimationClip", "m_UseCompression", "m_Compressed");
    AddAllowedFieldRename("AnimationClip", "m_MuscleClipInfo", "m_AnimationClipSettings");
}

void AnimationClip::NotifyLegacyUsers()
{
    m_Users.Broadcast(kOnDidModifyMotion);
    // The range is forgotten before the hook runs, so a hook that asks a legacy clip for its
    // length gets it from the new curves and events.
    m_CachedRange = kRangeNotComputed;
    CallLegacyHook(this, m_LegacyUsers);
}

void AnimationClip::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // Loading may have replaced curves and events without any setter, so the cached range and what
    // the users hold may be stale.
    NotifyLegacyUsers();
}

void AnimationClip::DiscardMuscleClip()
{
    // The clip lies in the allocator's memory, so pointer and size are cleared along with it. The
    // bindings go too, because they map that clip's curves. The animation type is left alone;
    // callers that need a legacy clip set it themselves.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_ClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.pptrCurveMapping.clear();
}

void AnimationClip::ClipWasModified(bool discardMuscleClip)
{
    // Discarding comes first, so users who react to the notification no longer find the old muscle
    // clip.
    if (discardMuscleClip)
        DiscardMuscleClip();
    NotifyLegacyUsers();
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    // GetLength asks the muscle clip for any type but legacy, so a type out of range is brought
    // back to legacy and the muscle data goes with it.
    if (m_AnimationType < kLegacy || m_AnimationType > kHumanoid)
    {
        DiscardMuscleClip();
        m_AnimationType = kLegacy;
    }
}

const sarvel::ClipMuscleConstant* AnimationClip::GetMuscleClip() const
{
    // Both are needed. A clip without muscle data is written as a default record with size 0,
    // which reads back as a pointer that must not count; a failed pack in SetMuscleClip leaves
    // size 0 as well.
    return m_MuscleClip != nullptr && m_MuscleClipSize != 0 ? m_MuscleClip : nullptr;
}

void AnimationClip::SetMuscleClip(const sarvel::ClipMuscleConstant& clip, const AnimationClipBindingConstant& bindings,
                                  int type)
{
    // The discard comes before the copy, so neither argument may be this clip's own data: it would
    // be gone before it was read.
    DiscardMuscleClip();
    const size_t size = muscleclip::GetPackedMuscleClipSize(clip);
    // Reserving the exact size first puts the whole clip into one block, the single image that
    // AdoptReadMuscleClip also insists on.
    m_ClipAllocator.Reserve(size);
    m_MuscleClip = muscleclip::PackMuscleClip(clip, m_ClipAllocator);
    m_MuscleClipSize = m_MuscleClip != nullptr ? static_cast<unsigned>(size) : 0;
    m_ClipBindingConstant.genericBindings = bindings.genericBindings;
    m_ClipBindingConstant.pptrCurveMapping = bindings.pptrCurveMapping;
    m_AnimationType = type;
    NotifyLegacyUsers();
}

void AnimationClip::AdoptReadMuscleClip()
{
    if (m_MuscleClip == nullptr)
        return;
    // The validator reads one image: a clip whose stored size did not hold
    // it all is packed again into one block.
    const auto* first = m_ClipAllocator.GetFirstBlock();
    // The read allocates the clip record before its parts, so in a single block it sits at the
    // start. A second block means that the reserve was too small.
    const bool packed = first != nullptr && first == m_ClipAllocator.GetCurrentBlock() &&
                        reinterpret_cast<const uint8_t*>(m_MuscleClip) == first->start;
    if (!packed)
    {
        const size_t size = muscleclip::GetPackedMuscleClipSize(*m_MuscleClip);
        // The source lives in m_ClipAllocator, whose Reset would free it before it was copied, so
        // the clip takes a detour through a second allocator.
        sarvel::memory::ChainedAllocator scratch(4096);
        scratch.Reserve(size);
        sarvel::ClipMuscleConstant* copy = muscleclip::PackMuscleClip(*m_MuscleClip, scratch);
        m_ClipAllocator.Reset();
        m_ClipAllocator.Reserve(size);
        m_MuscleClip = copy != nullptr ? muscleclip::PackMuscleClip(*copy, m_ClipAllocator) : nullptr;
    }
    std::string error;
    if (m_MuscleClip != nullptr)
    {
        const auto* block = m_ClipAllocator.GetFirstBlock();
        // Only the used part of the block counts as the image, not all that was reserved.
        const size_t imageSize = static_cast<size_t>(m_ClipAllocator.GetPosition() - block->start);
        if (sarvel::ValidateClip(m_MuscleClip, imageSize, error) != nullptr && IsSarvelClip())
        {
            const uint32_t curves = sarvel::GetClipCurveCount(*m_MuscleClip);
            const size_t bound = GetBoundCurveCount(m_ClipBindingConstant.genericBindings);
            // With a different count, values and bindings would no longer line up. The check comes
            // after validation because counting reads the clip's contents.
            if (bound != curves)
                error = FormatString("its bindings take %zu curves of %u", bound, curves);
        }
    }
    else
        error = "out of memory";
    if (error.empty())
        return;
    ErrorStringObject(FormatString("The muscle clip of AnimationClip '%s' is damaged (%s); it plays as a legacy clip "
                                   "only.",
                                   GetName(), error.c_str()),
                      GetInstanceID());
    // Without its muscle clip the type must change too, so that the curves, which are kept, are
    // used instead.
    DiscardMuscleClip();
    m_AnimationType = kLegacy;
}

void AnimationClip::SetCurve(const std::string& path, int classID, const PPtr<MonoScript>& script,
                             const std::string& attribute, const AnimationCurve* curve)
{
    if (m_AnimationType != kLegacy)
    {
        ErrorString("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips");
        return;
    }
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    const char* wholeName = nullptr;
    const char* scriptName = nullptr;
    // Only the Transform class has records of its own; the same attribute name on another class is
    // an ordinary float curve.
    const TransformCurveKind kind =
        classID == ClassID(Transform) ? PickTransformCurve(attribute, wholeName, scriptName) : kNotTransformCurve;
    bool changed = true;
    switch (kind)
    {
    case kRotationCurve:
        changed = SetTransformCurve(m_RotationCurves, path, attribute, curve, 4, wholeName, scriptName,
                                    "Can't remove individual animation rotation curve %s you must remove the entire "
                                    "animation curve with m_LocalRotation.");
        break;
    case kPositionCurve:
        changed = SetTransformCurve(m_PositionCurves, path, attribute, curve, 3, wholeName, scriptName,
                                    "Can't remove individual position animation curve %s you must remove the entire "
                                    "animation curve with m_LocalPosition.");
        break;
    case kScaleCurve:
        changed = SetTransformCurve(m_ScaleCurves, path, attribute, curve, 3, wholeName, scriptName,
                                    "Can't remove individual scale animation curve %s you must remove the entire "
                                    "animation curve with m_LocalScale.");
        break;
    case kNotTransformCurve:
    {
        // Class, path, attribute and script identify a float curve together. Without the script,
        // fields of the same name in two scripts on one object would share a record.
        auto found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& record) {
            return record.classID == classID && record.path == path && record.attribute == attribute &&
                   record.script == script;
        });
        if (curve == nullptr)
        {
            // Removing what is not there is no change, so this returns before the muscle clip is
            // discarded or users are told.
            if (found == m_FloatCurves.end())
                return;
            m_FloatCurves.erase(found);
        }
        else if (found != m_FloatCurves.end())
        {
            found->curve.Assign(curve->GetKeys().begin(), curve->GetKeys().end());
            // The infinity modes are not part of the keys, so they are copied separately.
            found->curve.SetPreInfinity(curve->GetPreInfinity());
            found->curve.SetPostInfinity(curve->GetPostInfinity());
        }
        else
        {
            FloatCurve record;
            record.path = path;
            record.attribute = attribute;
            record.classID = classID;
            record.script = script;
            record.curve = *curve;
            m_FloatCurves.push_back(std::move(record));
        }
        break;
    }
    }
    if (changed)
        ClipWasModified(true);
}

void AnimationClip::ClearCurves()
{
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    // Events, sample rate and animation type stay; users are told once, after all the lists are
    // empty.
    ClipWasModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    for (QuaternionCurve& record : m_RotationCurves)
        ::EnsureQuaternionContinuity(record.curve);
    // Only the hook is called: the cached range, the muscle clip and the motion's other users are
    // left as they are.
    CallLegacyHook(this, m_LegacyUsers);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // Keeps the events sorted by time, which GetRange relies on. A new event goes before stored
    // ones of the same time: adding 1 to 0, 1, 2 puts it at index 1.
    auto place = std::find_if(m_Events.begin(), m_Events.end(),
                              [&event](const AnimationEvent& stored) { return stored.time >= event.time; });
    AnimationEvent copy = event;
    // SetEvents and reading clear the sender as well, so a stored event does not carry one over
    // from its source.
    copy.stateSender = nullptr;
    m_Events.insert(place, std::move(copy));
    NotifyLegacyUsers();
}

void AnimationClip::SetEvents(const Events& events)
{
    m_Events = events;
    // A stable sort keeps events of equal time in the order given.
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    for (AnimationEvent& event : m_Events)
        event.stateSender = nullptr;
    NotifyLegacyUsers();
}

void AnimationClip::CollectFiredEvents(float fromTime, float toTime, std::vector<size_t>& fired) const
{
    // The window leaves out fromTime and includes toTime, so windows that follow each other
    // neither repeat nor miss an event: one at 0.5 fires in 0.4 to 0.5 and not again in 0.5 to
    // 0.6. A window of no length fires nothing.
    fired.clear();
    if (fromTime == toTime || m_Events.empty())
        return;
    if (fromTime < toTime)
    {
        size_t i = 0;
        // With its start left out, a window beginning at 0 would lose an event at 0, so the first
        // event is let in by hand and the loop goes on from the second.
        if (fromTime == 0.0f && m_Events[0].time == 0.0f)
        {
            fired.push_back(0);
            i = 1;
        }
        for (; i < m_Events.size(); ++i)
        {
            if (m_Events[i].time > fromTime && m_Events[i].time <= toTime)
                fired.push_back(i);
        }
        return;
    }
    // Wrapped around the end. An event at toTime fires here: the next
    // window starts after toTime.
    for (size_t i = 0; i < m_Events.size(); ++i)
    {
        // A window of 0.9 to 0.1 over events at 0, 0.5 and 0.95 gives index 2, then index 0, in
        // the order play passes them. As toTime lies below fromTime, no event can pass both loops'
        // tests.
        if (m_Events[i].time > fromTime)
            fired.push_back(i);
    }
    for (size_t i = 0; i < m_Events.size(); ++i)
    {
        if (m_Events[i].time <= toTime)
            fired.push_back(i);
    }
}

void AnimationClip::FireEvents(float fromTime, float toTime, Component& target)
{
    std::vector<size_t> fired;
    CollectFiredEvents(fromTime, toTime, fired);
    // An event function may edit the clip's events: each index is checked
    // when its turn comes.
    for (size_t index : fired)
    {
        if (index < m_Events.size())
            FireAnimationEvent(m_Events[index], nullptr, target);
    }
}

std::pair<float, float> AnimationClip::GetRange()
{
    // The result is kept until NotifyLegacyUsers resets it, so code that changes curves or events
    // has to end there.
    if (m_CachedRange != kRangeNotComputed)
        return m_CachedRange;
    std::pair<float, float> range = kRangeNotComputed;
    for (const QuaternionCurve& record : m_RotationCurves)
        MergeRange(record.curve, range);
    for (const Vector3Curve& record : m_PositionCurves)
        MergeRange(record.curve, range);
    for (const Vector3Curve& record : m_ScaleCurves)
        MergeRange(record.curve, range);
    for (const FloatCurve& record : m_FloatCurves)
        MergeRange(record.curve, range);
    for (const PPtrCurve& record : m_PPtrCurves)
    {
        if (record.curve.empty())
            continue;
        range.first = std::min(range.first, record.curve.front().time);
        // The last object key gets one sample of its own: with a last key at 1 and a sample rate
        // of 10 the range ends at 1.1.
        range.second = std::max(range.second, record.curve.back().time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
    {
        // The events are sorted, so the first and the last are enough.
        range.first = std::min(range.first, m_Events.front().time);
        range.second = std::max(range.second, m_Events.back().time);
    }
    // Without keys or events the range would stay infinite; it becomes 0 to 1, which gives an
    // empty legacy clip a length of 1.
    if (range == kRangeNotComputed)
        range = std::make_pair(0.0f, 1.0f);
    m_CachedRange = range;
    return range;
}

float AnimationClip::GetLength()
{
    if (m_AnimationType != kLegacy)
    {
        // A clip of another type that has no usable muscle clip falls through to the range of its
        // curves.
        if (const sarvel::ClipMuscleConstant* clip = GetMuscleClip())
            return clip->m_StopTime - clip->m_StartTime;
    }
    // This is the end of the range, not its span: keys from 0.5 to 2 give 2, not 1.5.
    return GetRange().second;
}

void AnimationClip::GetStats(AnimationClipStats& stats) const
{
    stats = AnimationClipStats();
    stats.size = m_MuscleClipSize;
    const sarvel::ClipMuscleConstant* muscle = GetMuscleClip();
    if (muscle == nullptr)
        return;
    for (const GenericBinding& binding : m_ClipBindingConstant.genericBindings)
    {
        // Each binding lands in exactly one counter. The object-curve test comes first, so such a
        // curve is not counted by its class.
        if (binding.isPPtrCurve)
            ++stats.pptrCurves;
        else if (binding.classID == ClassID(Transform) && binding.attribute == 1)
            ++stats.positionCurves;
        else if (binding.classID == ClassID(Transform) && binding.attribute == 2)
            ++stats.rotationCurves;
        else if (binding.classID == ClassID(Transform) && binding.attribute == 3)
            ++stats.scaleCurves;
        else if (binding.classID == ClassID(Animator) && binding.customType == 8)
            ++stats.muscleCurves;
        else
            ++stats.genericCurves;
    }
    // This counts bindings, while the three counts below come from the clip's own data, so they
    // need not add up to it.
    stats.totalCurves = static_cast<unsigned>(m_ClipBindingConstant.genericBindings.size());
    if (const sarvel::Clip* clip = muscle->m_Clip.Get())
    {
        stats.constantCurves = clip->m_ConstantClip.dataSize;
        stats.denseCurves = clip->m_DenseClip.m_CurveCount;
        stats.streamedCurves = clip->m_StreamedClip.curveCount;
    }
}

// Transfers.

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    QuaternionCurves rotations;
    std::vector<CompressedAnimationCurve> compressed;
    if constexpr (TransferFunction::IsWriting())
    {
        // A compressed clip writes an empty plain list beside the compressed one, and an
        // uncompressed clip the reverse. Both fields are thus in the stream either way.
        if (m_Compressed)
        {
            bool warned = false;
            compressed.resize(m_RotationCurves.size());
            for (size_t i = 0; i < m_RotationCurves.size(); ++i)
            {
                const AnimationCurveQuat& curve = m_RotationCurves[i].curve;
                // Only the first key is looked at, as the earliest. The small margin lets rounding
                // noise around zero pass, and one message per write is enough however many curves
                // are affected.
                if (!warned && curve.GetKeyCount() > 0 && curve.GetKey(0).time < -1e-5f)
                {
                    warned = true;
                    VELTO_REPORT(FormatString("Animation Clip %s contains negative time keys. This may cause your "
                                              "animation to look wrong, as negative time keys are not supported in "
                                              "compressed animation clips!",
                                              GetName())
                                     .c_str(),
                                 kLogModeLog, GetInstanceID());
                }
                CompressRotationCurve(compressed[i], curve, m_RotationCurves[i].path);
            }
            transfer.Transfer(rotations, "m_RotationCurves", kHideInEditorMask);
        }
        else
            transfer.Transfer(m_RotationCurves, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
    else if constexpr (TransferFunction::IsReading())
    {
        transfer.Transfer(rotations, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
        // Both lists have been read whatever the flag says, to keep the place in the stream; the
        // flag only picks which one is used. It must be read before this call, as Transfer does.
        if (m_Compressed)
        {
            m_RotationCurves.clear();
            m_RotationCurves.resize(compressed.size());
            for (size_t i = 0; i < compressed.size(); ++i)
                DecompressRotationCurve(compressed[i], m_RotationCurves[i].curve, m_RotationCurves[i].path);
        }
        else
            m_RotationCurves.swap(rotations);
    }
    else
    {
        // A transfer that neither reads nor writes still visits both fields, in the same order,
        // with empty lists.
        transfer.Transfer(rotations, "m_RotationCurves", kHideInEditorMask);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", kHideInEditorMask);
    }
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    // The clip's nested parts get their allocator through the user data. The outer value is put
    // back at the end, so later fields do not see this clip's allocator.
    void* const outerUserData = transfer.GetUserData();
    if constexpr (TransferFunction::IsReading())
    {
        // The stored size is only a hint (a clip larger than it is packed
        // again after the read): a damaged one must not reserve more than the
        // bytes left in the file could become.
        const size_t reserve = std::min<size_t>(m_MuscleClipSize, kMuscleClipGrowthPerStoredByte *
                                                                      transfer.GetCachedReader().GetBytesLeft());
        m_MuscleClip = nullptr;
        m_ClipAllocator.Reset();
        m_ClipBindingConstant.genericBindings.clear();
        m_ClipBindingConstant.pptrCurveMapping.clear();
        // With 100 bytes left in the file, a stored size of 1000000 reserves only 800.
        if (reserve > 0)
            m_ClipAllocator.Reserve(reserve);
        sarvel::memory::Allocator* allocator = &m_ClipAllocator;
        transfer.SetUserData(allocator);
        m_MuscleClip = sarvel::memory::New<sarvel::ClipMuscleConstant>(m_ClipAllocator, 16);
        if (m_MuscleClip != nullptr)
            transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        else
        {
            // Without memory the record is still read, into a scratch object, so that the fields
            // after it are found at the right place. The member stays null, and
            // AdoptReadMuscleClip returns at once.
            sarvel::ClipMuscleConstant scratch;
            transfer.SetUserData(nullptr);
            transfer.Transfer(scratch, "m_MuscleClip");
        }
    }
    else
    {
        // A clip without one writes the default record: the field is always there.
        sarvel::ClipMuscleConstant scratch;
        transfer.SetUserData(nullptr);
        transfer.Transfer(m_MuscleClip != nullptr ? *m_MuscleClip : scratch, "m_MuscleClip");
    }
    transfer.SetUserData(outerUserData);
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(4);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        // Only the references, in stream order.
        for (FloatCurve& record : m_FloatCurves)
            transfer.Transfer(record.script, "script");
        for (PPtrCurve& record : m_PPtrCurves)
        {
            for (PPtrKeyframe& key : record.curve)
                transfer.Transfer(key.value, "value");
            transfer.Transfer(record.script, "script");
        }
        for (GenericBinding& binding : m_ClipBindingConstant.genericBindings)
        {
            // A binding keeps its script as a bare instance ID, so it passes through a temporary
            // reference and the remapped ID is stored back.
            PPtr<Object> script;
            script.SetInstanceID(binding.script);
            transfer.Transfer(script, "script");
            binding.script = script.GetInstanceID();
        }
        for (PPtr<Object>& object : m_ClipBindingConstant.pptrCurveMapping)
            transfer.Transfer(object, "data");
        for (AnimationEvent& event : m_Events)
            transfer.Transfer(event.objectReferenceParameter, "objectReferenceParameter");
    }
    else
    {
        TRANSFER(m_AnimationType);
        // Comes before the rotation curves, whose transfer chooses the list by this flag.
        transfer.Transfer(m_Compressed, "m_Compressed", kNotEditableMask);
        transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", kNotEditableMask);
        transfer.Align();
        TransferRotationCurves(transfer);
        transfer.Transfer(m_PositionCurves, "m_PositionCurves", kHideInEditorMask);
        transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", kHideInEditorMask);
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", kHideInEditorMask);
        transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", kHideInEditorMask);
        TRANSFER(m_SampleRate);
        TRANSFER(m_WrapMode);
        TRANSFER(m_Bounds);
        // Comes before the muscle clip, because reading the clip takes its reserve from this size.
        TRANSFER(m_MuscleClipSize);
        TransferMuscleClip(transfer);
        TRANSFER(m_ClipBindingConstant);
        transfer.Transfer(m_Events, "m_Events", kHideInEditorMask);
        if constexpr (TransferFunction::IsReading())
        {
            for (AnimationEvent& event : m_Events)
                event.stateSender = nullptr;
            // Runs after the bindings are read, since the check compares their curve count with
            // the clip's.
            AdoptReadMuscleClip();
        }
    }
}
