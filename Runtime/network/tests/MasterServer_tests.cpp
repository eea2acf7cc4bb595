// The master server's client: the host list's reader over crafted tables,
// and (when master_oracle.py names a stand-in) a whole session: a server
// registers, a query lists it, a client joins it, the periodic update
// carries the join, the row goes away, on a stepped network clock.

#include "Runtime/network/clock/NetworkClock.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/tests/HostRowFixture.h"
#include "Runtime/network/tests/NetworkTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace
{

double g_MasterNow = 5000.0;
double MasterClock()
{
    return g_MasterNow;
}

TEST(NetworkHostList, RowsThatAreNotHostsAreSkippedWithTheirReport)
{
    LogCapture log;
    TransportKit::DatabaseTable table;
    table.rows.push_back(HostRow(PackHostAddresses({"10.0.0.2", "192.0.2.9"}), 25000));
    table.rows.push_back(HostRow(std::vector<uint8_t>(20, '1'), 25001)); // not whole 16-byte slots
    table.rows.push_back(HostRow(PackHostAddresses({"10.0.0.3"}), 25002, false));
    table.rows.push_back(HostRow(PackHostAddresses({"10.0.0.4"}), 0));
    std::vector<uint8_t> slots = PackHostAddresses({"10.0.0.5", "", "10.0.0.6"});
    table.rows.push_back(HostRow(slots, 25003));
    const std::vector<uint8_t> bytes = TransportKit::WriteDatabaseTable(table);
    const std::vector<HostEntry> hosts = ParseHostList(bytes.data(), bytes.size(), "velto-race");
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0].IP, (std::vector<std::string>{"10.0.0.2", "192.0.2.9"}));
    EXPECT_EQ(hosts[0].connectedPlayers, 3) << "numbers are truncated";
    EXPECT_EQ(hosts[0].gameType, "velto-race");
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].guid, "1234");
    EXPECT_TRUE(hosts[1].IP.empty());
    EXPECT_EQ(hosts[2].IP, std::vector<std::string>{"10.0.0.5"}) << "the first empty slot ends the list";
    EXPECT_EQ(log.Count("Malformed data inside IP information packet. Size was 20.000000"), 1);
    EXPECT_EQ(log.Count("Received malformed data in the host list from the master server"), 2);

    // Cut anywhere, the table is no table: no hosts, one report.
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_TRUE(ParseHostList(bytes.data(), cut, "velto-race").empty()) << cut;
    // A count that promises more than the bytes can hold is refused before
    // anything is made of it.
    const uint8_t huge[] = {0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(ParseHostList(huge, sizeof(huge), "velto-race").empty());
}

class NetworkMasterServer : public NetworkLoopback
{
protected:
    void SetUp() override
    {
        NetworkLoopback::SetUp();
        SetNetworkClockForTesting(&MasterClock);
        m_Master = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(ClassID(MasterServerInterface)));
        SetManagerInSlot(kMasterServerInterfaceSlot, m_Master);
    }
    void TearDown() override
    {
        NetworkLoopback::TearDown();
        SetManagerInSlot(kMasterServerInterfaceSlot, nullptr);
        DestroyObjectAndFree(m_Master);
        SetNetworkClockForTesting(nullptr);
    }
    bool PumpAll(const std::function<bool()>& done)
    {
        return PumpUntil([&] {
            m_Master->NetworkUpdate();
            return done();
        });
    }
    int Count(const std::string& line) const
    {
        return int(std::count(m_Recorder->m_Lines.begin(), m_Recorder->m_Lines.end(), line));
    }
    MasterServerInterface* m_Master = nullptr;
};

nlohmann::json HostJson(const HostEntry& host)
{
    return {{"useNat", host.useNat},     {"gameType", host.gameType},   {"gameName", host.gameName},
            {"connectedPlayers", host.connectedPlayers}, {"playerLimit", host.playerLimit},
            {"IP", host.IP},             {"port", host.port},           {"passwordProtected", host.passwordProtected},
            {"comment", host.comment},   {"guid", host.guid}};
}

TEST_F(NetworkMasterServer, RegistrationRefusalsRaiseTheirEvents)
{
    LogCapture log;
    NetworkManager& server = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &server);
    m_Master->RegisterHost("", "Hill Cup", "");
    m_Master->RegisterHost("velto-race", "", "");
    m_Master->RegisterHost("velto-race", "Hill Cup", "");
    EXPECT_EQ(m_Recorder->m_Lines,
              (std::vector<std::string>{"OnMasterServerEvent 0", "OnMasterServerEvent 1", "OnMasterServerEvent 2"}));
    EXPECT_EQ(log.Count("It's not possible to register a host until it is running."), 1);
    m_Master->QueryHostList("");
    EXPECT_EQ(log.Count("Empty game type given in QueryHostList(), aborting query."), 1);
}

