// The animation script API as scripts see it: curve edits and their errors,
// clips and events made by scripts, events delivered to script functions of
// each parameter type and read-only afterwards, the legacy component's calls
// and a queued state's handle after its state went, and a script field
// written through collections; the avatar and human-model calls, the
// avatar builder, the override controller's clip lists and the animator's
// settings and name hashes (hashes checked against zlib's CRC-32); an
// animator driven by a script through parameters, states and transitions.
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/animation/animator/Animator.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/AnimatorTestRig.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"

#include <cmath>
#include <string>

// Outside the anonymous namespace: the test classes derive from it.
class AnimationScripts : public ScriptObjectsTest
{
protected:
    // The object is named "Animated", and event texts expected below print that name. Scripts are
    // added in list order after the Animation component exists. The component is returned by
    // dereferencing the query, so it must have been created with the object.
    Animation& MakeAnimated(std::initializer_list<const char*> scripts)
    {
        GameObject* object = MakeObject("Animated", nullptr, {"Animation"});
        for (const char* script : scripts)
            AddScript(*object, script);
        return *object->QueryComponent<Animation>();
    }

    /// The animation's steps to each time, the clock set first.
    static void StepTo(Animation& animation, std::initializer_list<double> times)
    {
        for (double time : times)
        {
            // Code that reads the clock during the update must see the same time as the one passed
            // in. With the two calls swapped, the update would run against the clock of the
            // previous step.
            SetClock(time);
            animation.UpdateAnimation(time);
        }
    }
};

// The probe returns one line per edit and the whole text is compared, so edits build on one
// another. After "add 1" the key at 0.25 has index 1 in 0,0.25,0.5,1. The move takes it to 0.75,
// where it sorts to index 2 in 0,0.5,0.75,1, and the removal then drops the key at 0.
TEST_F(AnimationScripts, CurveEditsAndTheirErrors)
{
    EXPECT_EQ(CallText("Probes", "CurveEdits"),
              "sorted 0,0.5,1\n"
              "add at a key -1 3 5\n"
              "plain add at a key -1 3 10\n"
              "add 1 0,0.25,0.5,1\n"
              "move 2 0,0.5,0.75,1\n"
              "remove 0.5,0.75,1\n"
              "no keys 0 0\n"
              // Once reads back as clamp forever.
              "wraps 8 4\n"
              "loop 2\n"
              "get -1 IndexOutOfRangeException: GetKey\n"
              "get 2 IndexOutOfRangeException: GetKey\n"
              "move -1 IndexOutOfRangeException: MoveKey\n"
              "remove 2 IndexOutOfRangeException: RemoveKey\n"
              "smooth 2 IndexOutOfRangeException: SmoothTangents\n"
              // A negative index is refused before the curve is looked at.
              "gone get -1 IndexOutOfRangeException: GetKey\n"
              "gone get 0 NullReferenceException: GetRef\n"
              "gone evaluate NullReferenceException: GetRef\n"
              "gone length NullReferenceException: GetRef");
}

// Two keys at one time make a segment of zero length, where dividing by the duration would give
// NaN. A NaN would show in the printed values and fail the text comparison.
TEST_F(AnimationScripts, KeysSharingATimeEvaluateWithoutNaNAndLinearOverOneTimeIsFlat)
{
    EXPECT_EQ(CallText("Probes", "SharedTimes"), "shared 0 0 1 2 3 4 4\n"
                                                 "linear one time 0 0 2 4");
}

// The clip calls run in one probe, and the log is checked afterwards for what the returned text
// cannot show. A refused curve edit reports through the log and not as an exception.
TEST_F(AnimationScripts, ClipsMadeByScripts)
{
    EXPECT_EQ(CallText("Probes", "ClipCalls"), "length 2\n"
                                               "one component kept 2\n"
                                               "removed 1.5\n"
                                               "settings 24 4 3 2\n"
                                               "null type NullReferenceException: \n"
                                               "null event NullReferenceException: \n"
                                               // A clip without curves or events spans 0 to 1.
                                               "cleared 1");
    EXPECT_EQ(m_Log.Count("Can't remove individual position animation curve localPosition.x"), 1) << m_Log.Printed();
    // This call returns nothing that is checked; its only visible result is the log message
    // counted on the next line.
    Call("Probes", "CurveOnUnlistedScript");
    EXPECT_EQ(m_Log.Count("The script class couldn't be found"), 1) << m_Log.Printed();
}

