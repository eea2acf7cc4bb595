#pragma once
// The engine's own message identifiers and the layouts of the connection
// messages, with readers that check every count against the bits left.

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/KitTypes.h"

#include <cstdint>
#include <string>
#include <vector>

enum NetworkMessageID : uint8_t
{
    kStateUpdateMessage = 127,
    kInitialStateMessage = 128,
    kClientInitMessage = 129,
    kRemoveRPCsMessage = 130,
    kClientInitRequestMessage = 131,
    kProxyInitRequestMessage = 132,
    kProxyClientWrapperMessage = 133,
    kProxyServerWrapperMessage = 134,
    kProxyRelayedMessage = 135,
    kProxyServerInitMessage = 136,
};

constexpr int32_t kNetworkProtocolVersion = 1;

/// The server's answer to a new client.
struct ClientInitMessage
{
    int32_t serverPlayer = 0;
    int32_t clientPlayer = 0;
    int32_t batchSize = 0;
    std::vector<int32_t> batches;
};

/// The identifier a packet is dispatched by: byte 9 behind a time stamp of a
/// packet of at least 10 bytes, else byte 0.
uint8_t DispatchIdentifier(const unsigned char* data, uint32_t length);

/// A system address on the wire: the IPv4 bits inverted, then the port
/// (16 bits). A read cut short answers false.
void WriteSystemAddress(TransportKit::BitStream& stream, const TransportKit::SystemAddress& address);
bool ReadSystemAddress(TransportKit::BitStream& stream, TransportKit::SystemAddress& address);

void WriteClientInitRequest(TransportKit::BitStream& stream);
void WriteClientInit(TransportKit::BitStream& stream, const ClientInitMessage& message);
/// The stream is after the identifier. false with error set for a batch
/// size below 1, a negative count, more batches than bits left or the
/// allocator can take, or a batch index that is negative or reaches past
/// the view IDs the wire can carry.
bool ReadClientInit(TransportKit::BitStream& stream, ClientInitMessage& message, std::string& error);

/// The number of batches a new client gets: enough for the minimum, and one
/// for a minimum below 1.
int ClientBatchCount(int minimumAllocatableViewIDs, int batchSize);
