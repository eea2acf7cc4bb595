// The connection tester: its timers on a stepped clock, its packets by their
// first byte, and (when tester_oracle.py names a table of cases) whole tests
// against the tester stand-in, whose results the oracle maps itself.

#include "Runtime/network/clock/NetworkClock.h"
#include "Runtime/network/tests/NetworkTestSupport.h"
#include "Runtime/objects/model/tests/ObjectTestSupport.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <arpa/inet.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace
{

double g_Now = 1000.0;
double SteppedClock()
{
    return g_Now;
}

uint32_t Address(const char* text)
{
    in_addr value{};
    inet_pton(AF_INET, text, &value);
    return value.s_addr;
}

class NetworkTester : public NetworkLoopback
{
protected:
    void SetUp() override
    {
        NetworkLoopback::SetUp();
        SetNetworkClockForTesting(&SteppedClock);
        // No public address: every test is the NAT one.
        TransportKit::SetInterfaceAddressesForTesting({Address("192.168.1.5")});
    }
    void TearDown() override
    {
        TransportKit::SetInterfaceAddressesForTesting({});
        SetNetworkClockForTesting(nullptr);
        NetworkLoopback::TearDown();
    }
    // A tester address no service listens at: the connect attempt stays
    // open for its 6 s, longer than any of these tests.
    TransportKit::SystemAddress Silent() { return TransportKit::SystemAddress(Address("127.0.0.1"), 9); }
};

TEST_F(NetworkTester, AFailureBlocksTestsFor61SecondsFromItsStart)
{
    LogCapture log;
    NetworkManager& manager = MakeManager();
    manager.SetConnectionTesterAddress(Silent());
    ConnectionTester& tester = *manager.GetConnectionTester();
    // A result without its type byte, and a type past the kit's four.
    for (const std::vector<uint8_t>& result : {std::vector<uint8_t>{108}, std::vector<uint8_t>{108, 7}})
    {
        EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined);
        tester.HandlePacket(result.data(), uint32_t(result.size()), Silent());
        EXPECT_EQ(tester.GetStatus(), kTesterError);
        g_Now += 61.5;
    }
    EXPECT_EQ(log.Count("Connection Tester returned invalid NAT type."), 2);

    const double failedStart = g_Now;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined);
    const uint8_t noType[] = {108};
    tester.HandlePacket(noType, 1, Silent());
    g_Now = failedStart + 30.0;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterError) << "blocked 30 s after the failed start";
    EXPECT_FALSE(tester.IsTestRunning());
    g_Now = failedStart + 60.9;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterError);
    g_Now = failedStart + 61.0;
    EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined) << "61 s after, a forced test starts";
    EXPECT_TRUE(tester.IsTestRunning());
}

TEST_F(NetworkTester, ATestWithoutAnAnswerTimesOutOnceAfter60Seconds)
{
    NetworkManager& manager = MakeManager();
    manager.SetConnectionTesterAddress(Silent());
    EXPECT_EQ(manager.TestConnection(true, true), kTesterUndetermined);
    ConnectionTester& tester = *manager.GetConnectionTester();
    g_Now += 60.0;
    EXPECT_EQ(tester.Update(), kTesterUndetermined) << "60 s is not yet past the time-out";
    g_Now += 0.5;
    EXPECT_EQ(tester.Update(), kTesterError);
    EXPECT_FALSE(tester.IsTestRunning());
    EXPECT_EQ(tester.Update(), kTesterUndetermined) << "idle again, with nothing to report";
}

TEST_F(NetworkTester, AManagerWithoutATesterAddressRefusesTheTest)
{
    LogCapture log;
    NetworkManager& manager = MakeManager();
    unsetenv("VELTO_NETWORK_SERVICES");
    EXPECT_EQ(manager.TestConnection(false, false), kTesterError);
    EXPECT_EQ(log.Count("Cannot resolve connection tester address"), 1);
    EXPECT_EQ(manager.GetConnectionTester(), nullptr);
}

// One whole test per case against its stand-in, the results written for
// tester_oracle.py, which starts the stand-ins and knows the mapping.
TEST(NetworkTesterCases, AgainstTheStandins)
{
    const char* casesPath = std::getenv("VELTO_TESTER_CASES");
    const char* reportPath = std::getenv("VELTO_TESTER_REPORT");
    if (casesPath == nullptr || reportPath == nullptr)
        GTEST_SKIP() << "run by tester_oracle.py";
    std::ifstream casesFile(casesPath);
    const nlohmann::json cases = nlohmann::json::parse(casesFile);
    std::ofstream report(reportPath);
    for (const nlohmann::json& c : cases)
    {
        LogCapture log;
        TransportKit::SetInterfaceAddressesForTesting({Address(c["public"].get<bool>() ? "192.0.2.2" : "192.168.1.5")});
        NetworkManager* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
        if (c["server"].get<bool>())
        {
            ASSERT_EQ(manager->InitializeServer(4, 0, false), 0);
        }
        const bool nat = c["nat"].get<bool>();
        // The services file names the stand-in, as for a player.
        setenv("VELTO_NETWORK_SERVICES", c["services"].get<std::string>().c_str(), 1);
        int first = manager->TestConnection(nat, false);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (first == kTesterUndetermined && std::chrono::steady_clock::now() < end)
        {
            manager->NetworkUpdate();
            first = manager->TestConnection(nat, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Without force the cached result comes back, and nothing is sent.
        const int cached = manager->TestConnection(nat, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        manager->NetworkUpdate();
        report << nlohmann::json{{"name", c["name"]},
                                 {"result", first},
                                 {"cached", cached},
                                 {"gamePort", manager->GetPort()},
                                 {"invalidType", log.Count("Connection Tester returned invalid NAT type.")}}
                      .dump()
               << "\n";
        unsetenv("VELTO_NETWORK_SERVICES");
        manager->DisconnectWithTimeout(0, true);
        DestroyObjectAndFree(manager);
    }
    TransportKit::SetInterfaceAddressesForTesting({});
}

} // namespace