// The clip is made by the probe, and the hierarchy it acts on is made here. The child must be
// parented to the sampled object before the call, because only the parent's wrapper is handed
// over.
TEST_F(AnimationScripts, AClipSampledOnAGameObjectMovesItsChild)
{
    GameObject* object = MakeObject("Sampled", nullptr, {});
    MakeObject("Child", object, {});
    EXPECT_EQ(CallText("Probes", "SampleOnObject", {Wrapper(object)}), "0.5 0.25 NullReferenceException: ")
        << m_Log.Printed();
}

// This event is built and read by a script without being delivered, which is why the text ends in
// "no state". A delivered event names its state, as "state Bob" does in the test after this one.
TEST_F(AnimationScripts, EventsMadeByScriptsKeepTheirFields)
{
    GameObject* target = MakeObject("Target", nullptr, {});
    EXPECT_EQ(CallText("Probes", "ScriptEvent", {Wrapper(target)}), "OnEvent 0.25 second 1.5 7 Target 1 no state");
}

// The clock is set to 10 before the clip is played, so playback does not begin at zero time. The
// step from 10.0 to 10.6 covers clip times 0 to 0.6, and the event at 0.25 falls inside that
// single step.
TEST_F(AnimationScripts, EventsReachFunctionsOfEachParameterTypeReadOnlyAndGoOutOfScope)
{
    Animation& animation = MakeAnimated({"EventReceiver"});
    SetClock(10.0);
    Call("Probes", "PlayEventClip", {Wrapper(&animation)});
    StepTo(animation, {10.0, 10.6});
    // By now the callbacks have returned, so the event object which the script kept no longer has
    // a live event behind it. The result is stored here and compared after the log of the
    // callbacks.
    const std::string kept = CallText("Probes", "KeptEvent");
    EXPECT_EQ(CallText("Probes", "TakeEventLog"),
              "event OnEvent 0.25 quarter 0.5 3 Animated state Bob\n"
              "change VeltoException: AnimationEvents sent by an Animation Event callback may not modify the "
              "AnimationEvent data\n"
              "float 2.5\n"
              "int 11\n"
              "string text\n"
              "object Animated\n"
              "nothing");
    // Reading and writing fail differently once the event is out of scope. The write still gets
    // the read-only message, the same one as during the callback, and not the out of scope
    // message.
    EXPECT_EQ(kept, "read NullReferenceException: Animation Event is out of scope\n"
                    "write VeltoException: AnimationEvents sent by an Animation Event callback may not modify the "
                    "AnimationEvent data");
    // A function whose parameter no event can fill is refused by name.
    EXPECT_EQ(m_Log.Count("Failed to call AnimationEvent OnVector of class EventReceiver"), 1) << m_Log.Printed();
}

TEST_F(AnimationScripts, TheComponentAndItsStates)
{
    Animation& animation = MakeAnimated({});
    // The component starts without scripts or clips. This call gives it the two states on which
    // the expected text depends, in the order Walk, Jump.
    Call("Probes", "AddWalkAndJump", {Wrapper(&animation)});
    EXPECT_EQ(CallText("Probes", "AnimationCalls", {Wrapper(&animation)}),
              "states Walk,Jump clips 2 default Walk\n"
              "past the end VeltoException: Animation State out of bounds!\n"
              "before the start VeltoException: Animation State out of bounds!\n"
              "same object True\n"
              // Play answers true for a state it could not find.
              "missing True play True\n"
              "speed 0.5 normalized 0.25\n"
              "normalized 2 time 0.5 length 2\n"
              "fields 2 1 8 0.75 True Hop Jump True\n"
              "null mix NullReferenceException: \n"
              // Culling type 2 reads back as 1.
              "settings 4 False True 1 True\n"
              "culling 0 bounds 0\n"
              "no default True");
    // Since Play answers true even for an unknown name, the log message is the only sign that Run,
    // which is neither Walk nor Jump, was not played.
    EXPECT_EQ(m_Log.Count("The animation state Run could not be played"), 1) << m_Log.Printed();
}

