// Scripts' pings through the manager's one ping thread. Where this process
// may not open ICMP datagram sockets (net.ipv4.ping_group_range leaves its
// group out, as on the build machines) every ping ends done with -1 and a
// report naming that setting; where it may (ping_oracle.py runs these tests
// in a network namespace of their own) a ping to loopback comes back, and
// the results go to the file VELTO_PING_REPORT names for the Python ping to
// be compared with.

#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/network/ping/PingTime.h"

#include <nlohmann/json.hpp>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace
{

bool MayOpenPingSockets()
{
    const int socketFd = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    if (socketFd < 0)
        return false;
    close(socketFd);
    return true;
}

std::string EchoHex()
{
    const EchoRequest request = BuildEchoRequest();
    return BytesToHex(request.data(), request.size());
}

class NetworkPings : public NetworkScripts
{
protected:
    void StartPings(const char* addresses)
    {
        Call("Pings", "Start", {CreateScriptingString(addresses)});
    }

    /// Pumps until every ping is done, each taking up to its second.
    std::string PollWhenDone(int pings)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2 * pings + 1);
        while (std::chrono::steady_clock::now() < end &&
               !*static_cast<MonoBoolean*>(mono_object_unbox(Call("Pings", "AllDone"))))
        {
            m_Manager->NetworkUpdate();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return CallText("Pings", "Poll");
    }

    void TearDown() override
    {
        Call("Pings", "DestroyAll");
        Call("Pings", "Forget");
        NetworkScripts::TearDown();
    }

    void Report(const nlohmann::json& entries)
    {
        if (const char* path = std::getenv("VELTO_PING_REPORT"))
            std::ofstream(path, std::ios::app) << entries.dump() << "\n";
    }
};

TEST_F(NetworkPings, PingsRunOneAfterAnotherAndEndDone)
{
    // Loopback twice (the second waits for the first and a pump), a
    // documentation address no route leads to, and text that is no address.
    StartPings("127.0.0.1 127.0.0.1 192.0.2.77 nowhere");
    // The first starts at once and the rest wait for it; but a ping that has
    // ended before the next is added (a refused socket fails at once) lets
    // that one start at once too, so fewer may wait.
    EXPECT_LE(m_Manager->GetPings().GetWaitingCount(), 3u);
    const std::string results = PollWhenDone(4);
    if (MayOpenPingSockets())
    {
        std::vector<std::string> rows;
        std::stringstream split(results);
        for (std::string row; std::getline(split, row, '|');)
            rows.push_back(row);
        ASSERT_EQ(rows.size(), 4u) << results;
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(rows[i].rfind("True ", 0), 0u) << rows[i];
            EXPECT_NE(rows[i].find(" 127.0.0.1"), std::string::npos);
            EXPECT_EQ(rows[i].find(" -1 "), std::string::npos) << "loopback answers: " << rows[i];
        }
        EXPECT_EQ(rows[2], "True -1 192.0.2.77");
        EXPECT_EQ(rows[3], "True -1 nowhere");
        Report({{"results", rows}, {"request", EchoHex()}});
    }
    else
    {
        EXPECT_EQ(results, "True -1 127.0.0.1|True -1 127.0.0.1|True -1 192.0.2.77|True -1 nowhere");
        EXPECT_EQ(m_Log.Count("Ping: Error creating socket: Permission denied (ICMP datagram sockets are open only "
                              "to the groups in net.ipv4.ping_group_range)"),
                  3);
        Report({{"refused", true}});
    }
    EXPECT_EQ(m_Log.Count("Ping: \"nowhere\" is not a dotted IPv4 address"), 1);
}

TEST_F(NetworkPings, AGivenUpPingAnswersNothingAndTheThreadKeepsItAlive)
{
    // Given up while its measurement runs (or waits): the thread still holds
    // it and releases it when done (clean under the address sanitizer).
    StartPings("127.0.0.1 192.0.2.78 ");
    Call("Pings", "DestroyAll");
    EXPECT_EQ(CallText("Pings", "Poll"), "False -1 |False -1 |False -1 ");
    // The empty address is refused with its report once it runs.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end && m_Log.Count("No IP present in PingTime structure.") == 0)
    {
        m_Manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m_Log.Count("No IP present in PingTime structure."), 1);
    EXPECT_EQ(m_Manager->GetPings().GetWaitingCount(), 0u);
}

TEST_F(NetworkPings, TheFinalizerReleasesAForgottenPing)
{
    const int before = PingTime::GetLiveCount();
    StartPings("127.0.0.1");
    EXPECT_EQ(PingTime::GetLiveCount(), before + 1);
    // The finalizer gives up the managed reference; the thread's goes when
    // its measurement ends (within its second), and frees the ping. The
    // collector scans stacks conservatively, so a collection may still see
    // the forgotten ping: collect again until it is gone.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (PingTime::GetLiveCount() != before && std::chrono::steady_clock::now() < end)
    {
        Call("Pings", "Forget");
        m_Manager->NetworkUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(PingTime::GetLiveCount(), before) << "the forgotten ping is still alive";
}

} // namespace
