#pragma once
// The proxy relay's messages: a client's request through the proxy (132),
// the wrappers a proxied peer puts around a message (133 to the proxy for
// the server, 134 to the proxy for one client), the proxy's relayed
// message (135) and the server's registration with its answer (136).

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/KitTypes.h"

#include <cstdint>
#include <string>

constexpr int32_t kProxyProtocolVersion = 1;
/// The proxy service's port until one is set; its host comes from the
/// services file.
constexpr uint16_t kDefaultProxyPort = 10746;
/// A relayed message starts at this byte of a 135 packet, behind the
/// identifier and the relayed sender's address.
constexpr uint32_t kRelayedMessageOffset = 7;

/// 132: the proxy protocol version, the server as the proxy names it, the
/// password (a flag, then the text when not empty), the NAT flag and the
/// protocol version.
void WriteProxyInitRequest(TransportKit::BitStream& stream, const TransportKit::SystemAddress& server,
                           const std::string& password, bool useNat);
/// 136 from a server: the proxy protocol version.
void WriteProxyServerInitRequest(TransportKit::BitStream& stream);
/// The proxy's 136 answer, the stream after the identifier; false when cut
/// short.
bool ReadProxyServerInit(TransportKit::BitStream& stream, int32_t& version, uint16_t& relayPort);

/// wrapper (133 or 134), the target's address, then the message's bits.
void WriteProxyWrapper(TransportKit::BitStream& stream, uint8_t wrapper, const TransportKit::SystemAddress& target,
                       const TransportKit::BitStream& message);

/// A 135 packet's relayed sender and the identifier of the message it
/// relays: byte 7, or byte 16 behind a time stamp. false for a packet too
/// short to hold them.
bool ReadRelayedHeader(const unsigned char* data, uint32_t length, TransportKit::SystemAddress& sender,
                       uint8_t& inner);
