// Script messages by method name: every script of the game object that has
// the method, enabled or not; none for an inactive game object; broadcasts
// down and messages up the hierarchy in order; receivers that destroy what
// the walk is on; the receiver-required option.
#include "Runtime/Mono/tests/ObjectsTestClasses.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"

using ScriptMessages = ScriptObjectsTest;

namespace
{
// The options travel to the script call as the address of an int, so the tests copy these
// constants into a local variable first. With 0, a message that finds no method logs "has no
// receiver!"; with 1 it ends quietly.
constexpr int kRequireReceiver = 0;
constexpr int kDontRequireReceiver = 1;
} // namespace

TEST_F(ScriptMessages, EveryScriptWithTheMethodIsCalledEnabledOrNot)
{
    // The Transform sits at index 0, so the scripts start at index 1 in the order listed: Receiver
    // 1, Silent 2, SecondReceiver 3. Index 3 below is therefore SecondReceiver, which is disabled
    // and must still answer.
    GameObject* target = MakeObject("Target", nullptr, {"Receiver", "Silent", "SecondReceiver"});
    static_cast<Behaviour*>(target->GetComponentPtrAtIndex(3))->SetEnabled(false);
    int options = kDontRequireReceiver;
    EXPECT_EQ(CallText("MessageProbes", "Send", {Wrapper(target), Text("Ping"), &options}),
              "Target.Receiver Target.SecondReceiver");
    int value = 7;
    // A parameter of reference type takes the managed object itself, not an address as the int
    // options do, so the 7 has to be boxed first.
    MonoObject* seven = mono_value_box(mono_domain_get(), mono_get_int32_class(), &value);
    // This message goes out through the Transform instead of the game object. It still reaches the
    // scripts beside that component, so the sender only decides which game object is meant.
    EXPECT_EQ(CallText("MessageProbes", "SendValue", {Wrapper(target->GetComponentPtrAtIndex(0)), Text("Count"), seven}),
              "Target.Receiver=7 Target.SecondReceiver=7");
    // Silent lacks both methods, yet nothing is logged: one script that answers is enough for the
    // message to count as received.
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptMessages, EachScriptClassGetsItsOwnMethodOfTheNameWhateverCameBefore)
{
    // Classes alternate on one object and between the objects of a walk: a
    // method found for one class must never be called on another's script.
    GameObject* root = MakeObject("Root", nullptr, {"Receiver", "Receiver", "OtherPinger", "Silent", "Receiver"});
    // Two scripts of one class in a row must both answer, so "A:other" appears twice in the
    // broadcast.
    MakeObject("A", root, {"OtherPinger", "OtherPinger"});
    MakeObject("B", root, {"Silent", "Receiver", "OtherPinger"});
    int options = kDontRequireReceiver;
    // Send stays on Root's own scripts. The broadcast below begins with the same four answers and
    // then goes on to A and B in the order they were made.
    EXPECT_EQ(CallText("MessageProbes", "Send", {Wrapper(root), Text("Ping"), &options}),
              "Root.Receiver Root.Receiver Root:other Root.Receiver");
    EXPECT_EQ(CallText("MessageProbes", "Broadcast", {Wrapper(root), Text("Ping")}),
              "Root.Receiver Root.Receiver Root:other Root.Receiver A:other A:other B.Receiver B:other");
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptMessages, APluginMessageReachesTheScriptsThatHaveTheMethodWithItsText)
{
    GameObject* target = MakeObject("Target", nullptr, {"Receiver", "Silent"});
    // The result tells whether any script took the message. The text that arrived is not part of
    // it, so it is fetched from the script side with Trace.Take afterwards.
    EXPECT_TRUE(GetScriptingBridge().SendScriptMessage(*target, "Note", "from the plug-in"));
    EXPECT_EQ(CallText("Trace", "Take"), "Target.Receiver:from the plug-in");
    // No receiver: the plug-in's queue reports it, the walk itself does not.
    EXPECT_FALSE(GetScriptingBridge().SendScriptMessage(*target, "Missing", ""));
    EXPECT_TRUE(m_Log.Entries().empty());
}

TEST_F(ScriptMessages, AnInactiveGameObjectReceivesNothing)
{
    GameObject* target = MakeObject("Target", nullptr, {"Receiver"});
    // The Receiver does have Ping, so the empty answer in both rounds comes from the inactivity
    // alone.
    target->Deactivate(0);
    for (int options : {kDontRequireReceiver, kRequireReceiver})
    {
        // The log gathers entries over the whole test, so it is emptied to make the count below
        // belong to one round.
        m_Log.Clear();
        EXPECT_EQ(CallText("MessageProbes", "Send", {Wrapper(target), Text("Ping"), &options}), "") << options;
        // An inactive object counts as having no receiver: option 1 gives 0 reports and option 0
        // gives 1.
        EXPECT_EQ(m_Log.Count("SendMessage Ping has no receiver!"), options == kRequireReceiver ? 1 : 0) << options;
    }
}

