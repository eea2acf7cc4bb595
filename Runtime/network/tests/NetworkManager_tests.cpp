// Server and clients as managers of one process on loopback: the handshake,
// the player table, the view-ID batches, refusals and disconnection.

#include "Runtime/network/tests/NetworkTestSupport.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/memory/tests/HeapCallHook.h"

#include "Runtime/objects/model/tests/ObjectTestSupport.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"

#include "Classes/tests/ProcessRun.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <limits>
#include <map>
#include <memory>
#include <chrono>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <sstream>
#include <thread>


namespace
{

// Finds a fragment of a log line, so callers can pass just the telling part of a longer message.
bool Contains(const LogCapture& log, const std::string& text)
{
    return log.Count(text) > 0;
}

// Compares whole lines, unlike Contains: "OnPlayerConnected 1" is not found in "OnPlayerConnected
// 12".
bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

// ENet's hosts, peers and packets come from the engine's heap under the
// Network label (the kit takes plain functions; it cannot see the heap).
TEST_F(NetworkLoopback, TheTransportsMemoryIsTheNetworkLabels)
{
    // Read before the manager exists, so what the manager and its server allocate under the label
    // on this thread both count toward the rise.
    const uint64_t before = ThreadAllocationCounts::Get(kMemNetwork);
    NetworkManager& server = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    EXPECT_GT(ThreadAllocationCounts::Get(kMemNetwork), before);
}

// Once a still view's full state went out, its send tick finds nothing
// changed and sends nothing, and makes no heap call doing so.
TEST_F(NetworkLoopback, AStillTickMakesNoHeapCall)
{
    // Without the hook no call would be counted, and the expected 0 would hold without anything
    // being measured.
    if (!heapcalls::kHooked)
        GTEST_SKIP() << "the address sanitizer owns the heap functions";
    NetworkManager& server = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &server);
    NetworkManager& client = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    for (int i = 0; i < 8; ++i)
    {
        GameObject& cube = MakeTestGameObject(("Cube " + std::to_string(i)).c_str());
        NetworkView& view = AddTestComponent<NetworkView>(cube);
        view.SetObserved(cube.GetTransformPtr());
        // Mode 1 is the reliable delta mode, which falls silent once a view stands still. Mode 2
        // would go on sending the same pose, and the measured tick would not be a quiet one.
        view.SetStateSynchronization(1);
        cube.Activate();
        view.SetViewID(NetworkViewID::SceneID(static_cast<uint32_t>(i + 1)));
        // The client finds the same objects under the same IDs.
        client.AddNetworkView(view);
    }
    ASSERT_EQ(client.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayerCount() == 1; }));
    // The full states, then a tick that finds the views still.
    server.SendStateTick();
    server.SendStateTick();
    // This is the third tick. Whatever the first still tick has to set up once is already in
    // place, so the count covers the steady state alone.
    EXPECT_EQ(heapcalls::ProgramCallsDuring([&] { server.SendStateTick(); }), 0);
}

// A server and one client over loopback, the server's one view watching a
// cube's transform; only the test's ticks send, and the server logs each send.
class NetworkWatchedCube : public NetworkLoopback
{
protected:
    // Builds the pair in an order the tests rely on: the server is in the manager slot before the
    // cube is activated, the view has its ID before the client connects, and the join is complete
    // before a test body runs. Server and client share one view object in this process, so the
    // tests watch what is sent, not a second copy of the cube.
    void SetUp() override
    {
        NetworkLoopback::SetUp();
        server = &MakeManager();
        SetManagerInSlot(kNetworkManagerSlot, server);
        client = &MakeManager();
        ASSERT_EQ(server->InitializeServer(4, 0, false), 0);
        // With a rate of 0 the pumping below sends no states of its own. Otherwise the first full
        // state could go out during the join, before a test has begun to capture the log.
        server->SetSendRate(0.0f);
        cube = &MakeTestGameObject("Cube");
        view = &AddTestComponent<NetworkView>(*cube);
        view->SetObserved(cube->GetTransformPtr());
        view->SetStateSynchronization(1);
        cube->Activate();
        view->SetViewID(NetworkViewID::SceneID(1));
        // The client is not the manager in the slot, so the view is put on its list by hand;
        // TearDown has to take it off again.
        client->LinkSyncList(*view, false);
        ASSERT_EQ(client->Connect("127.0.0.1", PortOf(*server), 0, ""), 0);
        ASSERT_TRUE(PumpUntil([&] { return client->IsClient() && server->GetPlayerCount() == 1; }));
        // The tests count the log lines the server writes for its sends, and those need this debug
        // level. It is raised after the join and put back to 0 in TearDown.
        server->SetDebugLevel(2);
    }
    // Runs even when an ASSERT in SetUp returned early, hence the null checks. If InitializeServer
    // fails, for example, both managers exist but cube and view are still null. A view that is set
    // implies a client that is set, since the client is made first.
    void TearDown() override
    {
        if (server != nullptr)
            server->SetDebugLevel(0);
        // The client's list holds the view by address, so the view leaves it before its cube is
        // destroyed.
        if (view != nullptr)
            client->UnlinkSyncLists(*view);
        if (cube != nullptr)
            DestroyTestGameObject(*cube);
        SetManagerInSlot(kNetworkManagerSlot, nullptr);
        NetworkLoopback::TearDown();
    }

    // The managers come from MakeManager and are not freed by this class; the cube, and the view
    // added to it, are destroyed in TearDown.
    NetworkManager* server = nullptr;
    NetworkManager* client = nullptr;
    GameObject* cube = nullptr;
    NetworkView* view = nullptr;
};