// The script keeps a handle to a state that the component itself deletes. Using the handle later
// must raise an exception and must not reach the deleted state. The clock starts at 0 so that the
// step times below can be read as playing time.
TEST_F(AnimationScripts, AQueuedStateKeptByAScriptIsEmptyAfterItsStateWent)
{
    Animation& animation = MakeAnimated({});
    Call("Probes", "AddWalkAndJump", {Wrapper(&animation)});
    SetClock(0.0);
    EXPECT_EQ(CallText("Probes", "QueueJump", {Wrapper(&animation)}), "Jump - Queued Clone True True");
    // Jump lasts two seconds; the clone is deleted when it stops.
    StepTo(animation, {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0});
    // The two exceptions carry "GetRef", the same message that a curve whose native part is gone
    // gives in the curve test.
    EXPECT_EQ(CallText("Probes", "QueuedAfterwards"), "True NullReferenceException: GetRef\n"
                                                      "NullReferenceException: GetRef");
}

TEST_F(AnimationScripts, AScriptFieldIsWrittenThroughCollections)
{
    Animation& animation = MakeAnimated({"Animated"});
    // Mono takes value-type arguments as a pointer to the value and reference types as the object
    // itself. Hence the address of the int is passed beside the wrapper, and the int must live
    // until the call returns.
    int frames = 60;
    EXPECT_EQ(CallText("Probes", "ScriptFieldUnderCollections", {Wrapper(&animation), &frames}), "ok");
    // The log as a whole must be empty, so even an unrelated warning fails the test.
    EXPECT_EQ(m_Log.Entries().size(), 0u) << m_Log.Printed();
}

// Whole tables are not compared. The text holds their counts and a few entries, so a shifted or
// shortened table shows at its ends.
TEST_F(AnimationScripts, HumanTraitTablesAsScriptsSeeThem)
{
    EXPECT_EQ(CallText("AvatarProbes", "Traits"),
              "counts 92 54 15 54 92 new array True\n"
              "names Left Thumb Proximal|Right Little Distal|Left Thumb 1 Stretched|Right Little 3 Stretched\n"
              "tables 58 27 -1 False True\n"
              "limits -90 50 0 0");
    EXPECT_EQ(CallText("AvatarProbes", "Missing"), "collider NullReferenceException: \n"
                                                   "valid NullReferenceException: ");
}

