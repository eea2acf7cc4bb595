// A NAT facilitator on 127.0.0.1 for the tests:
//   facilitator_standin --log FILE [--port P] [--wrong-port] [--drop-target] [--full]
// A peer asks for a path to a GUID (open request). A GUID not connected here
// is answered "unknown target". Else the target is asked to get ready; once
// it is, both sides are told the other's address as seen here and a start
// 100 ms on, and punch. --wrong-port names to each side a sink socket of
// this program instead of the other, so both punches fail; the sink logs
// every datagram it takes, with its time. --drop-target closes the target's
// connection as soon as it is asked, so the asker hears "target gone".
// --port binds that port (a restarted facilitator at the same address);
// --full accepts no connection.
// Every message received and sent is one line of the log.

#include "Runtime/network/tests/standins/StandinLog.h"

#include "Host/TransportKit/include/TransportKit/NatPunchthroughClient.h"
#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace TransportKit;

namespace
{

constexpr Time kStartDelay = 100;

struct Pending
{
    SystemAddress asker;
    KitGUID askerGuid;
    KitGUID target;
};

struct Facilitator
{
    std::FILE* log = nullptr;
    RakPeerInterface* peer = nullptr;
    bool wrongPort = false;
    bool dropTarget = false;
    int sink = -1;
    uint16_t sinkPort = 0;
    std::vector<Pending> pending;

    void Send(const SystemAddress& to, const KitGUID& guid, const NatMessage& message, const char* event)
    {
        std::vector<unsigned char> bytes = EncodeNatMessage(message);
        peer->Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), HIGH_PRIORITY,
                   RELIABLE_ORDERED, 0, to, false);
        standin::LogSent(log, event, to, bytes.data(), uint32_t(bytes.size()), &guid);
    }

    // Every request waiting for a target that is gone is answered so.
    void TargetLost(const KitGUID& target)
    {
        for (const Pending& waiting : pending)
        {
            if (waiting.target == target)
                Send(waiting.asker, waiting.askerGuid, {kNatTargetGone, target.g}, "sent gone");
        }
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const Pending& p) { return p.target == target; }),
                      pending.end());
    }

    void OpenRequest(const Packet& packet, const NatMessage& message)
    {
        const KitGUID target(message.guid);
        const SystemAddress targetAddress = peer->GetSystemAddressFromGuid(target);
        if (targetAddress == UNASSIGNED_SYSTEM_ADDRESS)
        {
            Send(packet.systemAddress, packet.guid, {kNatUnknownTarget, message.guid}, "sent unknown");
            return;
        }
        pending.push_back({packet.systemAddress, packet.guid, target});
        Send(targetAddress, target, {kNatPrepare, packet.guid.g}, "sent prepare");
        if (dropTarget)
        {
            peer->CloseConnection(targetAddress, true, 0, LOW_PRIORITY);
            TargetLost(target);
        }
    }

    void Ready(const Packet& packet, const NatMessage& message)
    {
        const auto found = std::find_if(pending.begin(), pending.end(), [&](const Pending& p) {
            return p.askerGuid.g == message.guid && p.target == packet.guid;
        });
        if (found == pending.end())
            return;
        const Pending request = *found;
        pending.erase(found);
        const Time start = GetTime() + kStartDelay;
        NatMessage toAsker{kNatConnectAt, request.target.g, packet.systemAddress.binaryAddress,
                           wrongPort ? sinkPort : packet.systemAddress.port, start, true};
        NatMessage toTarget{kNatConnectAt, request.askerGuid.g, request.asker.binaryAddress,
                            wrongPort ? sinkPort : request.asker.port, start, false};
        Send(request.asker, request.askerGuid, toAsker, "sent connect at");
        Send(packet.systemAddress, packet.guid, toTarget, "sent connect at");
    }

    void Handle(const Packet& packet)
    {
        const uint8_t id = packet.length > 0 ? packet.data[0] : 0;
        NatMessage message;
        std::string error;
        switch (id)
        {
            case ID_NEW_INCOMING_CONNECTION:
                standin::LogMessage(log, "incoming", packet);
                return;
            case ID_DISCONNECTION_NOTIFICATION:
            case ID_CONNECTION_LOST:
                standin::LogMessage(log, "left", packet);
                TargetLost(packet.guid);
                pending.erase(std::remove_if(pending.begin(), pending.end(),
                                             [&](const Pending& p) { return p.askerGuid == packet.guid; }),
                              pending.end());
                return;
            default:
                break;
        }
        if (!DecodeNatMessage(packet.data, packet.length, message, error))
        {
            standin::LogMessage(log, "other", packet);
            return;
        }
        if (id == kNatOpenRequest)
        {
            standin::LogMessage(log, "open request", packet);
            OpenRequest(packet, message);
        }
        else if (id == kNatReady)
        {
            standin::LogMessage(log, "ready", packet);
            Ready(packet, message);
        }
        else
        {
            standin::LogMessage(log, "other", packet);
        }
    }

    // The sink: where --wrong-port sends both punches.
    bool OpenSink()
    {
        sink = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof(address);
        if (sink < 0 || bind(sink, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            getsockname(sink, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return false;
        sinkPort = ntohs(address.sin_port);
        return true;
    }

    void DrainSink()
    {
        unsigned char buffer[512];
        sockaddr_in from{};
        socklen_t size = sizeof(from);
        ssize_t length;
        while ((length = recvfrom(sink, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &size)) >= 0)
        {
            Packet datagram;
            datagram.systemAddress = SystemAddress(from.sin_addr.s_addr, ntohs(from.sin_port));
            datagram.data = buffer;
            datagram.length = uint32_t(length);
            standin::LogMessage(log, "sink", datagram, int64_t(GetTime()));
            size = sizeof(from);
        }
    }
};

} // namespace

constexpr const char* kUsage =
    "usage: facilitator_standin [--port P] [--log FILE] [--wrong-port] [--drop-target] [--full]\n"
    "A NAT punch-through facilitator: a connected peer asks for a path to another\n"
    "connected peer by its GUID; both are told the other's address as seen here\n"
    "and punch. --wrong-port and --drop-target make the punch fail, --full\n"
    "accepts no connection.";

int main(int argc, char** argv)
{
    if (standin::PrintedHelp(argc, argv, kUsage))
        return 0;
    const int port = standin::PortOption(argc, argv);
    Facilitator facilitator;
    facilitator.log = std::fopen(standin::Option(argc, argv, "--log", "/dev/null").c_str(), "w");
    facilitator.wrongPort = standin::Flag(argc, argv, "--wrong-port");
    facilitator.dropTarget = standin::Flag(argc, argv, "--drop-target");
    facilitator.peer = RakPeerInterface::GetInstance();
    SocketDescriptor loopback(static_cast<uint16_t>(port), "127.0.0.1");
    if (facilitator.log == nullptr || port < 0 || port > 65535 || !facilitator.OpenSink() ||
        !facilitator.peer->Startup(32, 1, &loopback, 1))
        return 1;
    facilitator.peer->SetMaximumIncomingConnections(standin::Flag(argc, argv, "--full") ? 0 : 16);
    standin::AnnouncePort(facilitator.peer->GetInternalID().port);
    while (standin::KeepRunning())
    {
        while (Packet* packet = facilitator.peer->Receive())
        {
            facilitator.Handle(*packet);
            facilitator.peer->DeallocatePacket(packet);
        }
        facilitator.DrainSink();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RakPeerInterface::DestroyInstance(facilitator.peer);
    close(facilitator.sink);
    std::fclose(facilitator.log);
    return 0;
}
