/*
 * Writes and reads the messages exchanged with the proxy relay. The writers append to a stream
 * that the caller has reset, with the identifier first because the receiver dispatches by it. The
 * readers answer false for a message that is cut short, and the caller then drops it.
 */
#include "Runtime/network/protocol/ProxyMessages.h"

#include "Runtime/network/protocol/NetworkMessages.h"

void WriteProxyInitRequest(TransportKit::BitStream& stream, const TransportKit::SystemAddress& server,
                           const std::string& password, bool useNat)
{
    stream.Write(static_cast<uint8_t>(kProxyInitRequestMessage));
    stream.Write(kProxyProtocolVersion);
    WriteSystemAddress(stream, server);
    stream.Write(!password.empty());
    // The length and the text go out only behind a true flag, so a reader has to branch on that
    // flag to find the NAT flag.
    if (!password.empty())
    {
        stream.Write(static_cast<int32_t>(password.size()));
        stream.Write(password.data(), static_cast<uint32_t>(password.size()));
    }
    stream.Write(useNat);
    stream.Write(kNetworkProtocolVersion);
}

void WriteProxyServerInitRequest(TransportKit::BitStream& stream)
{
    stream.Write(static_cast<uint8_t>(kProxyServerInitMessage));
    stream.Write(kProxyProtocolVersion);
}

bool ReadProxyServerInit(TransportKit::BitStream& stream, int32_t& version, uint16_t& relayPort)
{
    return stream.Read(version) && stream.Read(relayPort);
}

void WriteProxyWrapper(TransportKit::BitStream& stream, uint8_t wrapper, const TransportKit::SystemAddress& target,
                       const TransportKit::BitStream& message)
{
    stream.Write(wrapper);
    WriteSystemAddress(stream, target);
    // Copies by bits, not bytes, so a message that ends inside a byte keeps its exact length.
    stream.WriteBits(message.GetData(), message.GetNumberOfBitsUsed(), false);
}

bool ReadRelayedHeader(const unsigned char* data, uint32_t length, TransportKit::SystemAddress& sender,
                       uint8_t& inner)
{
    // At least 8 bytes are needed: 7 of header and one inner identifier. The 6 address bytes read
    // below are then present too.
    if (length <= kRelayedMessageOffset)
        return false;
    TransportKit::BitStream stream(data + 1, kRelayedMessageOffset - 1);
    ReadSystemAddress(stream, sender);
    inner = data[kRelayedMessageOffset];
    if (inner == TransportKit::ID_TIMESTAMP)
    {
        // The time stamp's 8 bytes, then the message's own identifier.
        constexpr uint32_t kStampedIdentifier = kRelayedMessageOffset + 9;
        // 7 + 9 = 16, so a stamped message needs at least 17 bytes.
        if (length <= kStampedIdentifier)
            return false;
        inner = data[kStampedIdentifier];
    }
    return true;
}