// The same questions are put to the avatar through the script API and directly in C++, and the
// answers are compared number by number. A mismatch therefore points at the binding, such as
// swapped components or arguments, and not at the avatar's arithmetic.
TEST_F(AnimationScripts, AvatarCallsGiveTheEnginesAnswers)
{
    sarvel_rig::Image image;
    ASSERT_TRUE(image.Load(std::string(VELTO_SARVEL_IMAGES) + "/skeleton-humanoid.avatar"));
    std::string error;
    // The constant is obtained from the image's bytes. The image is declared first and outlives
    // the avatar, which is destroyed at the end of the test body.
    const sarvel::AvatarConstant* constant = sarvel::ValidateAvatar(image.data, image.size, error);
    ASSERT_NE(constant, nullptr) << error;
    Avatar* avatar = ProduceObject<Avatar>();
    avatar->SetAsset(constant, {});
    for (int bone : {1, 7, 13, 17, 9, 60})
    {
        // The probe runs before the direct calls because it changes a limit on the avatar. Values
        // read earlier would describe the old limits and could differ from the text.
        const std::string text = CallText("AvatarProbes", "Bone", {Wrapper(avatar), &bone});
        // The engine's answers after the same limit change.
        const Quaternionf pre = avatar->GetPreRotation(bone), post = avatar->GetPostRotation(bone);
        const Vector3f sign = avatar->GetLimitSign(bone);
        const Quaternionf roll = avatar->GetZYRoll(bone, Vector3f(0.25f, -0.5f, 0.75f));
        // Both inputs are unit quaternions. The first is (0, sin 0.2, 0, cos 0.2), a turn of 0.4
        // radians about y. The second has w = sqrt(1 - 0.01 - 0.04 - 0.09) = 0.9273618.
        const Quaternionf postQ = avatar->GetZYPostQ(bone, Quaternionf(0, 0.1986693f, 0, 0.9800666f),
                                                     Quaternionf(0.1f, 0.2f, 0.3f, 0.9273618f));
        // The order must match the order in which the probe prints. There are 1 + 4 + 4 + 3 + 4 +
        // 4 = 20 numbers: length, two rotations, sign, roll and the last rotation.
        const std::vector<float> expected = {avatar->GetAxisLength(bone), pre.x, pre.y, pre.z, pre.w,
                                             post.x, post.y, post.z, post.w, sign.x, sign.y, sign.z,
                                             roll.x, roll.y, roll.z, roll.w, postQ.x, postQ.y, postQ.z, postQ.w};
        std::vector<std::string> words;
        std::string word;
        // The added space ends the last word, which would otherwise never be pushed. Spaces and
        // commas both split, so "1,2 3" gives three words, while a comma followed by a space would
        // add an empty one and break the count below.
        for (char c : text + " ")
        {
            if (c == ' ' || c == ',')
            {
                words.push_back(word);
                word.clear();
            }
            else
                word += c;
        }
        // Two flags lead and the collider flag comes last, so 3 + 20 = 23 words are required. The
        // assertion stops the test before the loop could index past the end of a shorter list.
        ASSERT_EQ(words.size(), 3 + expected.size()) << text;
        EXPECT_EQ(words[0], "True");
        EXPECT_EQ(words[1], "True");
        // The numbers begin at word 2, after the two flags. They are compared with a tolerance
        // because they have been through text.
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(std::stof(words[2 + i]), expected[i], 1e-5f) << bone << " " << i << " " << text;
        EXPECT_EQ(words.back(), avatar->HasCollider(bone) ? "True" : "False") << text;
    }
    DestroyObjectAndFree(avatar);
}