TEST_F(ScriptMessages, AMissingReceiverIsReportedWhenOneIsRequired)
{
    GameObject* target = MakeObject("Target", nullptr, {"Silent"});
    // A single call of the probe produces the reports for all three kinds of message, which is why
    // they are checked together from a table.
    EXPECT_EQ(CallText("MessageProbes", "DefaultsRequireReceivers", {Wrapper(target)}), "");
    const std::pair<const char*, size_t> reports[] = {
        {"SendMessage Missing has no receiver!", 1},
        {"BroadcastMessage Missing has no receiver!", 2},
        {"SendMessageUpwards Missing has no receiver!", 1},
    };
    for (const auto& [text, count] : reports)
    {
        const auto found = m_Log.Matching(text);
        // This has to be an ASSERT, because the next lines read found[0], which does not exist
        // when nothing matched.
        ASSERT_EQ(found.size(), count) << text;
        EXPECT_EQ(found[0].mode, kLogModeError) << text;
        // The report carries the instance ID of the game object the message was sent to, which
        // ties the log entry to that object.
        EXPECT_EQ(found[0].instanceID, target->GetInstanceID()) << text;
    }
    // The table accounts for 1 + 2 + 1 = 4 entries, so this total rules out a report the table
    // does not name.
    EXPECT_EQ(m_Log.Entries().size(), 4u);

    m_Log.Clear();
    AddScript(*target, "Receiver");
    // Same strict option as an unanswered message would need for a report, but now the newly added
    // Receiver has the method.
    int options = kRequireReceiver;
    EXPECT_EQ(CallText("MessageProbes", "Send", {Wrapper(target), Text("Ping"), &options}), "Target.Receiver");
    EXPECT_TRUE(m_Log.Entries().empty()) << "a message that reached a receiver is not reported";
}

TEST_F(ScriptMessages, BroadcastGoesDownDepthFirstAndUpwardsToTheRoot)
{
    GameObject* root = MakeObject("Root", nullptr, {"Receiver"});
    GameObject* a = MakeObject("A", root, {"Receiver"});
    // A1 lies below A, while B and C are made later as siblings of A. A depth-first walk must
    // therefore name A1 before B; a walk level by level would name B first.
    GameObject* a1 = MakeObject("A1", a, {"SecondReceiver"});
    MakeObject("B", root, {"Silent", "SecondReceiver"});
    // C has a Receiver but is inactive, so it must be missing from the broadcast although its
    // parent is active.
    MakeObject("C", root, {"Receiver"})->Deactivate(0);
    EXPECT_EQ(CallText("MessageProbes", "Broadcast", {Wrapper(root), Text("Ping")}),
              "Root.Receiver A.Receiver A1.SecondReceiver B.SecondReceiver");
    // The walk up starts with A1 itself and visits only its ancestors, so B, a child of Root
    // beside A, is not called.
    EXPECT_EQ(CallText("MessageProbes", "Upwards", {Wrapper(a1), Text("Ping")}),
              "A1.SecondReceiver A.Receiver Root.Receiver");
}

TEST_F(ScriptMessages, AReceiverThatDestroysItsGameObjectEndsTheWalkThere)
{
    struct Case
    {
        // The name of the MessageProbes method to call, while the next field names the object it
        // starts from.
        const char* walk;
        const char* from;
        const char* expected;
    };
    // Root(Receiver) > A(SelfDestroyer, Receiver) > A1(Receiver); Root > B(Receiver).
    const Case cases[] = {
        {"Broadcast", "Root", "Root.Receiver A.SelfDestroyer B.Receiver"},
        {"Upwards", "A1", "A1.Receiver A.SelfDestroyer Root.Receiver"},
        {"Upwards", "A", "A.SelfDestroyer Root.Receiver"},
    };
    for (const Case& testCase : cases)
    {
        // The receivers destroy part of the hierarchy, so each case builds its own and removes
        // what is left at the end.
        GameObject* root = MakeObject("Root", nullptr, {"Receiver"});
        GameObject* a = MakeObject("A", root, {"SelfDestroyer", "Receiver"});
        GameObject* a1 = MakeObject("A1", a, {"Receiver"});
        GameObject* b = MakeObject("B", root, {"Receiver"});
        // The IDs must be read before the message goes out. Afterwards a and a1 point to destroyed
        // objects and may not be used, while an ID can still be looked up.
        const int aID = a->GetInstanceID();
        const int a1ID = a1->GetInstanceID();
        GameObject* from = std::string(testCase.from) == "Root" ? root : std::string(testCase.from) == "A" ? a : a1;
        // In the broadcast, SelfDestroyer ends the visit to A: the Receiver after it and the child
        // A1 stay silent, and the walk goes on with B. Upwards, A's second script is skipped as
        // well, but Root still hears the message although the object that led to it is gone.
        EXPECT_EQ(CallText("MessageProbes", testCase.walk, {Wrapper(from), Text("Ping")}), testCase.expected)
            << testCase.walk << " from " << testCase.from;
        EXPECT_EQ(Object::FindObjectByInstanceID(aID), nullptr);
        EXPECT_EQ(Object::FindObjectByInstanceID(a1ID), nullptr) << "the children go with it";
        // A must also be unlinked from its parent: of Root's two children only B remains, and it
        // moves to index 0.
        EXPECT_EQ(root->GetTransformPtr()->GetChildCount(), 1);
        EXPECT_EQ(root->GetTransformPtr()->GetChild(0)->GetGameObjectPtr(), b);
        ::DestroyObjectImmediately(root, true);
    }
}