// A still view's send stops before packing while its pose holds the bits
// last packed; it sends again once the pose is past the tolerance from the
// last state sent, however small the steps that took it there, and a player
// who joins while it stands still gets its full state.
TEST_F(NetworkWatchedCube, AStillViewSendsAgainOncePastTheLastStateSent)
{
    // Neither text is a fragment of the other, since "initial" stands in the middle of the second,
    // so updates and full states are counted apart.
    const std::string update = "Sending generic state update";
    const std::string initial = "Sending generic initial state update";
    {
        LogCapture log;
        // The first tick after the join sends the full state at pose zero. That pose is the
        // reference the first steps below are measured from.
        server->SendStateTick();
        EXPECT_EQ(log.Count(initial), 1);
    }
    // The position's tolerance is 1e-5 and the scale's too.
    struct Step
    {
        const char* name;
        Vector3f position;
        Vector3f scale;
        bool sent;
    };
    const Vector3f one(1, 1, 1);
    // The reference is the last pose sent, not the last pose seen. From 0, a move to 0.6e-5 stays
    // under 1e-5 and sends nothing; the next move to 1.2e-5 is again just 0.6e-5 long, but 1.2e-5
    // from the reference, so it sends. Measuring from the previous tick instead would let a slow
    // drift go unsent forever. Each row builds on the ones before it, so their order matters.
    const Step steps[] = {
        {"still", Vector3f(0, 0, 0), one, false},
        {"under the tolerance", Vector3f(0.6e-5f, 0, 0), one, false},
        {"the same bits again", Vector3f(0.6e-5f, 0, 0), one, false},
        {"past it from the last sent", Vector3f(1.2e-5f, 0, 0), one, true},
        {"held", Vector3f(1.2e-5f, 0, 0), one, false},
        {"back to zero", Vector3f(0, 0, 0), one, true},
        {"minus zero: other bits, the same value", Vector3f(-0.0f, 0, 0), one, false},
        {"scaled", Vector3f(-0.0f, 0, 0), Vector3f(1, 2, 1), true},
        {"still again", Vector3f(-0.0f, 0, 0), Vector3f(1, 2, 1), false},
    };
    for (const Step& step : steps)
    {
        // A new capture for each step starts the counts at zero, so a send is charged to the step
        // that caused it.
        LogCapture log;
        cube->GetTransformPtr()->SetLocalPosition(step.position);
        cube->GetTransformPtr()->SetLocalScale(step.scale);
        server->SendStateTick();
        EXPECT_EQ(log.Count(update), step.sent ? 1 : 0) << step.name;
        EXPECT_EQ(log.Count(initial), 0) << step.name;
    }
    // Joins after the last step, with the cube unmoved since. The server has to keep what it sent
    // for each player: the late one is owed a full state while the first is owed nothing.
    NetworkManager& late = MakeManager();
    late.LinkSyncList(*view, false);
    ASSERT_EQ(late.Connect("127.0.0.1", PortOf(*server), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return late.IsClient() && server->GetPlayerCount() == 2; }));
    {
        LogCapture log;
        server->SendStateTick();
        EXPECT_EQ(log.Count(initial), 1) << "the late player";
        EXPECT_EQ(log.Count(update), 0) << "the first player";
    }
    // The fixture unlinks just its own client, so this list must let go of the view before
    // TearDown destroys the cube.
    late.UnlinkSyncLists(*view);
}

// A view's mode set while it is active takes effect at the next tick: off,
// a moving view sends nothing; on again, it sends.
TEST_F(NetworkWatchedCube, AViewSwitchedOffStopsSendingAndSwitchedOnStarts)
{
    // The modes run through off twice in a row, a change between two sending modes, and a return
    // from off to on. The expected number counts full states and updates alike, because the text
    // searched for is the part both messages share.
    const struct
    {
        int mode;
        int sends;
    } steps[] = {{1, 1}, {0, 0}, {0, 0}, {2, 1}, {1, 1}, {0, 0}, {1, 1}};
    float x = 0.0f;
    for (const auto& step : steps)
    {
        LogCapture log;
        view->SetStateSynchronization(step.mode);
        // The cube moves a whole unit before each tick, far past the tolerance, so a silent tick
        // can come from the mode alone and not from a still view.
        x += 1.0f;
        cube->GetTransformPtr()->SetLocalPosition(Vector3f(x, 0, 0));
        server->SendStateTick();
        EXPECT_EQ(log.Count("Sending generic"), step.sends) << "mode " << step.mode << " at x " << x;
    }
}

TEST_F(NetworkLoopback, ClientsJoinWithIndicesAndBatchesInOrder)
{
    NetworkManager& server = MakeManager();
    NetworkManager& first = MakeManager();
    NetworkManager& second = MakeManager();
    ASSERT_EQ(server.InitializeServer(32, 0, false), 0);
    EXPECT_TRUE(server.IsServer());
    EXPECT_EQ(server.GetPlayerID(), 0);
    EXPECT_EQ(server.GetPeer().GetMaximumIncomingConnections(), 32);
    EXPECT_EQ(m_Recorder->m_Lines, std::vector<std::string>{"OnServerInitialized 0"});

    ASSERT_EQ(first.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    // A result of 0 means that the attempt has begun. The manager still reports itself
    // disconnected until pumping has carried the handshake through.
    EXPECT_EQ(first.GetPeerType(), kNetworkDisconnected);
    ASSERT_TRUE(PumpUntil([&] { return first.IsClient(); }));
    // The server's event is waited for separately, because the client being ready does not say
    // that the server's side has been recorded.
    ASSERT_TRUE(PumpUntil([&] { return Has(m_Recorder->m_Lines, "OnPlayerConnected 1"); }));
    EXPECT_EQ(first.GetPlayerID(), 1);
    EXPECT_TRUE(Has(m_Recorder->m_Lines, "OnConnectedToServer"));

    ASSERT_EQ(second.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return second.IsClient() && server.GetPlayerCount() == 2; }));
    EXPECT_EQ(second.GetPlayerID(), 2);
    EXPECT_EQ(server.GetConnectedPlayers(), (std::vector<int>{1, 2}));
    // A client lists the server, index 0, and not the other clients; the full table is the
    // server's.
    EXPECT_EQ(first.GetConnectedPlayers(), std::vector<int>{0});

    // Minimum 100 with batches of 50: the server keeps batch 0, the first
    // client gets batches 1 and 2, the second 3 and 4.
    EXPECT_EQ(first.AllocateViewID(), NetworkViewID::AllocatedID(50));
    EXPECT_EQ(second.AllocateViewID(), NetworkViewID::AllocatedID(150));
    EXPECT_EQ(server.GetOwnerOfViewID(NetworkViewID::AllocatedID(120)), 1);
    EXPECT_EQ(server.GetOwnerOfViewID(NetworkViewID::AllocatedID(249)), 2);
    EXPECT_TRUE(first.IsViewIDMine(NetworkViewID::AllocatedID(99)));
    // ID 150 opens batch 3, which belongs to the other client, so this and the line before test
    // both sides of an ownership border.
    EXPECT_FALSE(first.IsViewIDMine(NetworkViewID::AllocatedID(150)));

    // A client that leaves frees its index for nobody: indices go on.
    first.DisconnectWithTimeout(200, true);
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 1; }));
    EXPECT_TRUE(Has(m_Recorder->m_Lines, "OnPlayerDisconnected 1"));
    ASSERT_EQ(first.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return first.IsClient(); }));
    // Indices 1 and 2 were given out, so the returning client becomes 3, although 1 is no longer
    // in the table.
    EXPECT_EQ(first.GetPlayerID(), 3);
}

