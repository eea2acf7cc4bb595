// Network destruction: a networked object destroyed on every peer by its
// view ID, and every object a player's view IDs belong to. Peers are
// trusted: any of them may destroy any view.

#include "Runtime/Mono/wrappers/ScriptingDestroy.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <vector>

using TransportKit::BitStream;

namespace
{
constexpr const char* kDestroyRPC = "__RPCNetworkDestroy";

/// The scripting layer's destroy, without delay: the behaviours stop now,
/// the object goes at the next delayed-call pass.
void DestroyViewObject(NetworkView& view)
{
    // A view without a game object is passed over silently.
    if (GameObject* gameObject = view.GetGameObjectPtr())
        DestroyObjectFromScripting(ObjectToScriptingObject(gameObject), 0.0f);
}
} // namespace

// Destroys the object here first, then tells the others. A client sends only to the server, whose
// RPCNetworkDestroy passes the message on; a server broadcasts it directly. When the view is not
// known here, nothing is sent at all.
void NetworkManager::NetworkDestroy(const NetworkViewID& viewID)
{
    NetworkLogInfo(this, "Destroying object with view ID '%s'", viewID.ToString().c_str());
    NetworkView* view = LookUpView(viewID);
    if (view == nullptr)
    {
        NetworkError(this, "Couldn't destroy object because the associate network view was not found");
        return;
    }
    // Read before the destroy, which unlinks the view; the send below still needs the group.
    const int group = view->GetGroup();
    DestroyViewObject(*view);
    m_BitStream.Reset();
    viewID.Write(m_BitStream);
    if (IsClient())
    {
        // Entry 0 is the server's on a client. Without that entry the object is destroyed here
        // only.
        if (const PlayerEntry* server = FindPlayerEntryByIndex(0))
            PerformRPCSpecificTarget(kDestroyRPC, *server, m_BitStream, group);
    }
    else
        BroadcastRPC(kDestroyRPC, m_BitStream, TransportKit::UNASSIGNED_SYSTEM_ADDRESS, TransportKit::GetTime(), group);
}

// Receiving side of NetworkDestroy: decodes the view ID, destroys the object if its view is found,
// and on the server passes the message on to the other peers.
void NetworkManager::RPCNetworkDestroy(TransportKit::RPCParameters* parameters)
{
    NetworkManager& self = *static_cast<NetworkManager*>(parameters->context);
    BitStream payload;
    payload.WriteBits(parameters->input, parameters->numberOfBitsOfData, false);
    NetworkViewID viewID;
    if (!viewID.Read(payload))
    {
        NetworkError(&self, "Refused a Network.Destroy message from %s: it holds no view ID",
                     parameters->sender.ToString().c_str());
        return;
    }
    NetworkLogFull(&self, "Network destroying view ID '%s'", viewID.ToString().c_str());
    int group = 0;
    // An unknown view is reported but does not end the handler: the server still relays the
    // message, with group 0, because other peers may have the view.
    if (NetworkView* view = self.LookUpView(viewID))
    {
        group = view->GetGroup();
        DestroyViewObject(*view);
    }
    else
        NetworkError(&self, "Couldn't perform remote Network.Destroy because the network view '%s' could not be located.",
                     viewID.ToString().c_str());
    if (self.IsServer())
    {
        // Reading the view ID moved the read pointer; rewinding makes the relayed payload start at
        // the ID again. The sender's address goes along, where NetworkDestroy gives the unassigned
        // one.
        payload.ResetReadPointer();
        self.BroadcastRPC(kDestroyRPC, payload, parameters->sender, TransportKit::GetTime(), group);
    }
}

// Runs NetworkDestroy for each view whose ID the player owns, so each object is destroyed here and
// announced on its own. A client may name only its own player index; a server may name any.
void NetworkManager::DestroyPlayerObjects(int playerIndex)
{
    if (IsClient() && playerIndex != m_PlayerID)
    {
        NetworkError(this, "A client can only destroy his own player objects, %d is a remote player", playerIndex);
        return;
    }
    NetworkLogInfo(this, "Destroying objects belonging to player %d", playerIndex);
    // From copies by instance ID: each destroy unlinks its view.
    std::vector<int> views;
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (NetworkView* view : *list)
            views.push_back(view->GetInstanceID());
    }
    bool destroyed = false;
    for (int id : views)
    {
        auto* view = static_cast<NetworkView*>(Object::FindObjectByInstanceID(id));
        // An earlier destroy in this loop may have taken this view with it, for example a second
        // view on the same object.
        if (view == nullptr)
            continue;
        // A copy, so the ID stays valid while NetworkDestroy takes the view apart.
        const NetworkViewID viewID = view->GetViewID();
        if (GetOwnerOfViewID(viewID) == playerIndex)
        {
            NetworkDestroy(viewID);
            destroyed = true;
        }
    }
    if (!destroyed)
        NetworkLog(this, "No objects for the given player ID were deleted %d", playerIndex);
}