// One session against master_standin, its record written for
// master_oracle.py, which compares it with the stand-in's log.
TEST_F(NetworkMasterServer, ASessionAgainstTheStandin)
{
    const char* reportPath = std::getenv("VELTO_MASTER_REPORT");
    if (reportPath == nullptr || std::getenv("VELTO_NETWORK_SERVICES") == nullptr)
        GTEST_SKIP() << "run by master_oracle.py";
    const bool dedicated = std::getenv("VELTO_MASTER_DEDICATED") != nullptr;
    const bool nat = std::getenv("VELTO_MASTER_NAT") != nullptr;
    LogCapture log;
    nlohmann::json report;
    NetworkManager& server = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &server);
    server.SetIncomingPassword("pässword");
    ASSERT_EQ(server.InitializeServer(7, 0, nat), 0);
    m_Master->SetDedicatedServer(dedicated);
    m_Master->SetUpdateRate(10);
    m_Master->RegisterHost("velto-race", "Hill Cup", "night run");
    ASSERT_TRUE(PumpAll([&] { return m_Master->GetHostIdentifier() != -1; }));
    report["identifier"] = m_Master->GetHostIdentifier();
    report["server"] = {{"port", server.GetPort()}, {"guid", server.GetGUID()}, {"maxConnections", 7},
                        {"dedicated", dedicated}, {"password", true}, {"nat", nat}};

    m_Master->QueryHostList("velto-race");
    ASSERT_TRUE(PumpAll([&] { return Count("OnMasterServerEvent 4") == 1; }));
    ASSERT_EQ(m_Master->GetHostList().size(), 1u);
    report["first"] = HostJson(m_Master->GetHostList()[0]);

    // The client joins by the listed address and port.
    const HostEntry host = m_Master->GetHostList()[0];
    NetworkManager& client = MakeManager();
    ASSERT_FALSE(host.IP.empty());
    ASSERT_EQ(client.Connect(host.IP[0], host.port, 0, "pässword"), 0);
    ASSERT_TRUE(PumpAll([&] { return client.GetPlayerID() == 1 && server.GetPlayerCount() == 1; }));
    report["joined"] = Count("OnConnectedToServer");

    // Within the update rate nothing is sent; past it the join goes out.
    g_MasterNow += 9.5;
    PumpAll([] { return true; });
    g_MasterNow += 1.0;
    m_Master->NetworkUpdate();
    m_Master->QueryHostList("velto-race");
    ASSERT_TRUE(PumpAll([&] { return Count("OnMasterServerEvent 4") == 2; }));
    ASSERT_EQ(m_Master->GetHostList().size(), 1u);
    report["updated"] = HostJson(m_Master->GetHostList()[0]);

    m_Master->UnregisterHost();
    g_MasterNow += 1.0;
    m_Master->QueryHostList("velto-race");
    ASSERT_TRUE(PumpAll([&] { return Count("OnMasterServerEvent 4") == 3; }));
    report["afterUnregister"] = m_Master->GetHostList().size();
    report["events"] = m_Recorder->m_Lines;
    const char* motd = std::getenv("VELTO_MASTER_MOTD");
    report["motd"] = motd != nullptr ? log.Count(std::string("Message from master server: ") + motd) : 0;
    std::ofstream(reportPath) << report.dump() << "\n";
}

} // namespace

namespace
{

// A client's query, or a server's registration, against the stand-in the
// services file names; what came of it written for master_oracle.py.
TEST_F(NetworkMasterServer, OneRequestAgainstTheStandin)
{
    const char* reportPath = std::getenv("VELTO_MASTER_REPORT");
    const char* role = std::getenv("VELTO_MASTER_ROLE");
    if (reportPath == nullptr || role == nullptr || std::getenv("VELTO_NETWORK_SERVICES") == nullptr)
        GTEST_SKIP() << "run by master_oracle.py";
    LogCapture log;
    NetworkManager& network = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &network);
    const bool server = std::string(role) == "server";
    if (server)
    {
        ASSERT_EQ(network.InitializeServer(7, 0, false), 0);
        m_Master->RegisterHost("velto-race", "Hill Cup", "night run");
        PumpAll([&] { return Count("OnMasterServerEvent 3") == 1; });
    }
    else
    {
        m_Master->QueryHostList("velto-race");
        PumpAll([&] {
            return Count("OnMasterServerEvent 4") == 1 || Count("OnFailedToConnectToMasterServer 22") == 1;
        });
    }
    const nlohmann::json report = {
        {"events", m_Recorder->m_Lines},
        {"hosts", m_Master->GetHostList().size()},
        {"identifier", m_Master->GetHostIdentifier()},
        {"masterPort", m_Master->GetMasterServerAddress().port},
        {"port", network.GetPort()},
        {"malformed", log.Count("Received malformed data in the host list from the master server")},
    };
    std::ofstream(reportPath) << report.dump() << "\n";
}

} // namespace