TEST_F(NetworkLoopback, ConnectionFailuresReachScripts)
{
    struct Case
    {
        const char* name;
        const char* serverPassword;
        const char* clientPassword;
        int maxConnections;
        std::string expected;
    };
    // In both cases Connect itself succeeds, and the refusal arrives later as a script event. The
    // full server is made with 0 allowed connections, so the first client is already one too many.
    const std::vector<Case> cases = {
        {"wrong password", "secret", "guess", 4, "OnFailedToConnect 23"},
        {"full server", "", "", 0, "OnFailedToConnect 18"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        m_Recorder->m_Lines.clear();
        NetworkManager& server = MakeManager();
        NetworkManager& client = MakeManager();
        ASSERT_EQ(server.InitializeServer(c.maxConnections, 0, false), 0) << c.name;
        server.SetIncomingPassword(c.serverPassword);
        ASSERT_EQ(client.Connect("127.0.0.1", PortOf(server), 0, c.clientPassword), 0) << c.name;
        EXPECT_TRUE(PumpUntil([&] { return Has(m_Recorder->m_Lines, c.expected); })) << c.name;
        EXPECT_FALSE(client.IsClient()) << c.name;
        EXPECT_EQ(server.GetPlayerCount(), 0) << c.name;
        // The password must not show up in the log. An empty text would be found in any line, so
        // the case without a password searches for a control byte that log messages are not
        // expected to hold.
        EXPECT_FALSE(Contains(log, c.clientPassword[0] ? c.clientPassword : "\x01")) << c.name;
        // Both peers are stopped inside the loop, since the next case makes a new pair and the
        // managers of this one live on.
        server.DisconnectWithTimeout(0, true);
        client.DisconnectWithTimeout(0, true);
    }
}

TEST_F(NetworkLoopback, RefusedOperationsAndBadArguments)
{
    NetworkManager& server = MakeManager();
    NetworkManager& taken = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    struct Case
    {
        const char* name;
        std::function<int()> call;
        int expected;
        const char* report;
    };
    // The calls are stored and run later, one at a time, inside the loop's log capture. The limits
    // are tested just past their ends: 4094 where 4093 is the most, port 65536 where 65535 is, and
    // 256 password bytes where 255 fit.
    const std::vector<Case> cases = {
        {"taken port", [&] { return taken.InitializeServer(4, PortOf(server), false); }, -2,
         "Is the listen port already in use?"},
        {"negative connections", [&] { return taken.InitializeServer(-1, 0, false); }, -2, "0 to 4093 connections"},
        {"connections past the peer limit", [&] { return taken.InitializeServer(4094, 0, false); }, -2,
         "0 to 4093 connections"},
        {"listen port past 65535", [&] { return taken.InitializeServer(4, 70000, false); }, -2, "0 to 65535"},
        {"empty address list", [&] { return taken.ConnectToIPs({}, 1, 0, ""); }, -4, "Empty host IP list"},
        {"remote port past 65535", [&] { return taken.Connect("127.0.0.1", 65536, 0, ""); }, -3,
         "incorrect parameters"},
        {"unresolvable host", [&] { return taken.Connect("no-such-host.invalid", 1, 0, ""); }, -3,
         "incorrect parameters"},
        {"password past 255 bytes", [&] { return taken.Connect("127.0.0.1", 1, 0, std::string(256, 'p')); }, -3,
         "incorrect parameters"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_EQ(c.call(), c.expected) << c.name;
        EXPECT_TRUE(Contains(log, c.report)) << c.name;
        // A refused call must leave the manager disconnected, also because the next case uses the
        // same one again.
        EXPECT_EQ(taken.GetPeerType(), kNetworkDisconnected) << c.name;
    }
    LogCapture log;
    // Group 40 lies past what 32 bits can index. Its switch is kept all the same, and turning it
    // off leaves group 31 on.
    server.SetSendingEnabled(40, false);
    EXPECT_FALSE(server.GetSendingEnabled(40));
    EXPECT_TRUE(server.GetSendingEnabled(31));
    server.CloseConnection(9, true);
    EXPECT_TRUE(Contains(log, "Couldn't close connection because the player is not connected."));
    // Both values are refused, the zero and the far too large one, and the minimum stays at 100.
    server.SetMinimumAllocatableViewIDs(0);
    server.SetMinimumAllocatableViewIDs(1 << 29);
    EXPECT_EQ(server.GetMinimumAllocatableViewIDs(), 100);
}

TEST_F(NetworkLoopback, StartingAServerWhileAClientDisconnectsFirst)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(ServeAndJoin(server, client));
    // Cleared so that the comparison below sees the whole list of events that the switch raises,
    // in order.
    m_Recorder->m_Lines.clear();
    ASSERT_EQ(client.InitializeServer(4, 0, false), 0);
    // Nothing was pumped since the call, so these two lines come straight out of InitializeServer:
    // it ends the client session first and then starts the server. The old server learns of the
    // departure later, through the pump below.
    EXPECT_EQ(m_Recorder->m_Lines, (std::vector<std::string>{"OnDisconnectedFromServer 19", "OnServerInitialized 0"}));
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 0; }));
    EXPECT_TRUE(Has(m_Recorder->m_Lines, "OnPlayerDisconnected 1"));
}

