// Sealed packets on arbitrary bytes: the input is cut into packets (a
// length byte, then that many bytes), each opened under one fixed key. None
// opens (the key is not the input's to know) and none crashes; a packet the
// kit sealed itself, with one byte of the input flipped into it, never
// opens either, and the untouched one opens once only.
//
// Then the handshake's keys: the input's first 32 bytes are a client's
// public key in a connection request, and its next 32 a server's in an
// acceptance. What the request and acceptance carry is read back, and a
// server seal is agreed with whatever key came (an unusable key agrees
// nothing, and the kit refuses the request). When packets follow those 64
// bytes (channel byte, flip byte, length byte, bytes), a client of a secret
// of the input agrees with a fixed server through the messages and sends
// them to the server: an untouched one opens once on its own channel; a
// flipped one, one moved to another channel and a repeat never open (what
// the peer's receive turns into 26 and a closed connection).
//
// Last, through two peers: a secure server and its client behind a relay
// the harness serves (SealedRelayPeers.h). The input's bytes after the
// first two go as one reliable packet from the client; with bit 0 of the
// first byte set, the relay flips a byte of the datagram that carries it
// (at the first byte's upper bits, with the second byte as the mask). Whole,
// the packet arrives as sent; flipped, it never arrives, the server hands
// out 26 and then the connection's loss (20), the client is told (19), and
// the next input connects again.

#include "Host/TransportKit/KitConnectionSeal.h"
#include "Host/TransportKit/KitWire.h"
#include "fuzz/SealedRelayPeers.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace TransportKit;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

