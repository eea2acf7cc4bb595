// The clip asset: its range, run-time curve edits and their errors, events,
// the users it tells, and its stored form (byte layout, compression, the
// muscle clip and its checks at load).

#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/clips/MuscleClipTransfer.h"
#include "Runtime/core/utilities/tests/UtilityTestSupport.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"
#include "Runtime/objects/serialize/tests/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
using serializetest::Bytes;

// Owns one clip for the length of a scope. The destructor also runs when a failed ASSERT returns
// from the test early, so no test has to free its clip. Each clip belongs to one holder, so hand
// helpers the clip by reference, not the holder by value.
struct ClipHolder
{
    AnimationClip* clip = ProduceObject<AnimationClip>();
    ~ClipHolder() { DestroyObjectAndFree(clip); }
    AnimationClip* operator->() const { return clip; }
    AnimationClip& operator*() const { return *clip; }
};

// Takes (time, value) pairs and adds the keys in list order. Slopes are not passed, so they are
// whatever the two-argument Keyframe constructor sets.
AnimationCurve MakeCurve(std::initializer_list<std::pair<float, float>> keys)
{
    AnimationCurve curve;
    for (const auto& key : keys)
        curve.AddKey(Keyframe(key.first, key.second));
    return curve;
}

// The buffer starts with the clip's own first field, the length of its name, with no header in
// front. The fixed offsets used in the layout tests count from there.
Bytes Write(AnimationClip& clip)
{
    return serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { clip.VirtualTransferWrite(transfer); });
}

// Returns how many bytes the read consumed. Comparing that with the buffer size shows that reading
// and writing agree on the fields. AwakeAfterLoad is not called here, so a copy shows the state
// the transfer alone leaves.
size_t Read(AnimationClip& clip, const Bytes& bytes)
{
    return serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { clip.VirtualTransferRead(transfer); });
}

// Sets just the time and the function name, and the other fields keep their defaults. The tests
// tell events apart by these two.
AnimationEvent MakeEvent(float time, const char* name)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = name;
    return event;
}

// Copies the bytes instead of casting the pointer, so the position need not be aligned. The caller
// must make sure that four bytes are left at the position, as there is no bounds check.
int ReadInt(const Bytes& bytes, size_t position)
{
    int value;
    std::memcpy(&value, bytes.data() + position, 4);
    return value;
}

float ReadFloat(const Bytes& bytes, size_t position)
{
    float value;
    std::memcpy(&value, bytes.data() + position, 4);
    return value;
}
} // namespace

// The length is the stop time, not the distance between start and stop: the float curve runs from
// 0.5 to 2.0 and its length is 2.0, not 1.5.
TEST(AnimationClip, RangeAndLengthCoverEveryCurveKindAndTheEvents)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*fill)(AnimationClip& clip);
        float start, stop, length;
    };
    // A clip with nothing in it reports the range 0 to 1, so its length is 1 and not zero.
    const Case cases[] = {
        {"empty clip", [](AnimationClip&) {}, 0.0f, 1.0f, 1.0f},
        {"float curve",
         [](AnimationClip& clip) {
             AnimationCurve curve = MakeCurve({{0.5f, 1.0f}, {2.0f, 3.0f}});
             clip.SetCurve("", 23, PPtr<MonoScript>(), "m_Enabled", &curve);
         },
         0.5f, 2.0f, 2.0f},
        {"object curve one frame longer",
         [](AnimationClip& clip) {
             // The last key of an object curve is held for one more frame, and the sample rate
             // sets how long that is. At 30 samples per second a last key at 1.0 ends at 1 + 1/30,
             // about 1.033.
             clip.SetSampleRate(30.0f);
             PPtrCurve curve;
             curve.curve.resize(2);
             curve.curve[0].time = 0.25f;
             curve.curve[1].time = 1.0f;
             clip.GetPPtrCurves().push_back(curve);
         },
         0.25f, 1.0f + 1.0f / 30.0f, 1.0f + 1.0f / 30.0f},
        {"events only",
         [](AnimationClip& clip) {
             clip.AddEvent(MakeEvent(0.2f, "a"));
             clip.AddEvent(MakeEvent(1.5f, "b"));
         },
         0.2f, 1.5f, 1.5f},
    };
    for (const Case& c : cases)
    {
        // A new clip for each case, since curves left from an earlier case would widen the next
        // range.
        ClipHolder clip;
        c.fill(*clip);
        const std::pair<float, float> range = clip->GetRange();
        EXPECT_FLOAT_EQ(range.first, c.start) << c.name;
        EXPECT_FLOAT_EQ(range.second, c.stop) << c.name;
        EXPECT_FLOAT_EQ(clip->GetLength(), c.length) << c.name;
    }
}