// The skeleton has 16 parts below the root: hips, spine, chest and head, and three parts for each
// of the four limbs. That is the 16 in the first result, and leaving out LeftFoot gives the 15 in
// the second.
TEST_F(AnimationScripts, AvatarsBuiltByScripts)
{
    GameObject* root = MakeObject("Character", nullptr, {});
    // Positions are local to the parent, so offsets add up along a chain. A foot ends at height 1
    // - 0.05 - 0.45 - 0.45 = 0.05.
    const auto add = [](const char* name, GameObject* parent, Vector3f position) {
        GameObject* part = MakeObject(name, parent, {});
        part->GetTransformPtr()->SetLocalPosition(position);
        return part;
    };
    GameObject* hips = add("Hips", root, Vector3f(0, 1, 0));
    for (float side : {-1.0f, 1.0f})
    {
        const std::string s = side < 0 ? "Left" : "Right";
        GameObject* upper = add((s + "UpperLeg").c_str(), hips, Vector3f(0.1f * side, -0.05f, 0));
        GameObject* lower = add((s + "LowerLeg").c_str(), upper, Vector3f(0, -0.45f, 0));
        add((s + "Foot").c_str(), lower, Vector3f(0, -0.45f, 0));
    }
    GameObject* spine = add("Spine", hips, Vector3f(0, 0.1f, 0));
    GameObject* chest = add("Chest", spine, Vector3f(0, 0.2f, 0));
    add("Head", chest, Vector3f(0, 0.3f, 0));
    // The arms reach straight out sideways, with left on negative x. The shoulders are at height 1
    // + 0.1 + 0.2 + 0.15 = 1.45, and a hand is at x = 0.15 + 0.3 + 0.25 = 0.7 on its side.
    for (float side : {-1.0f, 1.0f})
    {
        const std::string s = side < 0 ? "Left" : "Right";
        GameObject* upper = add((s + "UpperArm").c_str(), chest, Vector3f(0.15f * side, 0.15f, 0));
        GameObject* lower = add((s + "LowerArm").c_str(), upper, Vector3f(0.3f * side, 0, 0));
        add((s + "Hand").c_str(), lower, Vector3f(0.25f * side, 0, 0));
    }
    MonoString* none = Text("");
    std::string text = CallText("AvatarProbes", "BuildHuman", {Wrapper(root), none});
    // "True True 16 0." is exactly 15 characters long. The comparison stops after the decimal
    // point, so the fraction may vary as long as the number is below 1.
    EXPECT_EQ(text.substr(0, 15), "True True 16 0.") << text << m_Log.Printed();
    // The prefix alone is counted, so any message that starts this way fails. It has to be checked
    // before the next build, which is meant to log one.
    EXPECT_EQ(m_Log.Count("AvatarBuilder '"), 0) << m_Log.Printed();
    EXPECT_EQ(CallText("AvatarProbes", "BuildHuman", {Wrapper(root), Text("LeftFoot")}), "False False 15 -");
    EXPECT_EQ(m_Log.Count("AvatarBuilder 'Character': Required human bone 'LeftFoot' not found"), 1) << m_Log.Printed();
    // A generic build over the same hierarchy names the root motion transform instead of human
    // bones. Hips exists and succeeds; Tail does not, so the build fails and the name is reported.
    EXPECT_EQ(CallText("AvatarProbes", "BuildGeneric", {Wrapper(root), Text("Hips")}), "True False");
    EXPECT_EQ(CallText("AvatarProbes", "BuildGeneric", {Wrapper(root), Text("Tail")}), "False False");
    EXPECT_EQ(m_Log.Count("AvatarBuilder 'Character': Cannot find root motion transform 'Tail'"), 1) << m_Log.Printed();
}

// The controller lists clips A and B, and the script overrides A with X. In the expected text
// "A>X" is the overridden pair and "B>-" is the clip left without an override.
TEST_F(AnimationScripts, OverrideControllersMadeByScripts)
{
    sarvel_rig::Image image;
    ASSERT_TRUE(image.Load(std::string(VELTO_SARVEL_IMAGES) + "/controller.controller"));
    std::string error;
    const sarvel::ControllerConstant* constant = sarvel::ValidateController(image.data, image.size, error);
    ASSERT_NE(constant, nullptr) << error;
    AnimationClip* a = ProduceObject<AnimationClip>();
    AnimationClip* b = ProduceObject<AnimationClip>();
    AnimationClip* x = ProduceObject<AnimationClip>();
    a->SetName("A");
    b->SetName("B");
    x->SetName("X");
    AnimatorController* base = ProduceObject<AnimatorController>();
    base->SetAsset(constant, {}, {PPtr<AnimationClip>(a), PPtr<AnimationClip>(b)});
    EXPECT_EQ(CallText("AvatarProbes", "Overrides", {Wrapper(base), Wrapper(a), Wrapper(x)}),
              "0 True 2 A>X B>- X True True X")
        << m_Log.Printed();
    // The list type is spelled out because the elements are pointers to different classes, from
    // which no common type would be deduced. The controller goes first, before the clips it was
    // given.
    for (Object* object : std::initializer_list<Object*>{base, a, b, x})
        DestroyObjectAndFree(object);
}

