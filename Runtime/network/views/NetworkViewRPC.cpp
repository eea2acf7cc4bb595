// A network view's script calls: the header, the arguments checked against
// the game object's scripts and packed, the local run of a call to all, and
// the hand-over to the manager's sending.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/rpc/ScriptRPC.h"
#include "Runtime/network/rpc/RPCModeBits.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

namespace
{
NetworkManager* ConnectedManager(NetworkView& view, const std::string& name)
{
    NetworkManager* manager = GetNetworkManagerPtr();
    if (manager == nullptr || manager->GetPeerType() == kNetworkDisconnected)
    {
        NetworkError(&view, "Can't send RPC function since no connection was started.");
        return nullptr;
    }
    if (!manager->GetSendingEnabled(view.GetGroup()))
    {
        NetworkLogInfo(&view, "RPC %s is ignored since the group of its network view is disabled.", name.c_str());
        return nullptr;
    }
    return manager;
}

/// The stream a call is written into: one kept from call to call on this
/// thread, whose storage stays, so that a call makes no heap call of its
/// own (a new stream a call cost two); or, for a call made while another is
/// written or sent (a script run here first calls again), one of its own.
class CallStream
{
public:
    CallStream() : m_Borrowed(!t_KeptInUse), m_Stream(m_Borrowed ? t_Kept : m_Own)
    {
        if (m_Borrowed)
        {
            t_KeptInUse = true;
            m_Stream.Reset();
        }
    }
    ~CallStream()
    {
        if (m_Borrowed)
            t_KeptInUse = false;
    }
    CallStream(const CallStream&) = delete;
    CallStream& operator=(const CallStream&) = delete;

    TransportKit::BitStream& Get() { return m_Stream; }

private:
    static inline thread_local TransportKit::BitStream t_Kept;
    static inline thread_local bool t_KeptInUse = false;
    bool m_Borrowed;
    TransportKit::BitStream m_Own;
    TransportKit::BitStream& m_Stream;
};

bool WriteHeader(NetworkView& view, TransportKit::BitStream& stream, int mode)
{
    if (WriteRPCHeader(stream, view.GetViewID(), mode))
        return true;
    NetworkError(&view, "View ID %s cannot be sent", view.GetViewID().ToString().c_str());
    return false;
}
} // namespace

void NetworkView::RPCCall(const std::string& name, int mode, MonoArray* arguments)
{
    NetworkManager* manager = ConnectedManager(*this, name);
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr)
        return;
    CallStream call;
    TransportKit::BitStream& stream = call.Get();
    if (!WriteHeader(*this, stream, mode) || !CheckAndPackRPC(*gameObject, name.c_str(), stream, arguments, *this))
        return;
    const NetworkViewID viewID = m_ViewID;
    const int group = m_Group;
    if ((mode & kRPCTargetMask) == kRPCAll)
    {
        // Read from the same stream, after its header.
        TransportKit::BitStream local;
        local.Write(stream);
        NetworkViewID header;
        unsigned char modeBits = 0;
        header.Read(local);
        local.ReadBits(&modeBits, 3, true);
        InvokeRPC(*gameObject, name.c_str(), local, manager->GetPlayerID(), viewID, manager->GetTime(), *this);
    }
    // The local run may have destroyed this view: only copies are used here.
    manager->PerformRPC(name, mode, stream, viewID, group);
}

void NetworkView::RPCCallSpecificTarget(const std::string& name, int playerIndex, MonoArray* arguments)
{
    NetworkManager* manager = ConnectedManager(*this, name);
    GameObject* gameObject = GetGameObjectPtr();
    if (manager == nullptr || gameObject == nullptr)
        return;
    CallStream call;
    TransportKit::BitStream& stream = call.Get();
    if (!WriteHeader(*this, stream, kRPCSpecificTarget))
        return;
    const PlayerEntry* direct = manager->FindPlayerEntryByIndex(playerIndex);
    PlayerEntry target;
    if (direct != nullptr)
    {
        stream.Write0();
        target = *direct;
    }
    else if (manager->IsClient())
    {
        // Another client: the server passes the call on.
        stream.Write1();
        stream.Write(static_cast<int32_t>(playerIndex));
        const PlayerEntry* server = manager->FindPlayerEntry(manager->GetServerAddress());
        if (server == nullptr)
            return;
        target = *server;
    }
    else
    {
        NetworkError(this, "Can't send RPC function because the target is not connected to the server.");
        return;
    }
    if (CheckAndPackRPC(*gameObject, name.c_str(), stream, arguments, *this))
        manager->PerformRPCSpecificTarget(name, target, stream, m_Group);
}