namespace
{
constexpr unsigned kChannels = 4;

Seal::Key KeyAt(const uint8_t* data, size_t size, size_t at)
{
    Seal::Key key{};
    if (at < size)
        std::memcpy(key.data(), data + at, std::min(key.size(), size - at));
    return key;
}

/// A request carrying the key, decoded again.
bool RequestKey(const Seal::Key& key, Seal::Key& carried)
{
    Wire::ConnectRequest request;
    request.password = "pw";
    request.hasKey = true;
    request.publicKey = key;
    const std::vector<unsigned char> bytes = Wire::Encode(request);
    Wire::ConnectRequest back;
    std::string error;
    if (!Wire::Decode(bytes.data(), bytes.size(), back, error) || !back.hasKey)
        return false;
    carried = back.publicKey;
    return true;
}

bool AcceptKey(const Seal::Key& key, Seal::Key& carried)
{
    Wire::ConnectAccept accept;
    accept.hasKey = true;
    accept.publicKey = key;
    const std::vector<unsigned char> bytes = Wire::Encode(accept);
    Wire::ConnectAccept back;
    std::string error;
    if (!Wire::Decode(bytes.data(), bytes.size(), back, error) || !back.hasKey)
        return false;
    carried = back.publicKey;
    return true;
}

void OpenKitPackets(const uint8_t* data, size_t size)
{
    using namespace Seal;
    Key key{};
    key[0] = 0x5A;
    Opener opener(key);
    std::vector<uint8_t> plain;
    size_t at = 0;
    while (at < size)
    {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        if (opener.Open(data + at + 1, length, plain))
            std::abort();
        at += 1 + length;
    }
    if (size < 2)
        return;
    Sealer sealer(key);
    std::vector<uint8_t> sealed = sealer.Seal(data, size);
    const size_t flip = data[0] % sealed.size();
    std::vector<uint8_t> tampered = sealed;
    tampered[flip] ^= uint8_t(data[1] | 1);
    Opener fresh(key);
    if (fresh.Open(tampered.data(), tampered.size(), plain))
        std::abort();
    if (!fresh.Open(sealed.data(), sealed.size(), plain) || plain.size() != size ||
        fresh.Open(sealed.data(), sealed.size(), plain))
        std::abort();
}

void RunHandshake(const uint8_t* data, size_t size)
{
    using namespace Seal;
    // The fixed peers' pairs are the same for every input: made once, they
    // saved two of an input's seven curve multiplications.
    static const KeyPair server = KeyPairFromSecret(Key{7});
    static const KeyPair otherServer = KeyPairFromSecret(Key{9});
    // Whatever keys come, the messages carry them and agreeing never crashes.
    Key carried{};
    if (!RequestKey(KeyAt(data, size, 0), carried) || carried != KeyAt(data, size, 0))
        std::abort();
    ConnectionSeal::Agree(server, carried, true, kChannels);
    if (!AcceptKey(KeyAt(data, size, 32), carried) || carried != KeyAt(data, size, 32))
        std::abort();
    ConnectionSeal::Agree(otherServer, carried, false, kChannels);

    // An honest client of the input's secret, through the messages, when a
    // packet follows to try the agreement on: without one, its three curve
    // multiplications would check nothing.
    size_t at = 64;
    if (at + 3 > size)
        return;
    const KeyPair client = KeyPairFromSecret(KeyAt(data, size, 0));
    Key serverSeen{}, clientSeen{};
    if (!RequestKey(client.publicKey, clientSeen) || !AcceptKey(server.publicKey, serverSeen))
        std::abort();
    std::shared_ptr<ConnectionSeal> serverSide = ConnectionSeal::Agree(server, clientSeen, true, kChannels);
    std::shared_ptr<ConnectionSeal> clientSide = ConnectionSeal::Agree(client, serverSeen, false, kChannels);
    if (serverSide == nullptr || clientSide == nullptr)
        return; // never for a secret's own public key; the guard keeps the harness honest
    std::vector<uint8_t> plain;
    while (at + 3 <= size)
    {
        const uint8_t channel = data[at] % kChannels;
        const uint8_t flip = data[at + 1];
        const size_t length = std::min<size_t>(data[at + 2], size - at - 3);
        const uint8_t* text = data + at + 3;
        const std::vector<uint8_t> sealed = clientSide->Seal(channel, text, length);
        at += 3 + length;
        if (flip != 0)
        {
            std::vector<uint8_t> tampered = sealed;
            tampered[flip % tampered.size()] ^= flip;
            if (serverSide->Open(channel, tampered.data(), tampered.size(), plain))
                std::abort();
        }
        // Another channel's opener refuses it whatever it has seen.
        if (serverSide->Open(uint8_t((channel + 1) % kChannels), sealed.data(), sealed.size(), plain))
            std::abort();
        if (!serverSide->Open(channel, sealed.data(), sealed.size(), plain) || plain.size() != length ||
            !std::equal(plain.begin(), plain.end(), text))
            std::abort();
        if (serverSide->Open(channel, sealed.data(), sealed.size(), plain))
            std::abort();
    }
}
void ThroughPeers(const uint8_t* data, size_t size)
{
    if (size < 2)
        return;
    static sealed_relay::Peers peers;
    peers.Forget();
    peers.Connect();
    std::vector<uint8_t> packet = {TransportKit::kUserPacketEnum};
    packet.insert(packet.end(), data + 2, data + std::min<size_t>(size, 1000));
    peers.tamper = (data[0] & 1) != 0;
    peers.tamperAt = data[0] >> 1;
    peers.tamperMask = uint8_t(data[1] | 1);
    std::vector<TransportKit::SystemAddress> server;
    peers.client->GetConnectionList(&server);
    if (server.size() != 1 ||
        !peers.client->Send(reinterpret_cast<const char*>(packet.data()), uint32_t(packet.size()),
                            TransportKit::HIGH_PRIORITY, TransportKit::RELIABLE_ORDERED, 0, server[0], false))
        std::abort();
    peers.WakeClient();
    std::vector<std::vector<uint8_t>> atServer, atClient;
    using sealed_relay::Peers;
    const bool whole = !peers.tamper;
    const bool shown = peers.Pump(atServer, atClient, [&] {
        if (whole)
            return Peers::Has(atServer, TransportKit::kUserPacketEnum);
        return Peers::Has(atServer, TransportKit::ID_MODIFIED_PACKET) &&
               Peers::Has(atServer, TransportKit::ID_CONNECTION_LOST) &&
               Peers::Has(atClient, TransportKit::ID_DISCONNECTION_NOTIFICATION);
    });
    if (!shown || peers.tampered == whole)
        std::abort();
    for (const auto& received : atServer)
    {
        // Only the whole packet arrives, as it was sent.
        if (!received.empty() && received[0] == TransportKit::kUserPacketEnum && (!whole || received != packet))
            std::abort();
        if (whole && !received.empty() && received[0] == TransportKit::ID_MODIFIED_PACKET)
            std::abort();
    }
    peers.connected = whole;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    OpenKitPackets(data, size);
    RunHandshake(data, size);
    ThroughPeers(data, size);
    return 0;
}
