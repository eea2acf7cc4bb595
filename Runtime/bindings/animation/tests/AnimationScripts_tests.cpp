// The animation script API as scripts see it: curve edits and their errors,
// clips and events made by scripts, events delivered to script functions of
// each parameter type and read-only afterwards, the legacy component's calls
// and a queued state's handle after its state went, and a script field
// written through collections.
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/animation/legacy/Animation.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"

#include <string>

// Outside the anonymous namespace: the test classes derive from it.
class AnimationScripts : public ScriptObjectsTest
{
protected:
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
            SetClock(time);
            animation.UpdateAnimation(time);
        }
    }
};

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

TEST_F(AnimationScripts, KeysSharingATimeEvaluateWithoutNaNAndLinearOverOneTimeIsFlat)
{
    EXPECT_EQ(CallText("Probes", "SharedTimes"), "shared 0 0 1 2 3 4 4\n"
                                                 "linear one time 0 0 2 4");
}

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
    Call("Probes", "CurveOnUnlistedScript");
    EXPECT_EQ(m_Log.Count("The script class couldn't be found"), 1) << m_Log.Printed();
}

TEST_F(AnimationScripts, EventsMadeByScriptsKeepTheirFields)
{
    GameObject* target = MakeObject("Target", nullptr, {});
    EXPECT_EQ(CallText("Probes", "ScriptEvent", {Wrapper(target)}), "OnEvent 0.25 second 1.5 7 Target 1 no state");
}

TEST_F(AnimationScripts, EventsReachFunctionsOfEachParameterTypeReadOnlyAndGoOutOfScope)
{
    Animation& animation = MakeAnimated({"EventReceiver"});
    SetClock(10.0);
    Call("Probes", "PlayEventClip", {Wrapper(&animation)});
    StepTo(animation, {10.0, 10.6});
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
    EXPECT_EQ(kept, "read NullReferenceException: Animation Event is out of scope\n"
                    "write VeltoException: AnimationEvents sent by an Animation Event callback may not modify the "
                    "AnimationEvent data");
    // A function whose parameter no event can fill is refused by name.
    EXPECT_EQ(m_Log.Count("Failed to call AnimationEvent OnVector of class EventReceiver"), 1) << m_Log.Printed();
}

TEST_F(AnimationScripts, TheComponentAndItsStates)
{
    Animation& animation = MakeAnimated({});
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
    EXPECT_EQ(m_Log.Count("The animation state Run could not be played"), 1) << m_Log.Printed();
}

TEST_F(AnimationScripts, AQueuedStateKeptByAScriptIsEmptyAfterItsStateWent)
{
    Animation& animation = MakeAnimated({});
    Call("Probes", "AddWalkAndJump", {Wrapper(&animation)});
    SetClock(0.0);
    EXPECT_EQ(CallText("Probes", "QueueJump", {Wrapper(&animation)}), "Jump - Queued Clone True True");
    // Jump lasts two seconds; the clone is deleted when it stops.
    StepTo(animation, {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0});
    EXPECT_EQ(CallText("Probes", "QueuedAfterwards"), "True NullReferenceException: GetRef\n"
                                                      "NullReferenceException: GetRef");
}

TEST_F(AnimationScripts, AScriptFieldIsWrittenThroughCollections)
{
    Animation& animation = MakeAnimated({"Animated"});
    int frames = 60;
    EXPECT_EQ(CallText("Probes", "ScriptFieldUnderCollections", {Wrapper(&animation), &frames}), "ok");
    EXPECT_EQ(m_Log.Entries().size(), 0u) << m_Log.Printed();
}
