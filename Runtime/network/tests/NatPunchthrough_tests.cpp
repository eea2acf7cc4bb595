// NAT punch-through on loopback: how the plug-in follows the way a peer
// connects, and (when nat_oracle.py names a facilitator stand-in) whole
// cases against it: a punch and the connection along it, an unknown target,
// a target that leaves, punches that reach nobody, and a server that loses
// its facilitator and finds it again. What came of each is written for the
// oracle, which holds it against the stand-in's log.

#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/tests/NetworkTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace
{

class NetworkNat : public NetworkLoopback
{
protected:
    int Count(const std::string& line) const
    {
        return int(std::count(m_Recorder->m_Lines.begin(), m_Recorder->m_Lines.end(), line));
    }
    /// The log's lines about punch-through and the facilitator, each with the manager that wrote it.
    static nlohmann::json Lines(const LogCapture& log, const NetworkManager* server, const NetworkManager* client)
    {
        nlohmann::json lines = nlohmann::json::array();
        for (const LogCapture::Entry& entry : log.Entries())
        {
            const char* who = server != nullptr && entry.instanceID == server->GetInstanceID()   ? "server"
                              : client != nullptr && entry.instanceID == client->GetInstanceID() ? "client"
                                                                                                 : "other";
            lines.push_back({{"who", who}, {"message", entry.message}});
        }
        return lines;
    }
};

TEST_F(NetworkNat, ThePlugInFollowsHowThePeerConnects)
{
    LogCapture log;
    ::unsetenv("VELTO_NETWORK_SERVICES");
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, true), 0) << "a server starts without its facilitator";
    EXPECT_TRUE(server.GetUseNat());
    EXPECT_EQ(log.Count("Failed to connect to NAT facilitator\n"), 1);
    EXPECT_EQ(log.Count("Cannot resolve facilitator address"), 1);
    EXPECT_EQ(server.GetFacilitatorAddress(true).ToString(), "0.0.0.0:50005");

    EXPECT_EQ(client.ConnectToGuid("12345", ""), kNetworkCreateSocketOrThreadFailure);
    EXPECT_TRUE(client.GetUseNat()) << "a connect by GUID switches punch-through on";
    EXPECT_EQ(log.Count("Failed to connect to NAT facilitator at 0.0.0.0:50005\n"), 1);
    ASSERT_EQ(client.Connect("127.0.0.1", PortOf(server), 0, ""), 0);
    EXPECT_FALSE(client.GetUseNat()) << "a connect by address switches it off";
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient() && server.GetPlayerCount() == 1; }));
    EXPECT_EQ(server.InitializeServer(4, 0, false), 0);
    EXPECT_FALSE(server.GetUseNat());
}

