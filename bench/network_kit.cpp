// 10,000 reliable ordered packets of 100 bytes from one peer to another on
// loopback: through the transport kit (its threads serve the hosts) against
// two bare ENet hosts served in one loop. Processor time of the whole
// process, so the kit's threads count.

#include "bench/BenchKitPair.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{

using benchkit::kBytes;
using benchkit::kPackets;

void BM_Kit(benchmark::State& state)
{
    static benchkit::KitPair pair;
    for (auto _ : state)
        pair.SendAndReceive();
}

struct ENetPair
{
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* toServer = nullptr;

    ENetPair()
    {
        enet_initialize();
        ENetAddress any{ENET_HOST_ANY, 0};
        server = enet_host_create(&any, 2, 4, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(server->socket, &bound);
        client = enet_host_create(nullptr, 1, 4, 0, 0);
        ENetAddress target{};
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = bound.port;
        toServer = enet_host_connect(client, &target, 4, 0);
        for (int connected = 0; connected < 2;)
        {
            ENetEvent event;
            if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                ++connected;
            if (enet_host_service(server, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                ++connected;
        }
    }
};

void BM_ENet(benchmark::State& state)
{
    static ENetPair pair;
    std::vector<char> bytes(kBytes, 1);
    for (auto _ : state)
    {
        for (int i = 0; i < kPackets; ++i)
            enet_peer_send(pair.toServer, 0, enet_packet_create(bytes.data(), kBytes, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pair.client);
        for (int received = 0; received < kPackets;)
        {
            ENetEvent event;
            enet_host_service(pair.client, &event, 0);
            while (enet_host_service(pair.server, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    ++received;
                    enet_packet_destroy(event.packet);
                }
            }
        }
    }
}

BENCHMARK(BM_Kit)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENet)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("network_kit_reliable_packets_vs_enet", reporter.Time("BM_Kit/process_time"),
               reporter.Time("BM_ENet/process_time"), reporter.Unit("BM_Kit/process_time"), "<= 1.2");
    return 0;
}