TEST_F(ScriptMessages, AReceiverThatRemovesItselfDoesNotMakeTheNextOneMissTheMessage)
{
    // A walk by plain index would go wrong here. Once the script at index 1 removes itself,
    // Receiver slides from 2 to 1, and stepping on to 2 would pass it over.
    GameObject* target = MakeObject("Target", nullptr, {"SelfRemover", "Receiver", "SelfRemover", "SecondReceiver"});
    int options = kDontRequireReceiver;
    EXPECT_EQ(CallText("MessageProbes", "Send", {Wrapper(target), Text("Ping"), &options}),
              "Target.SelfRemover Target.Receiver Target.SelfRemover Target.SecondReceiver");
    // The Transform and four scripts make five components; both SelfRemovers are gone afterwards,
    // which leaves three.
    EXPECT_EQ(target->GetComponentCount(), 3);
}

TEST_F(ScriptMessages, AReceiverThatThrowsIsLoggedAndTheNextOneStillRuns)
{
    GameObject* target = MakeObject("Target", nullptr, {"Thrower", "Receiver"});
    int options = kDontRequireReceiver;
    // Thrower appears in the answer because it records its call before it throws. Its exception
    // does not come back through Send either, since the text of both receivers is returned.
    EXPECT_EQ(CallText("MessageProbes", "Send", {Wrapper(target), Text("Ping"), &options}),
              "Target.Thrower Target.Receiver");
    EXPECT_EQ(m_Log.Count("the receiver failed"), 1);
}

namespace
{
// Selects what Box hands to the script: no argument, the int 7 or the float 2.5.
enum class Argument
{
    kNone,
    kInt,
    kFloat,
};

// One message to send and what must come of it. A case holds two of these, sent one after the
// other to the same game object.
struct Message
{
    const char* method;
    Argument argument;
    int options;
    const char* heard;
    /// Entries the message logs: "has no receiver!" or a refused call.
    size_t logEntries;
};

// Makes a new managed object for each call, since mono_value_box copies the value out of the
// static. For kNone the result is null, which goes to the probe as its argument and stands for a
// message without a value.
MonoObject* Box(Argument argument)
{
    static int seven = 7;
    static float twoAndAHalf = 2.5F;
    switch (argument)
    {
        case Argument::kInt:
            return mono_value_box(mono_domain_get(), mono_get_int32_class(), &seven);
        case Argument::kFloat:
            return mono_value_box(mono_domain_get(), mono_get_single_class(), &twoAndAHalf);
        case Argument::kNone:
            break;
    }
    return nullptr;
}
} // namespace

