// A 4-player server under a flood of forged ENet connects that never
// complete (connect_flood.py, 100 a second for 30 s, another process): real
// clients still connect within 2 s of their first try, and the server's
// memory stays flat while the flood goes on.

#include "Runtime/network/tests/NetworkTestSupport.h"

#include "Runtime/core/memory/MemoryManager.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace
{

using Clock = std::chrono::steady_clock;

int MillisecondsSince(Clock::time_point start)
{
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

} // namespace

TEST_F(NetworkLoopback, AFloodOfHalfOpenConnectsLocksNoRealClientOut)
{
    constexpr int kFloodMs = 30000;
    NetworkManager& server = MakeManager();
    NetworkManager& first = MakeManager();
    NetworkManager& second = MakeManager();
    ASSERT_EQ(server.InitializeServer(4, 0, false), 0);
    const std::string command = std::string(VELTO_PYTHON) + " " + VELTO_CONNECT_FLOOD + " --rate 100 --seconds " +
                                std::to_string(kFloodMs / 1000) + " --target " + std::to_string(PortOf(server));
    FILE* flood = popen(command.c_str(), "r");
    ASSERT_NE(flood, nullptr);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof(line), flood), nullptr);
    ASSERT_EQ(std::string(line), "FLOODING\n");
    const Clock::time_point start = Clock::now();
    // A second of flood first: 100 half-open links, more than the server's peers.
    PumpUntil([] { return false; }, 1000);

    struct Join
    {
        const char* name;
        NetworkManager* client;
        int players;
    };
    for (const Join& join : {Join{"first", &first, 1}, Join{"second", &second, 2}})
    {
        const Clock::time_point tried = Clock::now();
        ASSERT_EQ(join.client->Connect("127.0.0.1", PortOf(server), 0, ""), 0) << join.name;
        EXPECT_TRUE(PumpUntil([&] { return join.client->IsClient() && server.GetPlayerCount() == join.players; },
                              2000))
            << "the " << join.name << " client did not connect within 2 s: " << MillisecondsSince(tried) << " ms";
        PumpUntil([] { return false; }, 1000);
    }

    // The flood goes on over both players: what it costs the server stays put.
    PumpUntil([] { return false; }, 2000);
    const size_t before = GetMemoryManager().GetTotalAllocatedMemory();
    PumpUntil([] { return false; }, kFloodMs - 1000 - MillisecondsSince(start));
    const size_t after = GetMemoryManager().GetTotalAllocatedMemory();
    EXPECT_LT(after, before + 64 * 1024) << "from " << before << " to " << after << " bytes under the flood";
    EXPECT_EQ(server.GetPlayerCount(), 2);

    int sent = 0, answers = 0;
    EXPECT_EQ(std::fscanf(flood, "SENT %d ANSWERS %d", &sent, &answers), 2);
    EXPECT_EQ(pclose(flood), 0);
    // The flood did reach the server, at about its rate.
    EXPECT_GT(sent, kFloodMs / 10 * 9 / 10);
    EXPECT_GT(answers, 0);
}
