// Remote calls by name: the registry, sending, and running a received call.

#include "KitPeer.h"

#include "KitWire.h"

#include <cstring>

namespace TransportKit
{

void KitPeer::RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function)
{
    // A null name or function is ignored, and a name registered again gets the new function. The
    // registry takes no lock, so the calls that change it belong on the thread that runs
    // HandleRPCPacket.
    if (uniqueID != nullptr && function != nullptr)
        m_RPCs[uniqueID] = function;
}

void KitPeer::UnregisterAsRemoteProcedureCall(const char* uniqueID)
{
    if (uniqueID != nullptr)
        m_RPCs.erase(uniqueID);
}

void KitPeer::SetRPCContext(void* context)
{
    // Read afresh at each dispatch, so a new context also reaches functions registered before it.
    m_RPCContext = context;
}

void KitPeer::SetRPCPacketsToReceive(bool handOut)
{
    m_HandOutRPCs = handOut;
}

// The call travels as an ordinary message: it is encoded into a local stream, and the result is
// whatever Send returns.
bool KitPeer::RPC(const char* uniqueID, const BitStream* arguments, PacketPriority priority,
                  PacketReliability reliability, char orderingChannel, const SystemAddress& target, bool broadcast,
                  const Time* includedTimestamp)
{
    if (uniqueID == nullptr || *uniqueID == '\0')
        return false;
    BitStream packet;
    Wire::EncodeRPC(packet, uniqueID, arguments, includedTimestamp);
    return Send(&packet, priority, reliability, orderingChannel, target, broadcast);
}

bool KitPeer::RelayedRPC(const char* uniqueID, const BitStream* arguments, PacketPriority priority,
                         PacketReliability reliability, char orderingChannel, const SystemAddress& proxy,
                         unsigned char wrapper, const SystemAddress& finalTarget, const Time* includedTimestamp)
{
    if (uniqueID == nullptr || *uniqueID == '\0')
        return false;
    BitStream packet;
    // The wrapper byte, the final address and the port go ahead of the encoded call, and the whole
    // is sent to the proxy alone.
    packet.Write(static_cast<uint8_t>(wrapper));
    // The address's bytes in network order, inverted: raw, not swapped.
    const uint32_t inverted = ~finalTarget.binaryAddress;
    packet.WriteBits(reinterpret_cast<const unsigned char*>(&inverted), 32);
    packet.Write(finalTarget.port);
    Wire::EncodeRPC(packet, uniqueID, arguments, includedTimestamp);
    return Send(&packet, priority, reliability, orderingChannel, proxy, false);
}

// Rewrites the time in place, so the message keeps its length; one that starts with neither
// identifier is left as it is.
void ShiftMessageTime(unsigned char* data, size_t length, int64_t offset)
{
    // Nine bytes are the identifier and the 64-bit time after it.
    if (length >= 9 && data[0] == ID_TIMESTAMP)
    {
        BitStream stamp(data + 1, 8);
        uint64_t time = 0;
        stamp.Read(time);
        BitStream shifted;
        // The sum is signed, so a negative offset moves the time back: 1000 with -200 becomes 800.
        shifted.Write(static_cast<uint64_t>(static_cast<int64_t>(time) + offset));
        std::memcpy(data + 1, shifted.GetData(), 8);
    }
    else if (length >= 1 && data[0] == ID_RPC)
    {
        Wire::ShiftRPCTime(data, length, offset);
    }
}

// An empty result means the function was found and has run, on the caller's thread; otherwise the
// text says why nothing ran.
std::string KitPeer::HandleRPCPacket(const unsigned char* data, uint32_t length, const SystemAddress& sender)
{
    Wire::RPCPacket packet;
    std::string error;
    if (!Wire::DecodeRPC(data, length, packet, error))
        return "Malformed remote procedure call from " + sender.ToString() + ": " + error;
    const auto found = m_RPCs.find(packet.name);
    if (found == m_RPCs.end())
        return "Unknown remote procedure call '" + packet.name + "' from " + sender.ToString();
    RPCParameters parameters;
    parameters.functionName = found->first.c_str();
    // The input points into the local packet, so a function must copy what it wants to keep after
    // it returns.
    parameters.input = packet.arguments.GetData();
    parameters.numberOfBitsOfData = packet.arguments.GetNumberOfBitsUsed();
    parameters.sender = sender;
    parameters.guid = GetGuidFromSystemAddress(sender);
    // Receipt put the time into the local clock (KitPeer::HandleReceive).
    if (packet.hasTime)
        parameters.remoteTimestamp = packet.time;
    parameters.recipient = this;
    parameters.context = m_RPCContext;
    found->second(&parameters);
    return std::string();
}

} // namespace TransportKit