// The script's hash is a signed int, so the upper half of the CRC-32 range prints as negative. For
// "Speed" the CRC is 3471299058, and less 4294967296 that is -823668238.
TEST_F(AnimationScripts, AnimatorSettingsAndHashesAsScriptsSeeThem)
{
    GameObject* object = MakeObject("Animated", nullptr, {"Animator"});
    Animator* animator = object->QueryComponent<Animator>();
    ASSERT_NE(animator, nullptr);
    AnimatorController* controller = ProduceObject<AnimatorController>();
    Avatar* avatar = ProduceObject<Avatar>();
    // zlib.crc32 of "Speed" and "Base Layer.Idle", as signed ints.
    EXPECT_EQ(CallText("AvatarProbes", "AnimatorCalls", {Wrapper(animator), Wrapper(controller), Wrapper(avatar)}),
              "False True True Normal AlwaysAnimate 1 True | True True True AnimatePhysics True True"
              " | 0.5 BasedOnRenderers False False False False | False True | -823668238 1432961145 0")
        << m_Log.Printed();
    // The mode is read from the native object too, so a setter and getter that merely agreed with
    // each other in the script would not be enough.
    EXPECT_EQ(animator->GetUpdateMode(), Animator::kAnimatePhysics);
    EXPECT_EQ(animator->m_FixedManagerIndex, -1);
    DestroyObjectAndFree(controller);
    DestroyObjectAndFree(avatar);
}

TEST_F(AnimationScripts, AScriptDrivesAnAnimatorsParametersAndStates)
{
    using namespace animatortest;
    using sarvelsources::CurveKind;
    GameObject* object = MakeObject("Animated", nullptr, {"Animator"});
    GameObject* arm = MakeObject("Arm", object, {});
    Animator* animator = object->QueryComponent<Animator>();
    AnimationClip* clip = ProduceObject<AnimationClip>();
    clip->SetName("Move");
    // The three curves move the arm's position: x runs in a line from 0 to 2 while y and z stay at
    // 0. At half the clip's length x is therefore 1, the value checked at the end. The binding's
    // path must equal the name of the arm object.
    const ClipSource source{{TransformCurveBinding("Arm", 1)},
                            {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                             Line(CurveKind::kStreamed, 0.0f, 0.0f)}};
    FillClip(*clip, source);
    AnimatorController* controller = ProduceObject<AnimatorController>();
    FillController(*controller, kTwoStateController, *clip);
    animator->SetController(controller);
    EXPECT_EQ(CallText("AnimatorProbes", "Drive", {Wrapper(animator)}),
              "1 3 True True | Idle@0.25 loop False | True Run@0 True 1 Move | Run@0.4 False 0"
              " | Idle@0 loop False | Run@0.5 | 0 False 0 0")
        << m_Log.Printed();
    EXPECT_EQ(m_Log.Count("Parameter type 'Mode' does not match."), 1) << m_Log.Printed();
    // A parameter that does not exist is reported by its hash and not by its name. The message
    // prints a signed number, so the CRC is cast to int to build the same text.
    EXPECT_EQ(m_Log.Count(FormatString("Parameter 'Hash %d' does not exist.",
                                       static_cast<int>(ComputeCRC32("Nowhere")))),
              1)
        << m_Log.Printed();
    // Run at half its length: the arm stands where the clip puts it then.
    EXPECT_NEAR(arm->GetTransformPtr()->GetLocalPosition().x, 1.0f, 1e-4f);
    DestroyObjectAndFree(controller);
    DestroyObjectAndFree(clip);
}

