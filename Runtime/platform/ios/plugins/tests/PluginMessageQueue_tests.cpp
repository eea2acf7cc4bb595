/*
 * Runs messages through the process-wide queue against real game objects, with a recording bridge
 * in place of scripts and a hook in place of the console. A test sends, calls Deliver on the main
 * thread, then compares the recorded calls and printed lines. The queue and the captured lines
 * outlive each test, so the fixture drains the one and clears the other before a test starts. The
 * later tests send from inside a call and from other threads, to pin down which pass a message
 * lands in and that order holds per sender.
 */
#include "Runtime/core/threads/Thread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace
{
struct ScriptCall
{
    std::string object;
    std::string method;
    std::string argument;

    // Compares all three fields, which lets EXPECT_EQ check whole vectors of calls at once.
    bool operator==(const ScriptCall&) const = default;
};

// gtest picks this operator up and prints a failed comparison as, for instance,
// Receiver.OnAnswer("x").
std::ostream& operator<<(std::ostream& out, const ScriptCall& call)
{
    return out << call.object << "." << call.method << "(\"" << call.argument << "\")";
}

/// Scripts that have the methods in m_Receivers; records every call.
class RecordingBridge : public ScriptingBridgeInterface
{
public:
    bool SendScriptMessage(GameObject& gameObject, const std::string& methodName,
                           const std::string& argument) override
    {
        if (m_Receivers.count(methodName) == 0)
            return false;
        m_Calls.push_back({gameObject.GetName(), methodName, argument});
        if (m_OnCall)
            m_OnCall(m_Calls.back());
        return true;
    }

    std::set<std::string> m_Receivers{"OnAnswer"};
    std::vector<ScriptCall> m_Calls;
    std::function<void(const ScriptCall&)> m_OnCall;
};

std::vector<std::string>& PrintedLines()
{
    // Static because the print hook is a plain function without access to the fixture;
    // CapturePrint and the tests share these lines.
    static std::vector<std::string> lines;
    return lines;
}

int CapturePrint(int, const char* format, va_list args)
{
    char buffer[512];
    // vsnprintf cuts a line at 511 characters and still ends it with a null, so longer text is
    // captured shortened.
    std::vsnprintf(buffer, sizeof(buffer), format, args);
    PrintedLines().push_back(buffer);
    return 0;
}

/// A scene of active game objects, the recording bridge and the console
/// captured; the queue starts and ends empty.
class PluginMessageTest : public ::testing::Test
{
protected:
    PluginMessageTest()
    {
        SetPrintHook(CapturePrint);
        // Leftovers of an earlier test are delivered before this test's bridge is set, so they
        // cannot show up in m_Calls; whatever that prints is cleared next.
        GetPluginMessageQueue().DeliverAll();
        PrintedLines().clear();
        SetScriptingBridge(&m_Bridge);
        MakeGameObject("Receiver");
    }
    ~PluginMessageTest() override
    {
        // The hook may refer to locals of a test body that has already ended, and may send again,
        // so it must go before the last drain.
        m_Bridge.m_OnCall = nullptr;
        GetPluginMessageQueue().DeliverAll();
        SetScriptingBridge(nullptr);
        SetPrintHook(nullptr);
        // Newest first, so children and transforms go before the parents and game objects made
        // earlier.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroyObjectAndFree(*it);
    }

    /// An active game object with a Transform under parent.
    Transform& MakeGameObject(const char* name, Transform* parent = nullptr)
    {
        GameObject* gameObject = ProduceObject<GameObject>();
        m_Objects.push_back(gameObject);
        gameObject->Reset();
        gameObject->SetName(name);
        Transform* transform = ProduceObject<Transform>();
        m_Objects.push_back(transform);
        transform->Reset();
        gameObject->AddComponentInternal(*transform);
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        gameObject->Activate();
        return *transform;
    }

    static void Deliver() { GetPluginMessageQueue().DeliverAll(); }

    RecordingBridge m_Bridge;
    std::vector<Object*> m_Objects;
};

TEST_F(PluginMessageTest, MessagesArriveInTheOrderSentAndAreDeliveredOnce)
{
    VeltoSendMessage("Receiver", "OnAnswer", "first");
    VeltoSendMessage("Receiver", "OnAnswer", "second");
    VeltoSendMessage("Receiver", "OnAnswer", "");
    VeltoSendMessage("Receiver", "OnAnswer", nullptr);
    EXPECT_TRUE(m_Bridge.m_Calls.empty()) << "sending calls no script";
    EXPECT_EQ(GetPluginMessageQueue().GetQueuedCount(), 4u);

    Deliver();
    const std::vector<ScriptCall> expected = {{"Receiver", "OnAnswer", "first"},
                                              {"Receiver", "OnAnswer", "second"},
                                              {"Receiver", "OnAnswer", ""},
                                              {"Receiver", "OnAnswer", ""}};
    EXPECT_EQ(m_Bridge.m_Calls, expected);
    EXPECT_TRUE(PrintedLines().empty());

    Deliver();
    EXPECT_EQ(m_Bridge.m_Calls.size(), expected.size());
}

TEST_F(PluginMessageTest, TargetIsFoundByNameOrPathAmongActiveGameObjects)
{
    Transform& parent = MakeGameObject("Parent");
    MakeGameObject("Nested", &parent);
    MakeGameObject("Sleeping").GetGameObject().Deactivate();

    // A leading slash admits roots only, so /Nested fails while Nested and /Parent/Nested succeed;
    // an inactive object counts as not found.
    const struct
    {
        const char* path;
        const char* found; // the game object called, or null for "not found"
    } cases[] = {
        {"Parent", "Parent"},     {"/Parent", "Parent"},        {"Nested", "Nested"},
        {"Parent/Nested", "Nested"}, {"/Parent/Nested", "Nested"}, {"/Nested", nullptr},
        {"Sleeping", nullptr},    {"Missing", nullptr},         {"", nullptr},
        {"Parent/Missing", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        m_Bridge.m_Calls.clear();
        PrintedLines().clear();
        VeltoSendMessage(c.path, "OnAnswer", "x");
        Deliver();
        if (c.found != nullptr)
        {
            EXPECT_EQ(m_Bridge.m_Calls, (std::vector<ScriptCall>{{c.found, "OnAnswer", "x"}}));
            EXPECT_TRUE(PrintedLines().empty());
        }
        else
        {
            EXPECT_TRUE(m_Bridge.m_Calls.empty());
            EXPECT_EQ(PrintedLines(),
                      std::vector<std::string>{std::string("SendMessage: object ") + c.path + " not found!\n"});
        }
    }

    PrintedLines().clear();
    VeltoSendMessage(nullptr, "OnAnswer", "x");
    Deliver();
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{"SendMessage: object  not found!\n"});
}

TEST_F(PluginMessageTest, MessageWithoutReceiverIsReportedAndDropped)
{
    VeltoSendMessage("Receiver", "NoSuchMethod", "x");
    // Sent after the failing message to show that one bad entry does not stop the rest of the
    // pass.
    VeltoSendMessage("Receiver", "OnAnswer", "after");
    Deliver();
    EXPECT_EQ(PrintedLines(), std::vector<std::string>{
                                  "SendMessage: object Receiver does not have receiver for function NoSuchMethod!\n"});
    EXPECT_EQ(m_Bridge.m_Calls, (std::vector<ScriptCall>{{"Receiver", "OnAnswer", "after"}}));

    PrintedLines().clear();
    Deliver();
    EXPECT_TRUE(PrintedLines().empty());
}

// A script that answers every message with a new one: each pass delivers
// what was queued when it began, the answers wait for the next pass.
TEST_F(PluginMessageTest, MessagesSentDuringAPassWaitForTheNextPass)
{
    m_Bridge.m_OnCall = [](const ScriptCall& call) {
        // Pass one delivers a and b and queues a+ and b+; pass two delivers those and queues a++
        // and b++.
        VeltoSendMessage("Receiver", "OnAnswer", (call.argument + "+").c_str());
    };
    VeltoSendMessage("Receiver", "OnAnswer", "a");
    VeltoSendMessage("Receiver", "OnAnswer", "b");

    Deliver();
    EXPECT_EQ(m_Bridge.m_Calls.size(), 2u);
    EXPECT_EQ(GetPluginMessageQueue().GetQueuedCount(), 2u);

    Deliver();
    ASSERT_EQ(m_Bridge.m_Calls.size(), 4u);
    EXPECT_EQ(m_Bridge.m_Calls[2].argument, "a+");
    EXPECT_EQ(m_Bridge.m_Calls[3].argument, "b+");
}

// A plug-in thread that sends while a script runs must not wait for the
// script: the queue's lock is not held during the call.
TEST_F(PluginMessageTest, SendersDoNotWaitForTheScriptsBeingCalled)
{
    std::atomic<bool> sent{false};
    // A plain bool will do: the hook runs inside Deliver on the main thread, which also reads it
    // afterwards.
    bool sentWhileScriptRan = false;
    std::thread sender;
    m_Bridge.m_OnCall = [&](const ScriptCall&) {
        // Starts one sender only; assigning over a joinable std::thread would end the process.
        if (sender.joinable())
            return;
        sender = std::thread([&] {
            VeltoSendMessage("Receiver", "OnAnswer", "from another thread");
            sent = true;
        });
        // The wait is bounded so that a queue holding its lock here fails the check after five
        // seconds instead of hanging: the sender could not finish until the script returned.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!sent && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sentWhileScriptRan = sent;
    };
    VeltoSendMessage("Receiver", "OnAnswer", "start");
    Deliver();
    sender.join();
    EXPECT_TRUE(sentWhileScriptRan);
    // The thread's message came after the batch was taken, so it is still waiting.
    EXPECT_EQ(GetPluginMessageQueue().GetQueuedCount(), 1u);
}

// Passed by pointer as the thread's user data, so it must outlive the thread; the test keeps the
// array until after Join.
struct SenderThread
{
    Thread thread;
    int index = 0;
};

int32_t SendThousand(void* userData)
{
    const int index = static_cast<SenderThread*>(userData)->index;
    for (int i = 0; i < 1000; ++i)
    {
        // Carries sender and sequence, such as 2:17, so that the receiving side can check order
        // per thread.
        const std::string message = std::to_string(index) + ":" + std::to_string(i);
        VeltoSendMessage("Receiver", "OnAnswer", message.c_str());
    }
    return 0;
}

TEST_F(PluginMessageTest, FourThreadsSendingAThousandEachAreAllDeliveredInOrder)
{
    SenderThread senders[4];
    for (int t = 0; t < 4; ++t)
    {
        senders[t].index = t;
        senders[t].thread.Start(SendThousand, &senders[t]);
    }
    // The main thread delivers while the plug-ins send, as frames would.
    auto running = [&] {
        for (SenderThread& sender : senders)
        {
            if (sender.thread.IsRunning())
                return true;
        }
        return false;
    };
    while (running())
        Deliver();
    for (SenderThread& sender : senders)
        sender.thread.Join(false);
    // Picks up what was sent between the last pass and the end of the threads.
    Deliver();

    ASSERT_EQ(m_Bridge.m_Calls.size(), 4000u);
    // The next sequence number due from each sender. Threads may interleave freely, but 2:17 is
    // accepted only when next[2] is 17, which catches loss, repeats and reordering alike.
    int next[4] = {0, 0, 0, 0};
    for (const ScriptCall& call : m_Bridge.m_Calls)
    {
        const int thread = std::stoi(call.argument.substr(0, call.argument.find(':')));
        const int sequence = std::stoi(call.argument.substr(call.argument.find(':') + 1));
        ASSERT_TRUE(thread >= 0 && thread < 4) << call;
        ASSERT_EQ(sequence, next[thread]) << "thread " << thread << " out of order";
        ++next[thread];
    }
    EXPECT_TRUE(PrintedLines().empty());
}
} // namespace
