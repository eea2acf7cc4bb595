/*
 * Writes and reads the connection set-up messages and system addresses on the bit stream, and
 * finds the identifier a packet is dispatched by. Writers put the identifier byte first, while
 * ReadClientInit starts after it, so its caller must have consumed that byte. Field order has to
 * match between each writer and reader.
 */
#include "Runtime/network/protocol/NetworkMessages.h"

#include "Runtime/network/viewids/NetworkViewID.h"

#include "Host/TransportKit/include/TransportKit/KitTypes.h"

uint8_t DispatchIdentifier(const unsigned char* data, uint32_t length)
{
    if (length == 0)
        return 0;
    // A timestamped packet has the timestamp identifier, 8 bytes of time, then the real identifier
    // at byte 9. One shorter than 10 bytes is dispatched by the timestamp identifier itself.
    if (data[0] == TransportKit::ID_TIMESTAMP && length >= 10)
        return data[9];
    return data[0];
}

void WriteClientInitRequest(TransportKit::BitStream& stream)
{
    stream.Write(static_cast<uint8_t>(kClientInitRequestMessage));
    stream.Write(kNetworkProtocolVersion);
}

void WriteClientInit(TransportKit::BitStream& stream, const ClientInitMessage& message)
{
    stream.Write(static_cast<uint8_t>(kClientInitMessage));
    // ReadClientInit takes this word to keep its place but does not compare the value.
    stream.Write(int32_t(1));
    stream.Write(message.serverPlayer);
    stream.Write(message.clientPlayer);
    stream.Write(message.batchSize);
    stream.Write(static_cast<int32_t>(message.batches.size()));
    for (int32_t batch : message.batches)
        stream.Write(batch);
}

bool ReadClientInit(TransportKit::BitStream& stream, ClientInitMessage& message, std::string& error)
{
    int32_t constant = 0, count = 0;
    if (!stream.Read(constant) || !stream.Read(message.serverPlayer) || !stream.Read(message.clientPlayer) ||
        !stream.Read(message.batchSize) || !stream.Read(count))
    {
        error = "the initialisation message is cut short";
        return false;
    }
    // Also keeps the division by the batch size below from dividing by zero.
    if (message.batchSize < 1)
    {
        error = "the initialisation message names a batch size of " + std::to_string(message.batchSize);
        return false;
    }
    // Each index takes 32 bits: a count the stream cannot hold is refused
    // before anything is allocated for it.
    if (count < 0 || uint64_t(count) * 32 > stream.GetNumberOfUnreadBits())
    {
        error = "the initialisation message names " + std::to_string(count) + " batches but holds fewer";
        return false;
    }
    // Rounded down, so for each accepted batch, (batch + 1) * batchSize stays within the limit.
    // With a limit of 1000 and batches of 300, for example, only batches 0 to 2 pass.
    const int64_t limit = kAllocatedViewIDLimit / uint32_t(message.batchSize);
    message.batches.clear();
    message.batches.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t batch = 0;
        // The result needs no check: the count was already compared with the unread bits.
        stream.Read(batch);
        if (batch < 0 || batch >= limit)
        {
            error = "the initialisation message names batch " + std::to_string(batch) +
                    ", past the view IDs that can be sent";
            return false;
        }
        message.batches.push_back(batch);
    }
    return true;
}

// Batches needed to cover the minimum, rounded up and at least 1. With batches of 100, a minimum
// of 100 gives 99 / 100 + 1 = 1 and 101 gives 100 / 100 + 1 = 2. Subtracting first avoids the
// overflow that adding batchSize - 1 could cause.
int ClientBatchCount(int minimumAllocatableViewIDs, int batchSize)
{
    if (minimumAllocatableViewIDs < 1 || batchSize < 1)
        return 1;
    return static_cast<int>(static_cast<unsigned>(minimumAllocatableViewIDs - 1) / static_cast<unsigned>(batchSize)) +
           1;
}

void WriteSystemAddress(TransportKit::BitStream& stream, const TransportKit::SystemAddress& address)
{
    // The address's own bytes in network order, inverted: raw, not swapped.
    const uint32_t inverted = ~address.binaryAddress;
    stream.WriteBits(reinterpret_cast<const unsigned char*>(&inverted), 32);
    stream.Write(address.port);
}

bool ReadSystemAddress(TransportKit::BitStream& stream, TransportKit::SystemAddress& address)
{
    uint32_t inverted = 0;
    uint16_t port = 0;
    // Read into locals, so a short stream leaves the caller's address unchanged.
    if (!stream.ReadBits(reinterpret_cast<unsigned char*>(&inverted), 32) || !stream.Read(port))
        return false;
    // Inverting again undoes the inversion in WriteSystemAddress.
    address = TransportKit::SystemAddress(~inverted, port);
    return true;
}
