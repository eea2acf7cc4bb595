// The master server's client: the host list's reader over crafted tables,
// and the registration's refusals. Sessions against the master stand-in
// run in player processes (master_oracle.py).

#include "Runtime/network/clock/NetworkClock.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/tests/HostRowFixture.h"
#include "Runtime/network/tests/NetworkTestSupport.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

namespace
{

// Nothing here advances this value, so time stands still for code that reads the network clock
// while the fixture's clock is installed.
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
    // Five rows give three hosts. The row with 20 address bytes stays as hosts[1] with an empty IP
    // list, while the row built with false and the row with 0 for its number drop out, one report
    // each. The fifth row therefore lands at index 2.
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
        // The slot is emptied before the object is destroyed, so it never points at freed memory.
        // The test clock goes last, after the manager that may read it.
        SetManagerInSlot(kMasterServerInterfaceSlot, nullptr);
        DestroyObjectAndFree(m_Master);
        SetNetworkClockForTesting(nullptr);
    }
    MasterServerInterface* m_Master = nullptr;
};

TEST_F(NetworkMasterServer, RegistrationRefusalsRaiseTheirEvents)
{
    LogCapture log;
    NetworkManager& server = MakeManager();
    SetManagerInSlot(kNetworkManagerSlot, &server);
    // Each call gets one step further through the checks: the empty game type raises event 0, the
    // empty name event 1, and with both given the refusal is event 2, because InitializeServer was
    // never called on the manager in the slot. Reordering the checks would change which event a
    // script sees for a call with several mistakes.
    m_Master->RegisterHost("", "Hill Cup", "");
    m_Master->RegisterHost("velto-race", "", "");
    m_Master->RegisterHost("velto-race", "Hill Cup", "");
    EXPECT_EQ(m_Recorder->m_Lines,
              (std::vector<std::string>{"OnMasterServerEvent 0", "OnMasterServerEvent 1", "OnMasterServerEvent 2"}));
    EXPECT_EQ(log.Count("It's not possible to register a host until it is running."), 1);
    // The recorder was compared before this call, so the query is judged by its log line alone.
    m_Master->QueryHostList("");
    EXPECT_EQ(log.Count("Empty game type given in QueryHostList(), aborting query."), 1);
}

} // namespace