TEST_F(NetworkLoopback, ADisconnectInsideOnPlayerDisconnectedLeavesNoGhost)
{
    NetworkManager& server = MakeManager();
    NetworkManager& first = MakeManager();
    NetworkManager& second = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    for (NetworkManager* client : {&first, &second})
    {
        ASSERT_EQ(client->Connect("127.0.0.1", PortOf(server), 0, ""), 0);
        ASSERT_TRUE(PumpUntil([&] { return client->IsClient(); }));
    }
    ASSERT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 2; }));
    bool inside = false;
    // Runs after a line has been recorded, while the manager that raised the event is still in the
    // middle of its work. This is how a script's handler would call back into it.
    m_Recorder->m_After = [&](const std::string& line) {
        if (line == "OnPlayerDisconnected 1" && !inside)
        {
            // Set before the nested disconnect, since that call can raise further events and enter
            // this function again.
            inside = true;
            // Still in the table while its message runs.
            EXPECT_NE(server.FindPlayerEntryByIndex(1), nullptr);
            server.DisconnectWithTimeout(0, true);
        }
    };
    first.DisconnectWithTimeout(200, true);
    ASSERT_TRUE(PumpUntil([&] { return inside; }));
    // The outer removal of player 1 resumes after the table was already emptied by the nested
    // disconnect. It must neither bring an entry back nor leave the second player behind.
    EXPECT_EQ(server.GetPlayerCount(), 0);
    EXPECT_FALSE(server.IsServer());
    // The function holds references to locals of this test, so it is taken away before they go out
    // of scope.
    m_Recorder->m_After = nullptr;
}

TEST_F(NetworkLoopback, ConnectByPingsFailsOnceAfterTheWait)
{
    NetworkManager& client = MakeManager();
    // Two ports nobody answers on: a server's, shut down.
    NetworkManager& gone = MakeManager();
    // Starting a real server and stopping it yields a port number that was free a moment ago, with
    // no fixed number that might be in use on the machine.
    ASSERT_EQ(gone.InitializeServer(1, 0, false), 0);
    const int port = PortOf(gone);
    gone.DisconnectWithTimeout(0, true);
    m_Recorder->m_Lines.clear();
    // A list of addresses is pinged first, so the call returns 0 although nobody answers; the
    // failure can come only after the wait.
    ASSERT_EQ(client.ConnectToIPs({"127.0.0.1", "127.0.0.2"}, port, 0, ""), 0);
    // The clock starts after the call returns, so the measured wait is, if anything, a little
    // short of the real one. The pump's limit of 8000 ms leaves 3000 ms beyond the 5000 ms
    // required.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(PumpUntil([&] { return Has(m_Recorder->m_Lines, "OnFailedToConnect -5"); }, 8000));
    const auto waited =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 5000);
    // Pumps on for 300 ms with a condition that is never met, so that a second report, one per
    // address for instance, would have time to arrive before the count.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(std::count(m_Recorder->m_Lines.begin(), m_Recorder->m_Lines.end(), "OnFailedToConnect -5"), 1);

    // With a live server among them the first pong connects.
    NetworkManager& server = MakeManager();
    ASSERT_EQ(server.InitializeServer(2, 0, false), 0);
    // The manager whose attempt just failed is used again, so a failure must leave nothing behind
    // that blocks the next try.
    ASSERT_EQ(client.ConnectToIPs({"127.0.0.2", "127.0.0.1"}, PortOf(server), 0, ""), 0);
    EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
}

TEST_F(NetworkLoopback, AClientAsksForBatchesBeforeItRunsOut)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(ServeAndJoin(server, client));

    // 100 IDs held, minimum 100: the first allocation asks for nothing, the
    // second for one batch, which counts as held until it comes.
    NetworkViewIDAllocator& allocator = client.GetViewIDAllocator();
    // Before the first allocation 100 are held, which meets the minimum. Before the second 99 are
    // held, so one batch is requested and counts as 50: 149. The third finds 98 + 50 and asks for
    // nothing. Without counting the pending batch, each further allocation would ask again.
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::AllocatedID(50));
    EXPECT_EQ(allocator.GetBatchesRequested(), 0);
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::AllocatedID(51));
    EXPECT_EQ(allocator.GetBatchesRequested(), 1);
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::AllocatedID(52));
    EXPECT_EQ(allocator.GetBatchesRequested(), 1);
    ASSERT_TRUE(PumpUntil([&] { return allocator.GetBatchesRequested() == 0; }));
    // Three of the 100 IDs are used, which leaves 97, and the batch that arrived adds 50.
    EXPECT_EQ(allocator.GetAvailable(), 97 + 50);
    // Batch 3 went to the client on both sides.
    EXPECT_EQ(server.GetOwnerOfViewID(NetworkViewID::AllocatedID(175)), 1);
    EXPECT_TRUE(client.IsViewIDMine(NetworkViewID::AllocatedID(175)));

    // A batch nobody waits for is still the client's; an unknown call name
    // is reported by the receiver.
    LogCapture log;
    // Sent past the allocator, so the client has no request on record when batch 4, IDs 200 to
    // 249, comes back. It must take the batch, and the count of requests must stay at 0 and not
    // fall below it.
    client.GetPeer().RPC("__RPCRequestViewIDBatch", nullptr, TransportKit::HIGH_PRIORITY,
                         TransportKit::RELIABLE_ORDERED, 0, client.GetServerAddress(), false, nullptr);
    client.GetPeer().RPC("__RPCNoSuchCall", nullptr, TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE_ORDERED, 0,
                         client.GetServerAddress(), false, nullptr);
    // Both calls travel reliably in order on one channel, so the report about the second shows
    // that the server has handled the first. That is why the server's owner can be checked at
    // once, while the client's side still needs pumping.
    ASSERT_TRUE(PumpUntil([&] { return Contains(log, "Unknown remote procedure call '__RPCNoSuchCall'"); }));
    EXPECT_EQ(server.GetOwnerOfViewID(NetworkViewID::AllocatedID(225)), 1);
    ASSERT_TRUE(PumpUntil([&] { return client.IsViewIDMine(NetworkViewID::AllocatedID(225)); }));
    EXPECT_EQ(allocator.GetBatchesRequested(), 0);
}

