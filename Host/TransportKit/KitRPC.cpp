// Remote calls by name: the registry, sending, and running a received call.

#include "KitPeer.h"

#include "KitWire.h"

namespace TransportKit
{

void KitPeer::RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function)
{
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
    m_RPCContext = context;
}

void KitPeer::SetRPCPacketsToReceive(bool handOut)
{
    m_HandOutRPCs = handOut;
}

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