TEST_F(ScriptMessages, TheReceiversOfAMessageFollowTheScriptsAsTheyAreAtEachMessage)
{
    // What one message found for a class or an object must not decide the
    // next: the same message before and after a change, or another argument.
    struct Case
    {
        const char* what;
        std::initializer_list<const char*> scripts;
        Message before;
        // A plain function pointer, so the lambdas capture nothing and get the object as a
        // parameter. Null means that nothing changes between the messages and only the messages
        // themselves or the receivers make the difference.
        void (*change)(GameObject& target);
        Message after;
    };
    // Two cases need tracing. The float 2.5 reaches Receiver and SecondReceiver as 2 but
    // OtherPinger as 2.5, so the conversion follows the parameter of each class. NextRemover
    // destroys the script after it: the first message loses Receiver and still reaches
    // SecondReceiver, the second loses SecondReceiver and only NextRemover is heard.
    const Case cases[] = {
        {"a receiver added", {"Silent"}, {"Ping", Argument::kNone, kRequireReceiver, "", 1},
         [](GameObject& target) { AddScript(target, "Receiver"); },
         {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver", 0}},
        {"a receiver removed", {"Receiver", "SecondReceiver"},
         {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver Target.SecondReceiver", 0},
         [](GameObject& target) { ::DestroyObjectImmediately(target.GetComponentPtrAtIndex(1), true); },
         {"Ping", Argument::kNone, kRequireReceiver, "Target.SecondReceiver", 0}},
        {"the only receiver removed", {"Receiver"}, {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver", 0},
         [](GameObject& target) { ::DestroyObjectImmediately(target.GetComponentPtrAtIndex(1), true); },
         {"Ping", Argument::kNone, kRequireReceiver, "", 1}},
        {"the only receiver removed, none required", {"Receiver"},
         {"Ping", Argument::kNone, kDontRequireReceiver, "Target.Receiver", 0},
         [](GameObject& target) { ::DestroyObjectImmediately(target.GetComponentPtrAtIndex(1), true); },
         {"Ping", Argument::kNone, kDontRequireReceiver, "", 0}},
        {"a receiver disabled, then enabled", {"Receiver"},
         {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver", 0},
         [](GameObject& target) {
             // The script ends up disabled after going through both states, and it must still hear
             // the second message.
             static_cast<Behaviour*>(target.GetComponentPtrAtIndex(1))->SetEnabled(false);
             static_cast<Behaviour*>(target.GetComponentPtrAtIndex(1))->SetEnabled(true);
             static_cast<Behaviour*>(target.GetComponentPtrAtIndex(1))->SetEnabled(false);
         },
         {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver", 0}},
        {"the game object deactivated", {"Receiver"},
         {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver", 0},
         [](GameObject& target) { target.Deactivate(0); }, {"Ping", Argument::kNone, kRequireReceiver, "", 1}},
        {"a base class's method, then a class of its own after it", {"SecondReceiver"},
         {"Count", Argument::kInt, kRequireReceiver, "Target.SecondReceiver=7", 0},
         [](GameObject& target) { AddScript(target, "OtherPinger"); },
         {"Count", Argument::kInt, kRequireReceiver, "Target.SecondReceiver=7 Target:other=7", 0}},
        {"one name, a parameter type per class, two argument types", {"Receiver", "OtherPinger", "SecondReceiver"},
         {"Count", Argument::kFloat, kRequireReceiver, "Target.Receiver=2 Target:other=2.5 Target.SecondReceiver=2", 0},
         nullptr,
         {"Count", Argument::kInt, kRequireReceiver, "Target.Receiver=7 Target:other=7 Target.SecondReceiver=7", 0}},
        {"with an argument, then without one", {"Receiver"},
         {"Count", Argument::kInt, kRequireReceiver, "Target.Receiver=7", 0}, nullptr,
         {"Count", Argument::kNone, kRequireReceiver, "", 1}},
        {"without an argument, then with one", {"Receiver"},
         {"Ping", Argument::kNone, kRequireReceiver, "Target.Receiver", 0}, nullptr,
         {"Ping", Argument::kInt, kRequireReceiver, "Target.Receiver", 0}},
        {"a receiver destroying the next one", {"NextRemover", "Receiver", "SecondReceiver"},
         {"Ping", Argument::kNone, kRequireReceiver, "Target.NextRemover Target.SecondReceiver", 0}, nullptr,
         {"Ping", Argument::kNone, kRequireReceiver, "Target.NextRemover", 0}},
    };
    for (const Case& testCase : cases)
    {
        // The target lives through both messages, so anything remembered from the first could
        // affect the second. It is destroyed after the case, before another object named Target is
        // made.
        GameObject* target = MakeObject("Target", nullptr, testCase.scripts);
        for (const Message* message : {&testCase.before, &testCase.after})
        {
            // The loop runs over pointers to the two messages, so comparing addresses tells which
            // round it is. The change falls between them, before the log is emptied, and what it
            // logs itself is not counted.
            if (message == &testCase.after && testCase.change != nullptr)
                testCase.change(*target);
            m_Log.Clear();
            int options = message->options;
            const char* when = message == &testCase.before ? " (before)" : " (after)";
            EXPECT_EQ(CallText("MessageProbes", "SendWith",
                               {Wrapper(target), Text(message->method), Box(message->argument), &options}),
                      message->heard)
                << testCase.what << when;
            // The total is compared, not a certain text, so a refused call counts like a missing
            // receiver. Count sent without its argument is such a case: nothing is heard and one
            // entry is logged.
            EXPECT_EQ(m_Log.Entries().size(), message->logEntries) << testCase.what << when;
        }
        ::DestroyObjectImmediately(target, true);
    }
}