// A client made from ENet alone and the kit's README joins the engine's
// server, reads its answer with its own reader and leaves.
TEST_F(NetworkLoopback, AReferenceClientFromENetAloneJoinsAndLeaves)
{
    struct Case
    {
        const char* name;
        const char* serverPassword;
        const char* clientPassword;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"plain", "", "", {"accepted", "clientInit", "disconnected"}},
        {"wrong password", "right", "wrong", {"refused", "disconnected"}},
    };
    for (const Case& c : cases)
    {
        m_Recorder->m_Lines.clear();
        NetworkManager& server = MakeManager();
        ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
        server.SetIncomingPassword(c.serverPassword);
        ShellTests::RunResult run;
        // The program blocks until it exits, so it gets a thread of its own; the server answers it
        // only while this thread pumps.
        std::thread client([&] {
            run = ShellTests::RunProgram({VELTO_NET_REFERENCE, std::to_string(PortOf(server)), c.clientPassword}, {});
        });
        std::atomic<bool> finished{false};
        // Joins the client thread before setting the flag. Once pumpStop itself is joined, run is
        // completely written and can be read here without a lock.
        std::thread pumpStop([&] {
            client.join();
            finished = true;
        });
        // Pump while the client runs; it ends by itself within 8 s.
        PumpUntil([&] { return finished.load(); }, 12000);
        pumpStop.join();
        PumpUntil([&] { return server.GetPlayerCount() == 0; }, 2000);
        ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;

        std::vector<std::string> events;
        std::vector<nlohmann::json> lines;
        std::istringstream output(run.output);
        for (std::string line; std::getline(output, line);)
        {
            // The program's output may hold other text too; the lines that start with a brace are
            // its events, one JSON object each.
            if (line.empty() || line[0] != '{')
                continue;
            lines.push_back(nlohmann::json::parse(line));
            events.push_back(lines.back()["event"]);
        }
        // The exact sequence is compared, so a refused client must see no clientInit, and an
        // accepted one must see it before the disconnection.
        EXPECT_EQ(events, c.events) << c.name << "\n" << run.output;
        for (const nlohmann::json& line : lines)
        {
            const std::string event = line["event"];
            if (event == "accepted")
            {
                EXPECT_EQ(line["serverGuid"], server.GetPeer().GetMyGUID().ToString());
            }
            else if (event == "refused")
            {
                EXPECT_EQ(line["reason"], 23);
            }
            else if (event == "clientInit")
            {
                EXPECT_EQ(line["fields"], (std::vector<int>{1, 0, 1, 50, 2, 1, 2}));
                EXPECT_EQ(line["channel"], 0);
            }
            else if (event == "disconnected" && std::string(c.name) == "wrong password")
            {
                EXPECT_EQ(line["data"], 23);
            }
        }
        if (std::string(c.name) == "plain")
        {
            EXPECT_TRUE(Has(m_Recorder->m_Lines, "OnPlayerConnected 1")) << c.name;
            EXPECT_TRUE(Has(m_Recorder->m_Lines, "OnPlayerDisconnected 1")) << c.name;
        }
        // Stopped in each round, because the next case starts another server while this manager
        // still exists.
        server.DisconnectWithTimeout(0, true);
    }
}

