// The proxy's messages from a peer that is not this peer's proxy: a direct
// client's relayed request or relay port answer, and the same sent to a
// client, are refused and change nothing. Without a proxy to be found a
// server still runs and a client's connect fails.
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/protocol/ProxyMessages.h"
#include "Runtime/network/tests/NetworkTestSupport.h"

#include "Runtime/core/utilities/tests/UtilityTestSupport.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace
{

TEST_F(NetworkLoopback, ProxyMessagesFromAnyoneButTheProxyAreRefused)
{
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    ASSERT_EQ(client.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayerCount() == 1; }));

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

} // namespace
