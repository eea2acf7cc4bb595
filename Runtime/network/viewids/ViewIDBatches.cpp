// Allocating view IDs, and the two calls that carry batches: a client asks
// the server for one, the server answers with its index.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"

using TransportKit::BitStream;
using TransportKit::RPCParameters;

NetworkViewID NetworkManager::AllocateViewID()
{
    const int needed = m_NetworkViewIDAllocator.NeedsMoreBatches();
    if (needed > 0 && IsClient())
    {
        // The batches asked for count as available from now on; the client
        // goes on from the IDs it holds until they arrive.
        m_NetworkViewIDAllocator.AddBatchesRequested(needed);
        for (int i = 0; i < needed; ++i)
        {
            if (!SendRPCTo("__RPCRequestViewIDBatch", nullptr, m_ServerAddress, nullptr))
                NetworkError(this, "Failed to request view id batch");
        }
    }
    else if (needed > 0 && IsServer())
    {
        for (int i = 0; i < needed; ++i)
            m_NetworkViewIDAllocator.AddBatchOnServer(m_NetworkViewIDAllocator.AllocateBatch(m_PlayerID));
    }
    const NetworkViewID id = m_NetworkViewIDAllocator.AllocateViewID();
    if (id.IsUnassigned())
        NetworkError(this, "Failed to allocate view id because no NetworkView's were available to allocate from. You "
                           "should increase the minimum client NetworkViewID count.");
    NetworkLogInfo(this, "Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkManager::RPCRequestViewIDBatch(RPCParameters* parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters->context);
    const int player = self.FindPlayerIndex(parameters->sender);
    if (!self.IsServer() || player == -1)
    {
        NetworkLogError(&self, "Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const int32_t batch = self.m_NetworkViewIDAllocator.AllocateBatch(player);
    if (batch < 0)
    {
        NetworkLogError(&self, "No view ID batch is left for player %d", player);
        return;
    }
    BitStream reply;
    reply.Write(batch);
    if (self.SendRPCTo("__RPCReceiveViewIDBatch", &reply, parameters->sender, nullptr))
        NetworkLogFull(&self, "Sent batch %d of size %d to %d\n", batch, self.m_NetworkViewIDAllocator.GetBatchSize(),
                       player);
    else
        NetworkLogError(&self, "Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(RPCParameters* parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters->context);
    BitStream arguments(parameters->input, (parameters->numberOfBitsOfData + 7) / 8);
    int32_t batch = 0;
    // Only the server hands out batches, and only ones whose IDs can be sent.
    if (!arguments.Read(batch) || parameters->sender != self.m_ServerAddress ||
        !self.m_NetworkViewIDAllocator.AddBatchOnClient(batch))
    {
        NetworkLogError(&self, "Failed receiving RPC batch index");
        return;
    }
    if (self.m_NetworkViewIDAllocator.GetBatchesRequested() > 0)
        self.m_NetworkViewIDAllocator.AddBatchesRequested(-1);
}