// The server sends a moving cube's Transform; a client made from ENet alone
// decodes every state with its own bit reader.
TEST_F(NetworkLoopback, StatesOfAMovingCubeReachAReferenceClient)
{
    for (int mode : {1, 2})
    {
        SCOPED_TRACE(mode);
        NetworkManager& server = MakeManager();
        SetManagerInSlot(kNetworkManagerSlot, &server);
        server.SetSendRate(50);
        GameObject& cube = MakeTestGameObject("Cube");
        NetworkView& view = AddTestComponent<NetworkView>(cube);
        view.SetObserved(cube.GetTransformPtr());
        view.SetStateSynchronization(mode);
        cube.Activate();
        ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
        view.SetViewID(NetworkViewID::SceneID(1));

        // Taken before the client starts, and matched by a second reading after it ends: each
        // state's time stamp has to lie between the two.
        const TransportKit::Time begin = TransportKit::GetTime();
        ShellTests::RunResult run;
        std::atomic<bool> finished{false};
        // From here to the join no assertion may return from the test, since destroying a thread
        // that is still joinable ends the process. The ASSERT on the exit code therefore comes
        // after the join.
        std::thread client([&] {
            run = ShellTests::RunProgram(
                {VELTO_NET_REFERENCE, std::to_string(PortOf(server)), "", "1500", std::to_string(mode)}, {});
            finished = true;
        });
        // 40 steps of 0.25 along x, one every 20 ms, then still.
        std::vector<float> positions = {0.0f};
        const auto start = std::chrono::steady_clock::now();
        PumpUntil([&] {
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
            // The step follows the elapsed time and not the number of pumps. At 130 ms it is 6, so
            // x is 1.5; a late pump skips steps without slowing the movement. The cap of 40 stops
            // the cube at 10 after 800 ms.
            const int step = std::min<int>(40, static_cast<int>(elapsed / 20));
            // Multiples of 0.25 are exact in a float, so comparing with != is sound here, as is
            // the search for received values in this list later. A position is recorded just
            // before it is set, so the list holds each pose the server had.
            if (static_cast<float>(step) * 0.25f != positions.back())
            {
                positions.push_back(static_cast<float>(step) * 0.25f);
                cube.GetTransformPtr()->SetLocalPosition(Vector3f(positions.back(), 0.0f, 0.0f));
            }
            return finished.load();
        }, 12000);
        client.join();
        const TransportKit::Time end = TransportKit::GetTime();
        ASSERT_EQ(run.exitCode, 0) << run.output;

        std::vector<nlohmann::json> states;
        std::istringstream output(run.output);
        for (std::string line; std::getline(output, line);)
        {
            // Leaves out the three connection events by name and keeps whatever else comes, so an
            // unexpected event fails the check below and does not vanish unseen.
            if (!line.empty() && line[0] == '{' && nlohmann::json::parse(line)["event"] != "accepted" &&
                nlohmann::json::parse(line)["event"] != "clientInit" && nlohmann::json::parse(line)["event"] != "disconnected")
                states.push_back(nlohmann::json::parse(line));
        }
        ASSERT_GE(states.size(), 2u) << run.output;
        // The first state to reach a new client is the full one, of type 128; those after it must
        // be of type 127.
        EXPECT_EQ(states.front()["type"], 128);
        float last = -1.0f;
        int atFinal = 0;
        for (size_t i = 0; i < states.size(); ++i)
        {
            const nlohmann::json& state = states[i];
            ASSERT_EQ(state["event"], "state") << state.dump();
            EXPECT_EQ(state["viewID"], (std::vector<int>{0, 1, 1}));
            if (i > 0)
            {
                EXPECT_EQ(state["type"], 127);
            }
            // The condition groups as (type is 128 or mode is 1) ? 0 : 1. The full state uses
            // channel 0 in both modes, and in mode 2 the updates after it use channel 1.
            EXPECT_EQ(state["channel"], state["type"] == 128 || mode == 1 ? 0 : 1);
            const std::vector<float> values = state["values"];
            // Exactly a pose the server had, never older than the one before.
            EXPECT_NE(std::find(positions.begin(), positions.end(), values[0]), positions.end()) << values[0];
            // In the unreliable mode states may be lost, but one that was overtaken must not
            // arrive after a newer one. Equal values are allowed, since that mode repeats a still
            // pose.
            EXPECT_GE(values[0], last);
            last = values[0];
            atFinal += values[0] == 10.0f;
            // The other nine values never change: y and z of the position at 0, the identity
            // rotation as 0, 0, 0, 1, and a scale of 1 on each axis.
            EXPECT_EQ(std::vector<float>(values.begin() + 1, values.end()),
                      (std::vector<float>{0, 0, 0, 0, 0, 1, 1, 1, 1}));
            EXPECT_GE(state["time"].get<uint64_t>(), begin);
            EXPECT_LE(state["time"].get<uint64_t>(), end);
            // Fewer than 8 bits may remain, which is the padding to a whole byte. More would mean
            // that the message carries something the client's reader did not take.
            EXPECT_LT(state["bitsLeft"].get<size_t>(), 8u);
        }
        EXPECT_EQ(last, 10.0f);
        // Delta mode sends nothing more once the cube stands still; the
        // unreliable mode goes on sending the same pose.
        if (mode == 1)
        {
            EXPECT_EQ(atFinal, 1);
        }
        else
        {
            EXPECT_GT(atFinal, 5);
        }
        server.DisconnectWithTimeout(0, true);
        // The cube goes while its manager is still in the slot, and the slot is emptied last,
        // ready for the next mode's server.
        DestroyTestGameObject(cube);
        SetManagerInSlot(kNetworkManagerSlot, nullptr);
    }
}

TEST_F(NetworkLoopback, ReceivedStatesAreCheckedBeforeTheyMoveAnything)
{
    GameObject& cube = MakeTestGameObject("Cube");
    NetworkView& view = AddTestComponent<NetworkView>(cube);
    view.SetObserved(cube.GetTransformPtr());
    Transform& transform = *cube.GetTransformPtr();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Plain states: position, rotation, scale as ten big-endian floats.
    const auto plain = [](std::vector<float> values) {
        auto stream = std::make_unique<TransportKit::BitStream>();
        for (float value : values)
            stream->Write(value);
        return stream;
    };
    struct Case
    {
        const char* name;
        std::vector<float> values;
        bool moves;
    };
    // Several bad cases carry a good position and a fault further on. They prove that the whole
    // pose is read and checked before any part of it is applied: otherwise x would become 1 before
    // the bad rotation or scale was met.
    const std::vector<Case> cases = {
        {"a pose", {1, 2, 3, 0, 0, 0, 1, 1, 1, 1}, true},
        {"NaN position", {nan, 2, 3, 0, 0, 0, 1, 1, 1, 1}, false},
        {"infinite scale", {1, 2, 3, 0, 0, 0, 1, 1, inf, 1}, false},
        {"NaN rotation", {1, 2, 3, 0, nan, 0, 1, 1, 1, 1}, false},
        {"cut short", {1, 2, 3, 0, 0, 0, 1, 1}, false},
    };
    // In this mode an update is taken without a full state before it, so the cases test the checks
    // on the pose alone.
    view.SetStateSynchronization(kNetworkStateSyncUnreliable);
    LogCapture log;
    for (const Case& c : cases)
    {
        // Put back before each case, so a refused state shows as 9 and an applied one as 1,
        // whatever the case before did.
        transform.SetLocalPosition(Vector3f(9, 9, 9));
        auto stream = plain(c.values);
        view.Unpack(*stream, NetworkMessageInfo(), kStateUpdateMessage);
        EXPECT_EQ(transform.GetLocalPosition().x == 1.0f, c.moves) << c.name;
    }
    // One report for the view, however many bad poses come.
    EXPECT_EQ(log.Count("with a pose that is not finite"), 1);

    // Reliable delta mode needs the initial state first.
    view.SetStateSynchronization(kNetworkStateSyncReliableDeltaCompressed);
    // The stream is empty on purpose: the missing initial state has to be reported whether or not
    // there is anything to read.
    auto update = plain({});
    view.Unpack(*update, NetworkMessageInfo(), kStateUpdateMessage);
    EXPECT_EQ(log.Count("but no initial state has ever been sent"), 1);
    DestroyTestGameObject(cube);
}

