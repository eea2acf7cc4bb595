// A connection tester service on 127.0.0.1 for the tests:
//   tester_standin [--port P] --log FILE [--unreachable] [--nat-type K]
// On a test request (253 and the game port) it connects back to that port
// from its own, so the game's peer sees a new connection from the tester's
// address; with --unreachable it answers 254 instead. On a NAT-type request
// it answers 108 and K (0 when not given).

#include "Runtime/network/tests/standins/StandinLog.h"

#include "Host/TransportKit/include/TransportKit/NatTypeDetectionClient.h"
#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <cstdlib>
#include <thread>

using namespace TransportKit;

constexpr const char* kUsage =
    "usage: tester_standin [--port P] [--log FILE] [--unreachable] [--nat-type K]\n"
    "A connection tester service. A public-address test (253 and the game's port) is\n"
    "answered by connecting back to that port; with --unreachable by 254 instead.\n"
    "A NAT-type request is answered 108 and K (default 0).";

int main(int argc, char** argv)
{
    if (standin::PrintedHelp(argc, argv, kUsage))
        return 0;
    const int port = standin::PortOption(argc, argv);
    std::FILE* log = std::fopen(standin::Option(argc, argv, "--log", "/dev/null").c_str(), "w");
    const bool unreachable = standin::Flag(argc, argv, "--unreachable");
    const int natType = std::atoi(standin::Option(argc, argv, "--nat-type", "0").c_str());
    RakPeerInterface* peer = RakPeerInterface::GetInstance();
    SocketDescriptor loopback(static_cast<uint16_t>(port), "127.0.0.1");
    if (log == nullptr || port < 0 || !peer->Startup(16, 1, &loopback, 1))
        return 1;
    peer->SetMaximumIncomingConnections(8);
    standin::AnnouncePort(peer->GetInternalID().port);
    while (standin::KeepRunning())
    {
        while (Packet* packet = peer->Receive())
        {
            const uint8_t id = packet->length > 0 ? packet->data[0] : 0;
            if (id == 253 && packet->length >= 5)
            {
                standin::LogMessage(log, "test request", *packet);
                const int port = packet->data[1] << 24 | packet->data[2] << 16 | packet->data[3] << 8 | packet->data[4];
                if (unreachable)
                {
                    const char answer = char(254);
                    peer->Send(&answer, 1, HIGH_PRIORITY, RELIABLE, 0, packet->systemAddress, false);
                }
                else
                    peer->Connect("127.0.0.1", static_cast<uint16_t>(port), nullptr, 0, 12, 500);
            }
            else if (id == ID_NAT_TYPE_DETECTION_REQUEST)
            {
                standin::LogMessage(log, "nat request", *packet);
                const char answer[2] = {char(ID_NAT_TYPE_DETECTION_RESULT), char(natType)};
                peer->Send(answer, 2, HIGH_PRIORITY, RELIABLE, 0, packet->systemAddress, false);
            }
            else
                standin::LogMessage(log, "other", *packet);
            peer->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    RakPeerInterface::DestroyInstance(peer);
    std::fclose(log);
    return 0;
}
