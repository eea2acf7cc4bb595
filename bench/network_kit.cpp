// 10,000 reliable ordered packets of 100 bytes from one peer to another on
// loopback: through the transport kit (its threads serve the hosts) against
// two bare ENet hosts served in one loop. Processor time of the whole
// process, so the kit's threads count.
// A round trip of one reliable ordered packet of 16 and of 100 bytes on
// loopback: a client sends, a thread of the server's echoes it back, each
// side looking for packets without pause; through the kit against a plain
// ENet program doing the same. Latency is the wall time of a round trip.

#include "bench/BenchKitPair.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace
{

using benchkit::kBytes;
using benchkit::kPackets;

void BM_Kit(benchmark::State& state)
{
    // Google Benchmark may call this function several times while it settles on an iteration
    // count. A static pair is built on the first call, before the timed loop, and every later call
    // uses the same connection.
    static benchkit::KitPair pair;
    for (auto _ : state)
        pair.SendAndReceive();
}

// Two hosts in one process, already connected to each other when the constructor returns, so users
// can send through toServer at once.
struct ENetPair
{
    ENetHost* server = nullptr;
    ENetHost* client = nullptr;
    ENetPeer* toServer = nullptr;

    ENetPair()
    {
        enet_initialize();
        // Port 0 lets the system pick a free port; it is read back from the server's socket below
        // and becomes the client's target.
        ENetAddress any{ENET_HOST_ANY, 0};
        server = enet_host_create(&any, 2, 4, 0, 0);
        ENetAddress bound{};
        enet_socket_get_address(server->socket, &bound);
        client = enet_host_create(nullptr, 1, 4, 0, 0);
        ENetAddress target{};
        enet_address_set_host_ip(&target, "127.0.0.1");
        target.port = bound.port;
        toServer = enet_host_connect(client, &target, 4, 0);
        // The handshake needs answers from both ends, so one thread serves them in turn, waiting
        // up to 1 ms in each call. Each host reports its own connect event: the client's and the
        // server's make 2.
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
        // enet_peer_send queues the packet and does not transmit it; the flush after the loop
        // starts the sending.
        for (int i = 0; i < kPackets; ++i)
            enet_peer_send(pair.toServer, 0, enet_packet_create(bytes.data(), kBytes, ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pair.client);
        for (int received = 0; received < kPackets;)
        {
            ENetEvent event;
            // The client has to be served while the server receives: this call takes in
            // acknowledgements and sends what is still queued or must be resent. Without it the
            // count could stay below kPackets and the loop would not end.
            enet_host_service(pair.client, &event, 0);
            while (enet_host_service(pair.server, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    ++received;
                    // A receive event hands the packet to the caller, who must destroy it.
                    enet_packet_destroy(event.packet);
                }
            }
        }
    }
}

/// A server thread that sends back every user packet it receives.
struct KitEcho
{
    benchkit::KitPair pair;
    std::atomic<bool> running{true};
    // Members are initialised in the order of declaration, so this one must stay last: the thread
    // starts here and uses pair and running at once.
    std::thread echo{[this] {
        using namespace TransportKit;
        while (running)
        {
            Packet* packet = pair.server->Receive();
            if (packet == nullptr)
            {
                std::this_thread::yield();
                continue;
            }
            // The first byte tells the kind of message. User packets go back unchanged, so the
            // client knows the echo by the same byte; other kinds are just freed.
            if (packet->data[0] == kUserPacketEnum)
                pair.server->Send(reinterpret_cast<const char*>(packet->data), packet->length, HIGH_PRIORITY,
                                  RELIABLE_ORDERED, 0, packet->systemAddress, false);
            pair.server->DeallocatePacket(packet);
        }
    }};

    ~KitEcho()
    {
        // The flag must be cleared before the join, or the loop would not end and the join would
        // wait forever.
        running = false;
        echo.join();
    }
};

void BM_KitRoundTrip(benchmark::State& state)
{
    using namespace TransportKit;
    static KitEcho pair;
    std::vector<char> bytes(static_cast<size_t>(state.range(0)), 1);
    // The identifier is part of the measured size: at 16 bytes, 15 bytes of filler follow it.
    bytes[0] = static_cast<char>(kUserPacketEnum);
    for (auto _ : state)
    {
        pair.pair.client->Send(bytes.data(), static_cast<uint32_t>(bytes.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                               pair.pair.serverAddress, false);
        // One packet is under way at a time, so an iteration lasts a whole round trip. Messages of
        // other kinds are freed and the wait goes on.
        for (bool back = false; !back;)
        {
            Packet* packet = pair.pair.client->Receive();
            if (packet == nullptr)
                continue;
            back = packet->data[0] == kUserPacketEnum;
            pair.pair.client->DeallocatePacket(packet);
        }
    }
}

struct ENetEcho
{
    ENetPair pair;
    std::atomic<bool> running{true};
    // An ENet host must not be used by two threads at once. From here on this thread alone touches
    // the server, and the benchmark's thread the client.
    std::thread echo{[this] {
        while (running)
        {
            ENetEvent event;
            if (enet_host_service(pair.server, &event, 0) <= 0)
                continue;
            if (event.type != ENET_EVENT_TYPE_RECEIVE)
                continue;
            // The new packet copies the data, so the received one can be destroyed right after.
            enet_peer_send(event.peer, 0,
                           enet_packet_create(event.packet->data, event.packet->dataLength, ENET_PACKET_FLAG_RELIABLE));
            enet_packet_destroy(event.packet);
            // Sends the echo now; otherwise it would stay queued until the next service call.
            enet_host_flush(pair.server);
        }
    }};

    ~ENetEcho()
    {
        running = false;
        echo.join();
    }
};

void BM_ENetRoundTrip(benchmark::State& state)
{
    static ENetEcho pair;
    std::vector<char> bytes(static_cast<size_t>(state.range(0)), 1);
    for (auto _ : state)
    {
        enet_peer_send(pair.pair.toServer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
        enet_host_flush(pair.pair.client);
        for (bool back = false; !back;)
        {
            ENetEvent event;
            if (enet_host_service(pair.pair.client, &event, 0) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
            {
                back = true;
                enet_packet_destroy(event.packet);
            }
        }
    }
}

BENCHMARK(BM_Kit)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ENet)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
// The argument and the processor-time setting become part of the name, as in
// BM_KitRoundTrip/16/process_time, which main uses to look up the result.
BENCHMARK(BM_KitRoundTrip)->Arg(16)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ENetRoundTrip)->Arg(16)->Arg(100)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintRatio("network_kit_reliable_packets_vs_enet", reporter.Time("BM_Kit/process_time"),
               reporter.Time("BM_ENet/process_time"), reporter.Unit("BM_Kit/process_time"), "<= 1.2");
    // These sizes must match the Arg values registered above, since the names are built from them.
    for (const char* bytes : {"16", "100"})
    {
        const std::string kit = std::string("BM_KitRoundTrip/") + bytes + "/process_time";
        const std::string enet = std::string("BM_ENetRoundTrip/") + bytes + "/process_time";
        PrintRatio(std::string("network_kit_round_trip_") + bytes + "_bytes_vs_enet", reporter.WallTime(kit),
                   reporter.WallTime(enet), reporter.Unit(kit), "<= 2 (wall)");
        PrintRatio(std::string("network_kit_round_trip_") + bytes + "_bytes_processor_vs_enet", reporter.Time(kit),
                   reporter.Time(enet), reporter.Unit(kit), "informative");
    }
    return 0;
}
