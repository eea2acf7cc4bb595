// The proxy's messages from a peer that is not this peer's proxy: a direct
// client's relayed request or relay port answer, and the same sent to a
// client, are refused and change nothing. Without a proxy to be found a
// server still runs and a client's connect fails. Through the proxy
// stand-in, a client joins as a relayed player under its own address and
// the states of its own view and its request for view IDs reach the server.
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/protocol/ProxyMessages.h"
#include "Runtime/network/tests/NetworkTestSupport.h"
#include "Runtime/network/tests/standins/StandinProcess.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>

namespace
{

TEST_F(NetworkLoopback, ProxyMessagesFromAnyoneButTheProxyAreRefused)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_TRUE(ServeAndJoin(server, client));

    // A request relayed for 10.0.0.1:25000, and a relay port of 30000.
    TransportKit::BitStream inner;
    inner.Write(static_cast<uint8_t>(kClientInitRequestMessage));
    inner.Write(kProxyProtocolVersion);
    inner.Write(kNetworkProtocolVersion);
    TransportKit::BitStream relayed;
    relayed.Write(static_cast<uint8_t>(kProxyRelayedMessage));
    WriteSystemAddress(relayed, TransportKit::SystemAddress(htonl(0x0A000001), 25000));
    relayed.Write(inner);
    TransportKit::BitStream port;
    port.Write(static_cast<uint8_t>(kProxyServerInitMessage));
    port.Write(kProxyProtocolVersion);
    port.Write(uint16_t(30000));
    struct Case
    {
        const char* name;
        NetworkManager* from;
        TransportKit::SystemAddress to;
        const TransportKit::BitStream* message;
        const char* report;
    };
    const Case cases[] = {
        {"a relayed request from a client", &client, client.GetServerAddress(), &relayed, "not this peer's proxy"},
        {"a relayed request to a client", &server, server.GetPlayerAddress(1), &relayed, "not this peer's proxy"},
        {"a relay port from a client", &client, client.GetServerAddress(), &port, "not this server's proxy"},
    };
    for (const Case& c : cases)
    {
        testsupport::LogCapture log;
        ASSERT_TRUE(c.from->GetPeer().Send(c.message, TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE_ORDERED, 0,
                                           c.to, false))
            << c.name;
        EXPECT_TRUE(PumpUntil([&] { return log.Contains(c.report); })) << c.name;
        EXPECT_EQ(server.GetPlayerCount(), 1) << c.name;
        EXPECT_EQ(client.GetPlayerCount(), 1) << c.name;
        EXPECT_EQ(server.GetRelayPort(), 0) << c.name;
    }
}

TEST_F(NetworkLoopback, WithoutAProxyAddressAServerRunsAndAClientFails)
{
    // No services file and no address set: the proxy cannot be found.
    unsetenv("VELTO_NETWORK_SERVICES");
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    server.SetUseProxy(true);
    client.SetUseProxy(true);
    testsupport::LogCapture log;
    m_Recorder->m_Lines.clear();
    EXPECT_EQ(server.InitializeServer(4, 0, false), 0);
    EXPECT_TRUE(server.IsServer());
    EXPECT_TRUE(m_Recorder->m_Lines.empty()) << "initialized only once the proxy answers";
    EXPECT_TRUE(log.Contains("Failed to connect to proxy server at 0.0.0.0:10746."));
    EXPECT_EQ(client.Connect("127.0.0.1", 41234, 0, ""), -2);
    EXPECT_TRUE(log.Contains("Cannot resolve proxy address, make sure you are connected to the internet"));
    EXPECT_TRUE(log.Contains("Failed to connect to proxy server at 0.0.0.0:10746\n"));
}

TEST_F(NetworkLoopback, AProxiedClientJoinsUnderItsOwnAddressAndItsStatesAndCallsReachTheServer)
{
    constexpr uint16_t kRelayPort = 41234;
    standin::StandinProcess proxy({VELTO_PROXY_STANDIN, "--ports", std::to_string(kRelayPort)});
    ASSERT_NE(proxy.Port(), 0);
    const TransportKit::SystemAddress proxyAddress(htonl(INADDR_LOOPBACK), proxy.Port());
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &server);
    server.SetUseProxy(true);
    server.SetProxyAddress(proxyAddress);
    client.SetUseProxy(true);
    client.SetProxyAddress(proxyAddress);
    m_Recorder->m_Lines.clear();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.GetRelayPort() == kRelayPort; }));
    EXPECT_EQ(m_Recorder->m_Lines, std::vector<std::string>{"OnServerInitialized -2"});
    EXPECT_EQ(server.GetIPAddress(-2), "127.0.0.1");
    EXPECT_EQ(server.GetPort(-2), kRelayPort);

    ASSERT_EQ(client.Connect("127.0.0.1", kRelayPort, 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayerCount() == 1; }));
    const PlayerEntry* player = server.FindPlayerEntryByIndex(1);
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->relayedThroughProxy);
    EXPECT_EQ(player->address, TransportKit::SystemAddress(htonl(INADDR_LOOPBACK), static_cast<uint16_t>(client.GetPort())))
        << "the client's own address, not the proxy's";
    EXPECT_EQ(client.GetServerAddress(), proxyAddress);

    // A view of the client's own, watched by both managers in this process.
    GameObject& cube = MakeTestGameObject("Cube");
    NetworkView& view = AddTestComponent<NetworkView>(cube);
    view.SetObserved(cube.GetTransformPtr());
    view.SetStateSynchronization(1);
    cube.Activate();
    view.SetViewID(client.AllocateViewID());
    client.LinkSyncList(view, true);
    server.SetDebugLevel(2);
    testsupport::LogCapture log;
    client.SendStateTick();
    EXPECT_TRUE(PumpUntil([&] { return log.Contains("Received state update for view ID " + view.GetViewID().ToString()); }));
    EXPECT_TRUE(log.Contains("State update from client " + player->address.ToString() + ", through proxy"));
    for (const char* refusal : {"Refused", "Unhandled", "ignored"})
        EXPECT_FALSE(log.Contains(refusal)) << refusal;
    server.SetDebugLevel(0);

    // The view took the client's first ID; the next asks for a batch, which
    // goes to the server and back through the proxy.
    NetworkViewIDAllocator& allocator = client.GetViewIDAllocator();
    client.AllocateViewID();
    EXPECT_EQ(allocator.GetBatchesRequested(), 1);
    EXPECT_TRUE(PumpUntil([&] { return allocator.GetBatchesRequested() == 0; }));
    EXPECT_EQ(server.GetOwnerOfViewID(NetworkViewID::AllocatedID(175)), 1);
    client.UnlinkSyncLists(view);
    DestroyTestGameObject(cube);
    client.DisconnectWithTimeout(100, true);
    EXPECT_TRUE(PumpUntil([&] { return server.GetPlayerCount() == 0; })) << "the proxy tells of the client's leaving";
    SetManagerInSlot(kNetworkManagerSlot, nullptr);
}

} // namespace