// One case against facilitator_standin, for nat_oracle.py: VELTO_NAT_CASE is
// "punch", "unknown", "gone", "wrong-port", "change" (to the facilitator at
// the port VELTO_NAT_SECOND), "full" (a facilitator that refuses both) or
// "stalled" (a target that never gets ready, and a facilitator killed then)
// or "listed" (a server using NAT registered with the master server the
// services file names, listed, and joined by the GUID of its listing).
TEST_F(NetworkNat, ACaseAgainstTheStandin)
{
    const char* reportPath = std::getenv("VELTO_NAT_REPORT");
    const char* kind = std::getenv("VELTO_NAT_CASE");
    if (reportPath == nullptr || kind == nullptr || std::getenv("VELTO_NETWORK_SERVICES") == nullptr)
        GTEST_SKIP() << "run by nat_oracle.py";
    const std::string name = kind;
    LogCapture log;
    nlohmann::json report;
    NetworkManager* server = nullptr;
    NetworkManager& client = MakeManager();
    // The informational lines follow the level of the manager in the slot.
    SetManagerInSlot(kNetworkManagerSlot, &client);
    client.SetDebugLevel(1);
    if (name == "listed")
    {
        server = &MakeManager();
        auto* master = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(ClassID(MasterServerInterface)));
        SetManagerInSlot(kMasterServerInterfaceSlot, master);
        SetManagerInSlot(kNetworkManagerSlot, server);
        const auto pump = [&](const std::function<bool()>& done) {
            return PumpUntil([&] {
                master->NetworkUpdate();
                return done();
            }, 15000);
        };
        ASSERT_EQ(server->InitializeServer(4, 0, true), 0);
        master->RegisterHost("velto-race", "Hill Cup", "by GUID");
        EXPECT_TRUE(pump([&] { return Count("OnMasterServerEvent 3") == 1; }));
        master->QueryHostList("velto-race");
        EXPECT_TRUE(pump([&] { return Count("OnMasterServerEvent 4") == 1; }));
        if (master->GetHostList().size() == 1)
        {
            // As Network.Connect(HostData) does for a host that serves with NAT.
            const HostEntry host = master->GetHostList()[0];
            report["listed"] = {{"useNat", host.useNat}, {"guid", host.guid}};
            if (host.useNat != 0 && !host.guid.empty())
            {
                EXPECT_EQ(client.ConnectToGuid(host.guid, ""), 0);
            }
            pump([&] { return Count("OnConnectedToServer") == 1; });
        }
        report["serverGuid"] = server->GetGUID();
        report["players"] = server->GetPlayerCount();
        SetManagerInSlot(kNetworkManagerSlot, &client);
        SetManagerInSlot(kMasterServerInterfaceSlot, nullptr);
        DestroyObjectAndFree(master);
    }
    else if (name == "stalled")
    {
        // A bare peer of the kit is a target without the plug-in: asked to get ready, it never is.
        TransportKit::RakPeerInterface* target = TransportKit::RakPeerInterface::GetInstance();
        TransportKit::SocketDescriptor any(0, "127.0.0.1");
        ASSERT_TRUE(target->Startup(1, 1, &any, 1));
        const TransportKit::SystemAddress facilitator = client.GetFacilitatorAddress(true);
        ASSERT_TRUE(target->Connect(facilitator.ToString(false).c_str(), facilitator.port, nullptr, 0, 12, 500));
        ASSERT_TRUE(PumpUntil([&] { return target->NumberOfConnections() == 1; }));
        report["targetGuid"] = target->GetMyGUID().ToString();
        ASSERT_EQ(client.ConnectToGuid(target->GetMyGUID().ToString(), ""), 0);
        PumpUntil([&] { return Count("OnFailedToConnect 15") == 1; }, 20000);
        PumpUntil([] { return false; }, 100);
        TransportKit::RakPeerInterface::DestroyInstance(target);
    }
    else if (name == "full")
    {
        server = &MakeManager();
        ASSERT_EQ(server->InitializeServer(4, 0, true), 0);
        ASSERT_TRUE(PumpUntil([&] { return log.Count("The server could not connect to NAT facilitator") == 1; }));
        ASSERT_EQ(client.ConnectToGuid("1", ""), 0);
        ASSERT_TRUE(PumpUntil([&] { return Count("OnFailedToConnect 18") == 1; }));
        PumpUntil([] { return false; }, 100);
        report["serverGuid"] = server->GetGUID();
    }
    else if (name == "unknown")
    {
        // The texts the oracle reads itself.
        const std::vector<std::string> texts = {"12345", "abc", "42abc", "18446744073709551616"};
        for (size_t i = 0; i < texts.size(); ++i)
        {
            ASSERT_EQ(client.ConnectToGuid(texts[i], ""), 0);
            report["guids"].push_back(client.GetConnectGuid().g);
            ASSERT_TRUE(PumpUntil([&] { return int(m_Recorder->m_Lines.size()) > int(i); }, 10000));
        }
        report["texts"] = texts;
    }
    else
    {
        server = &MakeManager();
        ASSERT_EQ(server->InitializeServer(4, 0, true), 0);
        ASSERT_TRUE(PumpUntil([&] { return log.Count("Connected to facilitator at") == 1; }, 10000));
        if (name != "change")
        {
            ASSERT_EQ(client.ConnectToGuid(server->GetGUID(), ""), 0);
        }
        if (name == "change")
        {
            TransportKit::SystemAddress second = server->GetFacilitatorAddress(false);
            second.port = static_cast<uint16_t>(std::atoi(std::getenv("VELTO_NAT_SECOND")));
            server->ChangeFacilitatorAddress(second);
            PumpUntil([&] { return log.Count("Connected to facilitator at") == 2; }, 10000);
            report["second"] = server->GetFacilitatorAddress(false).ToString();
        }
        else if (name == "punch")
            PumpUntil([&] { return Count("OnConnectedToServer") == 1; }, 15000);
        else if (name == "gone")
            PumpUntil([&] { return Count("OnFailedToConnect 71") == 1; }, 15000);
        else
            PumpUntil([&] {
                return Count("OnFailedToConnect 73") == 1 && log.Count("Receiving NAT punchthrough attempt") == 1;
            }, 15000);
        // Anything more that would come.
        PumpUntil([] { return false; }, 100);
        report["serverGuid"] = server->GetGUID();
        report["serverPort"] = server->GetPort();
        report["players"] = server->GetPlayerCount();
    }
    report["clientGuid"] = client.GetGUID();
    report["clientPort"] = client.GetPort();
    report["clientPlayer"] = client.GetPlayerID();
    report["events"] = m_Recorder->m_Lines;
    report["log"] = Lines(log, server, &client);
    std::ofstream(reportPath) << report.dump() << "\n";
}

// A server that loses its facilitator reconnects once per loss and keeps its
// client, which joined by GUID and loses the facilitator too; nat_oracle.py
// kills and restarts the stand-in at one port while this runs.
TEST_F(NetworkNat, AServerFindsARestartedFacilitator)
{
    const char* reportPath = std::getenv("VELTO_NAT_REPORT");
    const char* kind = std::getenv("VELTO_NAT_CASE");
    if (reportPath == nullptr || kind == nullptr || std::string(kind) != "restart")
        GTEST_SKIP() << "run by nat_oracle.py";
    LogCapture log;
    NetworkManager& server = MakeManager();
    NetworkManager& client = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &server);
    server.SetDebugLevel(1);
    ASSERT_EQ(server.InitializeServer(4, 0, true), 0);
    ASSERT_TRUE(PumpUntil([&] { return log.Count("Connected to facilitator at") == 1; }, 10000));
    ASSERT_EQ(client.ConnectToGuid(server.GetGUID(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.GetPlayerID() == 1 && server.GetPlayerCount() == 1; }, 15000));
    // Two losses, each reconnected once to the stand-in started in its place:
    // the server's first connection, the client's, and two more of the server's.
    PumpUntil([&] { return log.Count("Connected to facilitator at") == 4; }, 40000);
    PumpUntil([] { return false; }, 100);
    const nlohmann::json report = {
        {"serverGuid", server.GetGUID()},
        {"clientGuid", client.GetGUID()},
        {"events", m_Recorder->m_Lines},
        {"clientPlayer", client.GetPlayerID()},
        {"players", server.GetPlayerCount()},
        {"log", Lines(log, &server, &client)},
    };
    std::ofstream(reportPath) << report.dump() << "\n";
}

} // namespace
