#pragma once
// Two transport kit peers on loopback, a client connected to a server (its
// secure connections on when asked), and 10,000 reliable ordered packets of
// 100 bytes from the client to the server.

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <chrono>
#include <thread>
#include <vector>

namespace benchkit
{

constexpr int kPackets = 10000;
constexpr int kBytes = 100;

struct KitPair
{
    TransportKit::RakPeerInterface* server = TransportKit::RakPeerInterface::GetInstance();
    TransportKit::RakPeerInterface* client = TransportKit::RakPeerInterface::GetInstance();
    TransportKit::SystemAddress serverAddress;

    explicit KitPair(bool secure = false)
    {
        using namespace TransportKit;
        if (secure)
            server->InitializeSecurity();
        SocketDescriptor any(0, nullptr);
        server->Startup(2, 1, &any, 1);
        server->SetMaximumIncomingConnections(2);
        client->Startup(1, 1, &any, 1);
        client->Connect("127.0.0.1", server->GetInternalID().port, nullptr, 0);
        for (bool connected = false; !connected;)
        {
            if (Packet* packet = client->Receive())
            {
                connected = packet->data[0] == ID_CONNECTION_REQUEST_ACCEPTED;
                serverAddress = packet->systemAddress;
                client->DeallocatePacket(packet);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        while (Packet* packet = server->Receive())
            server->DeallocatePacket(packet);
    }

    /// The packets sent and every one of them received.
    void SendAndReceive()
    {
        using namespace TransportKit;
        std::vector<char> bytes(kBytes, 1);
        bytes[0] = static_cast<char>(kUserPacketEnum);
        for (int i = 0; i < kPackets; ++i)
            client->Send(bytes.data(), kBytes, HIGH_PRIORITY, RELIABLE_ORDERED, 0, serverAddress, false);
        for (int received = 0; received < kPackets;)
        {
            if (Packet* packet = server->Receive())
            {
                received += packet->data[0] == kUserPacketEnum;
                server->DeallocatePacket(packet);
            }
            else
                std::this_thread::yield();
        }
    }
};

} // namespace benchkit