namespace
{

// Stands in for the scripts' call receiver: records the call where it ran
// and, on the server, passes it on by its mode. The payload: mode, value.
std::vector<std::string>* g_CallLines = nullptr;
// The receiver is registered as a plain function and can capture nothing, so the tests pass it the
// names and the line list through these globals. Both are set before the first call is made.
std::map<NetworkManager*, std::string> g_PeerNames;

void ReceiveHit(TransportKit::RPCParameters* parameters)
{
    // The context is the manager of the peer the call ran on, which lets one function serve all
    // the peers of the process.
    auto* manager = static_cast<NetworkManager*>(parameters->context);
    // Rounds the bits up to whole bytes: the 64 bits of two int32 values give 8, and 65 would give
    // 9.
    TransportKit::BitStream payload(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    int32_t mode = 0, value = 0;
    payload.Read(mode);
    payload.Read(value);
    g_CallLines->push_back("Hit@" + g_PeerNames[manager] + " " + std::to_string(value));
    // The relay gets a second stream over the same input, because payload has been read to the end
    // of both numbers and the calls passed on must carry them too.
    manager->RelayRPC("Hit", mode, NetworkViewID(), 0, parameters->remoteTimestamp, parameters->sender,
                      TransportKit::BitStream(parameters->input, (parameters->numberOfBitsOfData + 7) / 8));
}

// Carries the mode inside the payload, since the receiver passes it to RelayRPC. Callers must give
// the same mode here as to PerformRPC, or the server would relay the call by another mode than it
// was sent with.
TransportKit::BitStream HitPayload(int32_t mode, int32_t value)
{
    TransportKit::BitStream payload;
    payload.Write(mode);
    payload.Write(value);
    return payload;
}

} // namespace

TEST_F(NetworkLoopback, ALateClientGetsTheBufferedCallsLeftInOrderBeforeLiveOnes)
{
    NetworkManager& server = MakeManager();
    NetworkManager& first = MakeManager();
    NetworkManager& late = MakeManager();
    g_CallLines = &m_Recorder->m_Lines;
    g_PeerNames = {{&server, "server"}, {&first, "first"}, {&late, "late"}};
    for (NetworkManager* manager : {&server, &first, &late})
        manager->GetPeer().RegisterAsRemoteProcedureCall("Hit", &ReceiveHit);
    ASSERT_TRUE(ServeAndJoin(server, first));

    // Pumps until one line has been recorded. Calls on one connection arrive in order, so waiting
    // for the last of several also covers those before it.
    const auto received = [&](const std::string& line) { return PumpUntil([&] { return Has(m_Recorder->m_Lines, line); }); };
    // Others and buffered (5), all and buffered (6), others (1).
    server.PerformRPC("Hit", 5, HitPayload(5, 1), NetworkViewID(), 0);
    ASSERT_TRUE(received("Hit@first 1"));
    first.PerformRPC("Hit", 5, HitPayload(5, 2), NetworkViewID(), 0);
    first.PerformRPC("Hit", 6, HitPayload(6, 3), NetworkViewID(), 0);
    ASSERT_TRUE(received("Hit@server 3"));
    server.PerformRPC("Hit", 5, HitPayload(5, 4), NetworkViewID(), 1);
    first.PerformRPC("Hit", 1, HitPayload(1, 9), NetworkViewID(), 0);
    ASSERT_TRUE(received("Hit@server 9"));
    // Calls 1 to 4 are kept, whichever peer made them; call 9 was sent in mode 1, without the
    // buffered part, and is not. Its arrival shows that the server has already handled the
    // client's calls before it.
    ASSERT_EQ(server.GetRPCBuffer().size(), 4u);

    // The first client's group-0 calls go; the server's and group 1 stay.
    first.RemoveRPCs(1, NetworkViewID(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return server.GetRPCBuffer().size() == 2; }));
    EXPECT_EQ(server.GetRPCBuffer()[0].player, 0);
    EXPECT_EQ(server.GetRPCBuffer()[1].group, 1);

    m_Recorder->m_Lines.clear();
    ASSERT_EQ(late.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return late.IsClient() && server.GetPlayerCount() == 2; }));
    // Sent live as soon as the join is seen on both sides. It must still reach the late client
    // behind the buffered calls 1 and 4.
    server.PerformRPC("Hit", 1, HitPayload(1, 5), NetworkViewID(), 0);
    ASSERT_TRUE(received("Hit@late 5"));
    std::vector<std::string> lateLines;
    for (const std::string& line : m_Recorder->m_Lines)
    {
        // A search from position 0 that finds position 0 tests for a prefix. The lines of the
        // other peers are dropped, because their order relative to the late client's is not fixed.
        if (line == "OnConnectedToServer" || line.rfind("Hit@late", 0) == 0)
            lateLines.push_back(line);
    }
    EXPECT_EQ(lateLines, (std::vector<std::string>{"OnConnectedToServer", "Hit@late 1", "Hit@late 4", "Hit@late 5"}));
    // Nothing of the first client's removed calls reached anyone late.
    EXPECT_FALSE(Has(m_Recorder->m_Lines, "Hit@late 2"));

    // A removal that names every player and view empties the buffer.
    server.RemoveRPCs(-1, NetworkViewID(), 0xFFFFFFFFu);
    // The mask has all 32 bits set, so the call left in group 1 goes as well as the one in group
    // 0.
    EXPECT_TRUE(server.GetRPCBuffer().empty());
    // The pointer leads into the fixture's recorder and must not outlive this test.
    g_CallLines = nullptr;
}