// An event of the clip an animator plays reaches the script on the frame
// whose step crosses its time: with 1/60 s steps, the frame ceil(60 t), and
// again one clip length later as the looping clip comes round.
TEST_F(AnimationScripts, AnAnimatorsClipEventFiresOnTheFrameItsTimeFallsIn)
{
    using namespace animatortest;
    using sarvelsources::CurveKind;
    GameObject* object = MakeObject("Animated", nullptr, {"Animator"});
    // The receiver script sits on the animator's own object, and the animated arm is a child
    // without scripts.
    AddScript(*object, "EventReceiver");
    MakeObject("Arm", object, {});
    Animator* animator = object->QueryComponent<Animator>();
    AnimationClip* clip = ProduceObject<AnimationClip>();
    clip->SetName("Move");
    FillClip(*clip, ClipSource{{TransformCurveBinding("Arm", 1)},
                               {Line(CurveKind::kStreamed, 0.0f, 2.0f), Line(CurveKind::kStreamed, 0.0f, 0.0f),
                                Line(CurveKind::kStreamed, 0.0f, 0.0f)}},
             true);
    // In steps of 1/60 s these times are 18.6 and 44.7 frames. Neither is close to a whole frame,
    // so rounding in the accumulated time cannot move an event to a neighbouring frame.
    const float eventTimes[] = {0.31f, 0.745f};
    for (float time : eventTimes)
    {
        AnimationEvent event;
        event.time = time;
        event.functionName = "OnFloat";
        // The parameter repeats the event's time, so the logged number tells which of the two
        // events was delivered.
        event.floatParameter = time;
        clip->AddEvent(event);
    }
    AnimatorController* controller = ProduceObject<AnimatorController>();
    FillController(*controller, kOneStateController, *clip);
    animator->SetController(controller);

    std::string fired;
    const double dt = 1.0 / 60.0;
    // Frames count from 1 because the time after frame n is n/60. The 120 frames make two seconds,
    // which is two rounds of the one-second clip.
    for (int frame = 1; frame <= 120; ++frame)
    {
        animator->Update(static_cast<float>(dt));
        // The log is taken after each step, so its text belongs to the frame just run. An event
        // left over from an earlier frame, or delivered twice, would make the collected string
        // differ.
        const std::string log = CallText("Probes", "TakeEventLog");
        if (!log.empty())
            fired += std::to_string(frame) + ":" + log + " ";
    }
    // Worked out, the string names frames 19 and 45 in the first round, then 79 and 105 in the
    // second, from 1.31 * 60 = 78.6 and 1.745 * 60 = 104.7.
    std::string expected;
    for (int loop = 0; loop < 2; ++loop)
        for (float time : eventTimes)
            expected += std::to_string(static_cast<int>(std::ceil((loop + time) / dt))) + ":float " +
                        FormatString("%g", time) + " ";
    EXPECT_EQ(fired, expected) << m_Log.Printed();
    DestroyObjectAndFree(controller);
    DestroyObjectAndFree(clip);
}

TEST_F(AnimationScripts, GoalAndRecordCallsOutOfRangeAreReportedAndAnswerZero)
{
    GameObject* object = MakeObject("Bare", nullptr, {"Animator"});
    Animator* animator = object->QueryComponent<Animator>();
    EXPECT_EQ(CallText("AnimatorProbes", "GoalsOutOfRange", {Wrapper(animator)}), "0 1 0 0") << m_Log.Printed();
    // The returned zeros alone would not show that the calls were refused, so the messages are
    // counted too.
    EXPECT_EQ(m_Log.Count("Invalid Goal Index"), 10) << m_Log.Printed();
}

// The avatar must be built while the full hierarchy still stands. In the expected text Hand is
// first found directly under the root, and after deoptimising it is under Arm again.
TEST_F(AnimationScripts, AScriptOptimisesAndDeoptimisesAHierarchy)
{
    GameObject* object = MakeObject("Character", nullptr, {"Animator"});
    GameObject* arm = MakeObject("Arm", object, {});
    arm->GetTransformPtr()->SetLocalPosition(Vector3f(1, 0, 0));
    MakeObject("Hand", arm, {});
    Avatar* avatar = ProduceObject<Avatar>();
    HumanDescription description;
    // BuildAvatar returns its error as text, and an empty text means success. The assertion ends
    // the test here, since the steps below need a built avatar.
    ASSERT_EQ(AvatarBuilder::BuildAvatar(*avatar, *object, description, AvatarBuilder::kGeneric, 0), "");
    object->QueryComponent<Animator>()->SetAvatar(avatar);
    EXPECT_EQ(CallText("AnimatorProbes", "Optimise", {Wrapper(object)}), "Hand | Arm/Hand 1 | NullReferenceException: ")
        << m_Log.Printed();
    // The animator lets go of the avatar before it is freed, so the component is not left pointing
    // at a destroyed object.
    object->QueryComponent<Animator>()->SetAvatar(nullptr);
    DestroyObjectAndFree(avatar);
}