// Covers three things in turn: two components merging into one record, edits that are refused with
// a message, and removal of a whole property.
TEST(AnimationClip, SetCurveEditsTransformRecordsAndReportsWhatItRefuses)
{
    testsupport::LogCapture log;
    ClipHolder clip;
    const AnimationCurve x = MakeCurve({{0.0f, 1.0f}, {1.0f, 2.0f}});
    const AnimationCurve y = MakeCurve({{0.0f, 5.0f}, {0.5f, 6.0f}});
    clip->SetCurve("arm", 4, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    // The names with and without the m_ prefix reach the same property, so this call adds y to the
    // record that the x call made and does not start a second one.
    clip->SetCurve("arm", 4, PPtr<MonoScript>(), "localPosition.y", &y);
    ASSERT_EQ(clip->GetPositionCurves().size(), 1u);
    const AnimationCurveVec3& position = clip->GetPositionCurves()[0].curve;
    // The merged curve has a key at each time found in either input: x has 0 and 1, y has 0 and
    // 0.5, which gives 0, 0.5 and 1. The shared time 0 makes one key holding both components.
    ASSERT_EQ(position.GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(position.GetKey(0).value.x, 1.0f);
    EXPECT_FLOAT_EQ(position.GetKey(0).value.y, 5.0f);
    EXPECT_FLOAT_EQ(position.GetKey(1).time, 0.5f);
    EXPECT_FLOAT_EQ(position.GetKey(1).value.y, 6.0f);
    // The x key at time 1 has moved from index 1 to index 2, because y brought in a key at 0.5
    // before it.
    EXPECT_FLOAT_EQ(position.GetKey(2).value.x, 2.0f);
    EXPECT_EQ(log.Count(), 0u);

    struct Refusal
    {
        const char* path;
        int classID;
        const char* attribute;
        // When true, SetCurve gets a null curve, which asks for removal.
        bool remove;
        const char* message;
    };
    // The two removals are refused although "arm" has no scale or rotation curve at this point.
    // The last case uses a new path, which matters for the record count checked after the loop.
    const Refusal refusals[] = {
        {"arm", -1, "m_Value", false, "the type does not inherit from Component"},
        {"arm", 4, "m_LocalScale.x", true, "Can't remove individual scale animation curve m_LocalScale.x"},
        {"arm", 4, "m_LocalRotation.w", true, "Can't remove individual animation rotation curve"},
        {"leg", 4, "m_LocalPosition.q", false, "m_LocalPosition.q is not a valid Transform property"},
    };
    for (const Refusal& refusal : refusals)
    {
        // Without this, a message from an earlier case could satisfy the check for this one.
        log.Clear();
        clip->SetCurve(refusal.path, refusal.classID, PPtr<MonoScript>(), refusal.attribute,
                       refusal.remove ? nullptr : &x);
        EXPECT_TRUE(log.Contains(refusal.message)) << refusal.attribute;
    }
    // The refused component still left the new path's record in place.
    EXPECT_EQ(clip->GetPositionCurves().size(), 2u);

    clip->SetCurve("arm", 4, PPtr<MonoScript>(), "m_LocalScale.z", &x);
    ASSERT_EQ(clip->GetScaleCurves().size(), 1u);
    // Removing a scale curve works with the name of the whole property, while the same request for
    // a single component was refused above.
    clip->SetCurve("arm", 4, PPtr<MonoScript>(), "m_LocalScale", nullptr);
    EXPECT_TRUE(clip->GetScaleCurves().empty());

    // A state-machine clip refuses every edit.
    ClipHolder generic;
    // A new clip is a legacy clip, which is why the edits above needed no such call.
    generic->SetAnimationType(AnimationClip::kGeneric);
    log.Clear();
    generic->SetCurve("", 4, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    EXPECT_TRUE(log.Contains("non Legacy AnimationClips"));
    EXPECT_TRUE(generic->GetPositionCurves().empty());
}

// Class 23 and class 137 share path and attribute here and still get separate records. The third
// call matches the first record and replaces its curve, so the count stays at 2.
TEST(AnimationClip, FloatCurvesAreKeyedByClassPathAttributeAndScript)
{
    ClipHolder clip;
    const AnimationCurve a = MakeCurve({{0.0f, 1.0f}});
    const AnimationCurve b = MakeCurve({{0.0f, 2.0f}, {1.0f, 3.0f}});
    clip->SetCurve("", 23, PPtr<MonoScript>(), "m_Color.a", &a);
    clip->SetCurve("", 137, PPtr<MonoScript>(), "m_Color.a", &a);
    clip->SetCurve("", 23, PPtr<MonoScript>(), "m_Color.a", &b);
    ASSERT_EQ(clip->GetFloatCurves().size(), 2u);
    // Two keys show that the record now holds b. It also kept its place at index 0.
    EXPECT_EQ(clip->GetFloatCurves()[0].curve.GetKeyCount(), 2);
    // A null curve removes the one record that matches the class; the record of class 23 stays.
    clip->SetCurve("", 137, PPtr<MonoScript>(), "m_Color.a", nullptr);
    ASSERT_EQ(clip->GetFloatCurves().size(), 1u);
    EXPECT_EQ(clip->GetFloatCurves()[0].classID, 23);
}

// Events are kept sorted by time, and a new event goes in front of those with the same time.
// Adding "first" and then "second" at 1.0 therefore lists "second" before "first".
TEST(AnimationClip, EventsOfOneTimeKeepTheNewestFirst)
{
    ClipHolder clip;
    clip->AddEvent(MakeEvent(1.0f, "first"));
    clip->AddEvent(MakeEvent(0.5f, "early"));
    clip->AddEvent(MakeEvent(1.0f, "second"));
    ASSERT_EQ(clip->GetEvents().size(), 3u);
    EXPECT_EQ(clip->GetEvents()[0].functionName, "early");
    EXPECT_EQ(clip->GetEvents()[1].functionName, "second");
    EXPECT_EQ(clip->GetEvents()[2].functionName, "first");
}

// A window leaves out its start and includes its end, so back-to-back windows do not fire an event
// twice. When the end lies before the start the window wraps: 0.8 to 0.2 takes 0.9 first, then
// 0.0, 0.1 and 0.2.
TEST(AnimationClip, EventWindowsFireEachEventOnceAcrossAWrap)
{
    ClipHolder clip;
    for (float time : {0.0f, 0.1f, 0.2f, 0.5f, 0.6f, 0.8f, 0.9f})
        clip->AddEvent(MakeEvent(time, "e"));
    struct Case
    {
        float from, to;
        std::vector<float> fired;
    };
    // A window that starts at 0 does include an event at 0, as the first case shows, while the
    // second leaves out its start at 0.1. Equal ends mean an empty window, not a whole turn of the
    // clip.
    const Case cases[] = {
        {0.0f, 0.5f, {0.0f, 0.1f, 0.2f, 0.5f}},
        {0.1f, 0.5f, {0.2f, 0.5f}},
        {0.8f, 0.2f, {0.9f, 0.0f, 0.1f, 0.2f}},
        {0.5f, 0.5f, {}},
        // An event exactly where a wrapped window ends fires once, there.
        {0.8f, 0.5f, {0.9f, 0.0f, 0.1f, 0.2f, 0.5f}},
        {0.5f, 0.7f, {0.6f}},
    };
    // Shared by the cases, so CollectFiredEvents has to replace the old content. The case that
    // expects nothing follows one with four events and would fail if indices were appended.
    std::vector<size_t> fired;
    for (const Case& c : cases)
    {
        clip->CollectFiredEvents(c.from, c.to, fired);
        std::vector<float> times;
        for (size_t index : fired)
            times.push_back(clip->GetEvents()[index].time);
        // Exact comparison of floats works here because the expected times are the same literals
        // that were stored, with no arithmetic in between.
        EXPECT_EQ(times, c.fired) << c.from << " -> " << c.to;
    }
}

namespace
{
// What the hook has seen since the last reset. The hook is a plain function without a context
// argument, so the record has to be a global, and a test that uses it must reset it first.
struct HookRecord
{
    int calls = 0;
    int nullCalls = 0;
    size_t users = 0;
};
HookRecord g_Hook;

// The clip is null when the call tells of a clip that is going away, so it must not be used before
// the check. The user count is that of the latest call alone.
void RecordHook(AnimationClip* clip, ClipUserList& users)
{
    ++g_Hook.calls;
    if (clip == nullptr)
        ++g_Hook.nullCalls;
    g_Hook.users = users.GetCount();
}
} // namespace

// The hook is global state and must be taken out again at the end. This test uses EXPECT and no
// ASSERT, so a failed check still reaches the line that does so.
TEST(AnimationClip, LegacyUsersHearOfChangesAndOfTheClipGoing)
{
    g_Hook = HookRecord();
    SetLegacyClipChangedHook(&RecordHook);
    // Declared outside the inner block so that it outlives the clip and can be asked afterwards
    // whether it is still linked.
    ClipUserLink link;
    {
        ClipHolder clip;
        clip->GetLegacyUsers().PushBack(link);
        clip->AwakeAfterLoad(kDidLoadFromDisk);
        EXPECT_EQ(g_Hook.calls, 1);
        EXPECT_EQ(g_Hook.users, 1u);
        const AnimationCurve curve = MakeCurve({{0.0f, 1.0f}});
        clip->SetCurve("", 23, PPtr<MonoScript>(), "m_Enabled", &curve);
        clip->AddEvent(MakeEvent(0.0f, "e"));
        // One call each for the load, the curve and the event.
        EXPECT_EQ(g_Hook.calls, 3);
        EXPECT_EQ(g_Hook.nullCalls, 0);
    }
    // Leaving the block destroyed the clip, which called the hook once with null and unlinked the
    // user.
    EXPECT_EQ(g_Hook.nullCalls, 1);
    EXPECT_FALSE(link.IsLinked());
    SetLegacyClipChangedHook(nullptr);
}

TEST(AnimationClip, ConsistencyTurnsAnUnknownTypeIntoALegacyClip)
{
    ClipHolder clip;
    // A default constant is enough to give the clip a muscle clip. The check below that it is
    // there makes the later null a proof of removal.
    sarvel::ClipMuscleConstant muscle;
    clip->SetMuscleClip(muscle, AnimationClipBindingConstant(), AnimationClip::kGeneric);
    ASSERT_NE(clip->GetMuscleClip(), nullptr);
    // Setting the type does not validate it. CheckConsistency does that, and it drops the muscle
    // clip along with the unknown type.
    clip->SetAnimationType(7);
    clip->CheckConsistency();
    EXPECT_EQ(clip->GetAnimationType(), AnimationClip::kLegacy);
    EXPECT_EQ(clip->GetMuscleClip(), nullptr);
}

// Pins the stored layout byte by byte, then reads it back and writes it again. A field that is
// added, moved or resized shifts the offsets and fails here.
TEST(AnimationClip, ALegacyClipIsStoredInFieldOrderAndRewritesIdentically)
{
    ClipHolder clip;
    clip->SetName("walk");
    const AnimationCurve x = MakeCurve({{0.0f, 1.0f}, {1.0f, 2.0f}});
    clip->SetCurve("", 4, PPtr<MonoScript>(), "m_LocalPosition.x", &x);
    const Bytes bytes = Write(*clip);

    // Name "walk", then type 1, the two flags and alignment, empty
    // rotation and compressed lists, one position curve.
    ASSERT_GT(bytes.size(), 40u);
    EXPECT_EQ(ReadInt(bytes, 0), 4);
    EXPECT_EQ(std::string(bytes.begin() + 4, bytes.begin() + 8), "walk");
    // The name takes 4 bytes of length and 4 of text, so the type starts at 8. The flags at 12 and
    // 13 are followed by two zero bytes that bring the next count to 16.
    EXPECT_EQ(ReadInt(bytes, 8), 1);
    EXPECT_EQ(bytes[12], 0);
    EXPECT_EQ(bytes[13], 1);
    EXPECT_EQ(bytes[14], 0);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(ReadInt(bytes, 16), 0);
    EXPECT_EQ(ReadInt(bytes, 20), 0);
    EXPECT_EQ(ReadInt(bytes, 24), 1);
    // The key count of the one position curve. Its keys start at 32.
    EXPECT_EQ(ReadInt(bytes, 28), 2);
    // Two keys of 40 bytes, the wrap modes, the empty path, then empty
    // scale, float and object lists and the sample rate.
    const size_t afterCurve = 32 + 2 * 40 + 8 + 4;
    EXPECT_EQ(ReadInt(bytes, afterCurve), 0);
    EXPECT_EQ(ReadInt(bytes, afterCurve + 4), 0);
    EXPECT_EQ(ReadInt(bytes, afterCurve + 8), 0);
    // The test sets no sample rate, so this is the default of a new clip.
    EXPECT_FLOAT_EQ(ReadFloat(bytes, afterCurve + 12), 60.0f);

    ClipHolder copy;
    EXPECT_EQ(Read(*copy, bytes), bytes.size());
    EXPECT_STREQ(copy->GetName(), "walk");
    ASSERT_EQ(copy->GetPositionCurves().size(), 1u);
    EXPECT_EQ(copy->GetMuscleClip(), nullptr);
    EXPECT_EQ(Write(*copy), bytes);
}

// The earliest key is at -0.5, so writing the compressed form moves the keys by 0.5: -0.5, 0 and 1
// come back as 0, 0.5 and 1.5. The spacing between them is kept.
TEST(AnimationClip, CompressedRotationsComeBackShiftedToStartAtZero)
{
    testsupport::LogCapture log;
    ClipHolder clip;
    clip->SetName("turn");
    QuaternionCurve record;
    record.path = "head";
    // The rotation is the same at each key, so the test is about times alone.
    for (float time : {-0.5f, 0.0f, 1.0f})
        record.curve.AddKey(TypedKeyframe<Quaternionf>(time, Quaternionf(0.0f, 0.0f, 0.0f, 1.0f)));
    clip->GetRotationCurves().push_back(record);
    clip->SetCompressed(true);
    const Bytes bytes = Write(*clip);
    // An ASSERT, because the first entry is indexed below. The shift is reported as a plain log
    // entry, not as a warning or an error.
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("Animation Clip turn contains negative time keys"));
    EXPECT_EQ(log.Entries()[0].type, kLogTypeLog);

    ClipHolder copy;
    Read(*copy, bytes);
    // The compressed list is unpacked on reading, so the curve is found among the ordinary
    // rotation curves again.
    ASSERT_EQ(copy->GetRotationCurves().size(), 1u);
    const AnimationCurveQuat& curve = copy->GetRotationCurves()[0].curve;
    EXPECT_EQ(copy->GetRotationCurves()[0].path, "head");
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_NEAR(curve.GetKey(0).time, 0.0f, 1e-6f);
    EXPECT_NEAR(curve.GetKey(1).time, 0.5f, 1e-6f);
    EXPECT_NEAR(curve.GetKey(2).time, 1.5f, 1e-6f);
}

namespace
{
/// A generic muscle clip of two constant curves, their bindings, and the
/// first muscle slot driven by curve index.
void FillGenericClip(AnimationClip& clip, int slotCurve, size_t bindingCount)
{
    // The constant is built in memory that ends with this function, while the tests write the clip
    // after it returns. SetMuscleClip therefore has to keep data of its own.
    sarvel::memory::ChainedAllocator scratch(4096);
    sarvel::ClipMuscleConstant* muscle = sarvel::memory::New<sarvel::ClipMuscleConstant>(scratch, 16);
    sarvel::Clip* curves = sarvel::memory::New<sarvel::Clip>(scratch);
    float* constants = sarvel::memory::NewArray<float>(scratch, 2);
    constants[0] = 0.25f;
    constants[1] = 0.75f;
    // The data is reached through a pointer without a length, so this size must match the array
    // allocated above.
    curves->m_ConstantClip.dataSize = 2;
    curves->m_ConstantClip.data.Set(constants);
    curves->m_Binding.Set(sarvel::memory::New<sarvel::ValueArrayConstant>(scratch));
    muscle->m_Clip.Set(curves);
    // The length that the loaded clip reports comes from this value.
    muscle->m_StopTime = 2.0f;
    // Counts the curves from 0, so with two curves 0 and 1 are valid and 2 is one past the end.
    muscle->m_IndexArray[0] = slotCurve;
    AnimationClipBindingConstant bindings;
    for (size_t i = 0; i < bindingCount; ++i)
    {
        GenericBinding binding{};
        // Each binding gets its own path, 0x1234 and then 0x1235, so a test can tell which one it
        // reads back.
        binding.path = 0x1234u + static_cast<unsigned>(i);
        binding.attribute = 7;
        binding.classID = 23;
        bindings.genericBindings.push_back(binding);
    }
    clip.SetMuscleClip(*muscle, bindings, AnimationClip::kGeneric);
}
} // namespace

// The damaged clips are accepted when they are set and written. The check happens on reading,
// where a failure logs a message and leaves a legacy clip without the muscle clip.
TEST(AnimationClip, AMuscleClipIsCheckedAtLoadAndADamagedOneLeavesALegacyClip)
{
    struct Case
    {
        const char* name;
        int slotCurve;
        size_t bindings;
        bool kept;
    };
    // Each damaged case breaks one rule. The slot case has both bindings, and the bindings case
    // uses slot 0, which is in range.
    const Case cases[] = {
        {"whole clip", 1, 2, true},
        {"muscle slot past the curves", 2, 2, false},
        {"bindings short of the curves", 0, 1, false},
    };
    for (const Case& c : cases)
    {
        testsupport::LogCapture log;
        ClipHolder clip;
        clip->SetName(c.name);
        FillGenericClip(*clip, c.slotCurve, c.bindings);
        ASSERT_NE(clip->GetMuscleClip(), nullptr) << c.name;
        const Bytes bytes = Write(*clip);

        ClipHolder copy;
        // Holds for the damaged clips too: the read goes through all the bytes before the muscle
        // clip is dropped, so data stored behind it would still be found in place.
        EXPECT_EQ(Read(*copy, bytes), bytes.size()) << c.name;
        if (c.kept)
        {
            // The first entry is looked up only when there is one, as the message is built from a
            // log that is expected to be empty.
            EXPECT_EQ(log.Count(), 0u) << c.name << (log.Count() ? log.Entries()[0].message : "");
            ASSERT_NE(copy->GetMuscleClip(), nullptr) << c.name;
            EXPECT_EQ(copy->GetAnimationType(), AnimationClip::kGeneric);
            EXPECT_FLOAT_EQ(copy->GetLength(), 2.0f);
            const sarvel::Clip* curves = copy->GetMuscleClip()->m_Clip.Get();
            ASSERT_EQ(curves->m_ConstantClip.dataSize, 2u);
            EXPECT_FLOAT_EQ(curves->m_ConstantClip.data[1], 0.75f);
            EXPECT_EQ(copy->GetBindingConstant().genericBindings[1].path, 0x1235u);
            EXPECT_EQ(Write(*copy), bytes);
        }
        else
        {
            // The message carries the name of the clip, which the case sets to its own name.
            EXPECT_TRUE(log.Contains(std::string("AnimationClip '") + c.name + "'")) << c.name;
            EXPECT_EQ(copy->GetMuscleClip(), nullptr) << c.name;
            EXPECT_EQ(copy->GetAnimationType(), AnimationClip::kLegacy) << c.name;
        }
    }
}

TEST(AnimationClip, AMuscleClipLargerThanItsStoredSizeIsPackedAgain)
{
    ClipHolder clip;
    FillGenericClip(*clip, 1, 2);
    Bytes bytes = Write(*clip);
    // Behind the empty name, type, flags, the six curve and event counts,
    // sample rate, wrap mode and bounds: the stored size. 100 bytes cannot
    // hold the constant, so the read spills into further blocks.
    constexpr size_t kSizeAt = 68;
    // Confirms the offset before the bytes are patched. If the layout changes, the test stops here
    // instead of overwriting some other field.
    ASSERT_EQ(static_cast<unsigned>(ReadInt(bytes, kSizeAt)), clip->GetMuscleClipSize());
    const int tooSmall = 100;
    std::memcpy(bytes.data() + kSizeAt, &tooSmall, 4);
    ClipHolder copy;
    testsupport::LogCapture log;
    Read(*copy, bytes);
    // A stored size that is too small is not treated as damage: nothing is logged and the muscle
    // clip is kept.
    EXPECT_EQ(log.Count(), 0u);
    ASSERT_NE(copy->GetMuscleClip(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetMuscleClip()->m_Clip->m_ConstantClip.data[0], 0.25f);
}

TEST(AnimationClip, AStoredMuscleClipSizePastTheFileReservesNoMoreThanTheFileCouldHold)
{
    ClipHolder clip;
    FillGenericClip(*clip, 1, 2);
    Bytes bytes = Write(*clip);
    constexpr size_t kSizeAt = 68;
    ASSERT_EQ(static_cast<unsigned>(ReadInt(bytes, kSizeAt)), clip->GetMuscleClipSize());
    // About 2 GiB, far more than the file holds. The stored size must not be used for an
    // allocation without being held against the bytes that are there.
    const int huge = 0x7FFFFFF0;
    std::memcpy(bytes.data() + kSizeAt, &huge, 4);
    BaseAllocator* label = GetMemoryManager().GetAllocator(kMemAnimation);
    // Taken before the copy is made, so the difference below also covers what creating the copy
    // allocates under this label.
    const size_t before = label->GetAllocatedBytes();
    ClipHolder copy;
    testsupport::LogCapture log;
    Read(*copy, bytes);
    // Measured while the copy is alive. The bound grows with the file, so it leaves room for
    // overhead but not for the patched size.
    EXPECT_LT(label->GetAllocatedBytes() - before, 64 * bytes.size());
    EXPECT_EQ(log.Count(), 0u);
    ASSERT_NE(copy->GetMuscleClip(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetMuscleClip()->m_Clip->m_ConstantClip.data[0], 0.25f);
}

namespace
{
// The reading side, with room for four values. The 9s mark slots that a read has not touched, and
// the field behind the array shows whether the stream was left at the right place.
struct ShortArray
{
    float values[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    int after = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        muscleclip::TransferStaticArray(values, "values", transfer);
        transfer.Transfer(after, "after");
    }
};

// The writing side, which can store any number of values. Its fields must keep the order and types
// of ShortArray, since the bytes of one are read as the other.
struct LongArray
{
    muscleclip::StaticVector<float> values;
    int after = 0;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(values, "values");
        transfer.Transfer(after, "after");
    }
};
} // namespace

// Six stored values meet a capacity of four: 1 to 4 are kept, 5 and 6 are read past.
TEST(AnimationClip, AStaticVectorKeepsItsCapacityAndSkipsTheRest)
{
    LongArray stored;
    stored.values.assign({1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f});
    stored.after = 77;
    const Bytes bytes = serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { stored.Transfer(transfer); });
    ShortArray read;
    serializetest::ReadWith(bytes, [&](BinaryReadTransfer& transfer) { read.Transfer(transfer); });
    EXPECT_FLOAT_EQ(read.values[3], 4.0f);
    // If the surplus were left in the stream, this field would get the bits of 5.0f instead of 77.
    EXPECT_EQ(read.after, 77);

    LongArray shorter;
    shorter.values.assign({1.0f});
    const Bytes few = serializetest::WriteWith([&](BinaryWriteTransfer& transfer) { shorter.Transfer(transfer); });
    ShortArray partial;
    serializetest::ReadWith(few, [&](BinaryReadTransfer& transfer) { partial.Transfer(transfer); });
    EXPECT_FLOAT_EQ(partial.values[0], 1.0f);
    // With fewer values than slots, the remaining slots keep what they held and are not cleared.
    EXPECT_FLOAT_EQ(partial.values[1], 9.0f);
}

// Checks type names, flags and versions of chosen nodes. In a path, "Array.data" steps into the
// element of a list, and "data" below an OffsetPtr steps to what it points at.
TEST(AnimationClip, TheTypeTreeNamesTheStoredTypes)
{
    ClipHolder clip;
    TypeTree tree;
    GenerateTypeTree(*clip, tree);
    const TypeTree& base = tree;
    EXPECT_EQ(base.m_Version, 4);
    struct Case
    {
        const char* path;
        const char* type;
        // The flags that must be set. A node may have others as well, and 0 means that the case
        // checks the type alone.
        TransferMetaFlags flags;
    };
    const Case cases[] = {
        {"m_Compressed", "bool", kNotEditableMask},
        {"m_RotationCurves", "vector", kHideInEditorMask},
        {"m_CompressedRotationCurves.Array.data.m_Values", "PackedBitVector", 0},
        {"m_PositionCurves.Array.data.curve.m_Curve.Array.data.value", "Vector3f", kTransferUsingFlowMappingStyle},
        {"m_FloatCurves.Array.data.script", "PPtr<MonoScript>", 0},
        {"m_MuscleClip.m_Clip", "OffsetPtr", 0},
        {"m_MuscleClip.m_Clip.data", "Clip", 0},
        {"m_MuscleClip.m_Clip.data.m_Binding.data", "ValueArrayConstant", 0},
        {"m_MuscleClip.m_IndexArray", "staticvector", 0},
        {"m_MuscleClip.m_DeltaPose.m_GoalArray", "staticvector", 0},
        {"m_ClipBindingConstant.genericBindings.Array.data.script", "PPtr<Object>", 0},
        {"m_ClipBindingConstant.genericBindings.Array.data.classID", "UInt16", 0},
        {"m_Events.Array.data.data", "string", 0},
    };
    for (const Case& c : cases)
    {
        const TypeTree* node = base.FindByPath(c.path);
        ASSERT_NE(node, nullptr) << c.path;
        EXPECT_EQ(std::string(node->m_Type.data(), node->m_Type.size()), c.type) << c.path;
        EXPECT_EQ(node->m_MetaFlag & c.flags, c.flags) << c.path;
    }
    EXPECT_EQ(base.FindByPath("m_MuscleClip")->m_Version, 2);
}