TEST_F(NetworkLoopback, ConnectionMessagesOutOfTheirPlaceAreRefused)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(ServeAndJoin(server, client));
    // The addresses can be read only now, since each side learns the other's through the join.
    const TransportKit::SystemAddress serverAddress = client.GetServerAddress();
    const TransportKit::SystemAddress clientAddress = server.GetPlayerAddress(1);

    TransportKit::BitStream request;
    WriteClientInitRequest(request);
    // A well-formed answer with values unlike the real ones: player 7 where the client is 1, and
    // batch 9 where it holds 1 and 2. If it were accepted, the player check below would show it.
    ClientInitMessage init;
    init.batchSize = 50;
    init.clientPlayer = 7;
    init.batches = {9};
    TransportKit::BitStream answer;
    WriteClientInit(answer, init);
    struct Case
    {
        const char* name;
        NetworkManager* from;
        TransportKit::SystemAddress to;
        const TransportKit::BitStream* message;
        const char* report;
    };
    // Each message is valid in itself and wrong just in who receives it or when. The first is a
    // request repeated after the join, the last an answer to a client that already has one.
    const std::vector<Case> cases = {
        {"a second request from a player", &client, serverAddress, &request, "already a player"},
        {"a request to a client", &server, clientAddress, &request, "this peer is not a server"},
        {"an answer to a server", &client, serverAddress, &answer, "not this client's server"},
        {"a second answer to a client", &server, clientAddress, &answer, "not this client's server"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        ASSERT_TRUE(c.from->GetPeer().Send(c.message, TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE_ORDERED, 0,
                                           c.to, false))
            << c.name;
        EXPECT_TRUE(PumpUntil([&] { return Contains(log, c.report); })) << c.name;
        // Besides the report, the tables and the client's index must be unchanged, so a refusal
        // may not end the session; the next case uses the same connection.
        EXPECT_EQ(server.GetPlayerCount(), 1) << c.name;
        EXPECT_EQ(client.GetPlayerCount(), 1) << c.name;
        EXPECT_EQ(client.GetPlayerID(), 1) << c.name;
    }
}

TEST_F(NetworkLoopback, ReliableCallsCrossALossyRelayOnceEachInOrder)
{
    // A seeded relay: 20% of datagrams dropped, 5% doubled, held up to 30 ms.
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    g_CallLines = &m_Recorder->m_Lines;
    g_PeerNames = {{&server, "server"}, {&client, "client"}};
    // Only the server needs the call, since the client sends in mode 0 and the expected lines are
    // the server's alone.
    server.GetPeer().RegisterAsRemoteProcedureCall("Hit", &ReceiveHit);
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    // Needs the server's port, so the server has to be running before the relay is started.
    const std::string command = std::string(VELTO_PYTHON) + " " + VELTO_LOSSY_RELAY + " --seed 7 --target " +
                                std::to_string(PortOf(server));
    FILE* relay = popen(command.c_str(), "r");
    ASSERT_NE(relay, nullptr);
    int relayPort = 0, controlPort = 0;
    // The read blocks until the relay has printed its two ports, so the client does not connect
    // before there is a port to connect to.
    ASSERT_EQ(std::fscanf(relay, "PORT %d CONTROL %d", &relayPort, &controlPort), 2);
    // The client talks to the relay's port and not to the server's, so the handshake too crosses
    // the lossy path; it gets 15 s for the repeats.
    ASSERT_EQ(client.Connect("127.0.0.1", relayPort, 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayerCount() == 1; }, 15000));

    // Drops the connection events, so that the recorder holds just the calls when it is compared
    // as a whole.
    m_Recorder->m_Lines.clear();
    constexpr int kCalls = 500;
    std::vector<std::string> expected;
    for (int i = 0; i < kCalls; ++i)
    {
        // All 500 calls are queued without pumping between them. Each carries its own number, so a
        // lost, repeated or swapped call shows as a difference at its place in the list.
        client.PerformRPC("Hit", 0, HitPayload(0, i), NetworkViewID(), 0);
        expected.push_back("Hit@server " + std::to_string(i));
    }
    PumpUntil([&] { return m_Recorder->m_Lines.size() >= size_t(kCalls); }, 30000);
    EXPECT_EQ(m_Recorder->m_Lines, expected);
    client.DisconnectWithTimeout(0, true);
    g_CallLines = nullptr;
    // Any datagram to its control port ends the relay; it did lose and double
    // datagrams on the way.
    const int control = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(controlPort));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Three bytes are sent, without the text's closing zero. This has to come before the pipe is
    // read again, because the relay prints its totals once it ends.
    sendto(control, "end", 3, 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to));
    close(control);
    int forwarded = 0, dropped = 0, doubled = 0;
    // The leading space in the format skips the line break left over from the first read.
    EXPECT_EQ(std::fscanf(relay, " FORWARDED %d DROPPED %d DOUBLED %d", &forwarded, &dropped, &doubled), 3);
    // A loose bound that proves the path was lossy: of 1000 datagrams about 200 would be dropped
    // and 800 passed on, and 200 is well above 80. Without it, a relay that lost nothing would let
    // the test pass and prove little.
    EXPECT_GT(dropped, forwarded / 10);
    EXPECT_GT(doubled, 0);
    // Waits for the relay to exit and takes its status, so without the datagram above this would
    // not return while the relay ran.
    EXPECT_EQ(pclose(relay), 0);
}
