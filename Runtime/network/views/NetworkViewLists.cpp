// The manager's lists of views, the lookup by view ID, and the two ends of
// state synchronisation: the send tick and a received state packet.

#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/network/views/NetworkView.h"

#include <algorithm>

using TransportKit::BitStream;

namespace
{

void Unlink(std::vector<NetworkView*>& views, NetworkView& view)
{
    // Keeps the order of the remaining views and does nothing when the view is not listed, so
    // callers need not check first.
    views.erase(std::remove(views.begin(), views.end(), &view), views.end());
}

} // namespace

void NetworkManager::AddNetworkView(NetworkView& view)
{
    // A view arrives here both on loading and on joining the update manager, so a second add must
    // not list it twice.
    if (std::find(m_AllNetworkViews.begin(), m_AllNetworkViews.end(), &view) == m_AllNetworkViews.end())
        m_AllNetworkViews.push_back(&view);
}

void NetworkManager::RemoveNetworkView(NetworkView& view)
{
    // Called from the view's destructor: all three lists must drop the pointer, or later walks
    // would follow it to a destroyed view.
    Unlink(m_AllNetworkViews, view);
    UnlinkSyncLists(view);
}

void NetworkManager::LinkSyncList(NetworkView& view, bool synchronised)
{
    // Leaving both lists first keeps a view in at most one of them, and once in it. Linking again
    // moves the view to the end.
    UnlinkSyncLists(view);
    (synchronised ? m_SyncedViews : m_UnsyncedViews).push_back(&view);
}

void NetworkManager::UnlinkSyncLists(NetworkView& view)
{
    Unlink(m_SyncedViews, view);
    Unlink(m_UnsyncedViews, view);
}

NetworkView* NetworkManager::LookUpView(const NetworkViewID& viewID)
{
    for (const std::vector<NetworkView*>* list : {&m_SyncedViews, &m_UnsyncedViews})
    {
        for (NetworkView* view : *list)
        {
            // The whole ID must match, level prefix and type included: scene ID 5 with prefix 1 is
            // not found as scene ID 5 with prefix 0. The first match wins, synchronised views
            // first.
            if (view->GetViewID() == viewID)
                return view;
        }
    }
    NetworkError(this, "View ID %s not found during lookup. Strange behaviour may occur", viewID.ToString().c_str());
    return nullptr;
}

void NetworkManager::SendStateUpdates()
{
    // Double seconds: a float clock would space the ticks by 1/16 s after
    // about six days.
    const double now = static_cast<double>(TransportKit::GetTime()) / 1000.0;
    // The rate is tested before the division, so a rate of 0 or less turns sending off. At 15 per
    // second a tick is due once more than about 0.067 s have passed.
    if (m_Players.empty() || m_Sendrate <= 0.0f || now <= m_LastSendTime + 1.0 / m_Sendrate)
        return;
    SendStateTick();
    // Counts from the current time, so after a long pause one tick runs rather than a burst of
    // missed ones.
    m_LastSendTime = now;
}

void NetworkManager::SendStateTick()
{
    // Players and views are copied so that the loops stay valid if a send changes the manager's
    // lists. Each view's instance ID is taken now, while its pointer is certain to be good.
    m_SendTickPlayers = m_Players;
    m_SendTickViews.clear();
    for (NetworkView* view : m_SyncedViews)
        m_SendTickViews.emplace_back(view, view->GetInstanceID());
    // A send may run a script that destroys views: from then on each is
    // looked up by its instance ID.
    const uint64_t destroyed = NetworkView::GetDestroyedCount();
    // The players' slots, for the still views' quick test: none when a slot
    // lies past the test's 64 (every view then takes the whole send).
    uint64_t slots = 0;
    bool slotsFit = true;
    for (const PlayerEntry& player : m_SendTickPlayers)
    {
        // Once one slot does not fit, the flag stays false and the partly filled mask is not used.
        // Slots 0 and 3 give the mask 1 + 8 = 9.
        slotsFit = slotsFit && player.scopeIndex >= 0 && player.scopeIndex < 64;
        if (slotsFit)
            slots |= uint64_t(1) << player.scopeIndex;
    }
    for (const auto& [held, instanceID] : m_SendTickViews)
    {
        // After any destruction the held pointer is not followed, not even to compare it. The
        // lookup gives null for an object that is gone or is no longer a NetworkView, and the view
        // is skipped.
        NetworkView* view = NetworkView::GetDestroyedCount() == destroyed
                                ? held
                                : dynamic_cast<NetworkView*>(Object::FindObjectByInstanceID(instanceID));
        if (view == nullptr || !GetSendingEnabled(view->GetGroup()))
            continue;
        // Only the server takes this shortcut, because the mask covers the players it sends to.
        if (IsServer() && slotsFit && view->IsStillForPlayers(slots))
            continue;
        // The server sends every view that gets this far, also those owned by clients, while a
        // client sends only its own views and only to the server.
        if (IsServer())
            view->SendStateToOthers(*this);
        else if (IsClient() && IsViewIDMine(view->GetViewID()))
            view->SendState(*this, m_ServerAddress, false);
    }
}

void NetworkManager::ReceiveStateUpdate(const TransportKit::SystemAddress& sender, const unsigned char* data,
                                        uint32_t length)
{
    BitStream stream(data, length);
    NetworkMessageInfo info;
    uint8_t type = 0;
    stream.Read(type);
    // The time stamp is optional and comes before the real message type, so the type is read a
    // second time after it. The time is in milliseconds: 1500 becomes 1.5 seconds.
    if (type == TransportKit::ID_TIMESTAMP)
    {
        uint64_t time = 0;
        stream.Read(time);
        info.timestamp = static_cast<double>(time) / 1000.0;
        stream.Read(type);
    }
    if (!info.viewID.Read(stream))
    {
        NetworkError(this, "Refused a state update from %s without a readable view ID", sender.ToString().c_str());
        return;
    }
    info.sender = FindPlayerIndex(sender);
    NetworkView* view = LookUpView(info.viewID);
    if (view == nullptr)
    {
        NetworkError(this, "Received state update for view id' %s' but the NetworkView doesn't exist",
                     info.viewID.ToString().c_str());
        return;
    }
    // Checked before anything is unpacked, so an update for a disabled group leaves the view's
    // state as it was.
    if (!MayReceiveFromPlayer(sender, view->GetGroup()))
    {
        NetworkLogInfo(this, "Received state update for view '%s' and ignored it because the channel %d is disabled.\n",
                       info.viewID.ToString().c_str(), view->GetGroup());
        return;
    }
    if (IsClient())
    {
        // A nonzero owner address on a client marks a view it owns itself; SetViewID stores 0 for
        // the others.
        if (view->GetOwnerAddress().binaryAddress != 0)
        {
            NetworkError(this, "State update for an object this players owns has been received. Packet was ignored.");
            return;
        }
        // With a proxy in use, the server's updates arrive from the proxy's address, so that is
        // the one sender accepted.
        if (sender != (m_UseProxy ? m_ProxyAddress : m_ServerAddress))
        {
            NetworkError(this, "State update was received from someone else than the server. Packet was ignored. "
                               "Sender was %s",
                         sender.ToString().c_str());
            return;
        }
    }
    // The stream now stands just after the view ID, where Unpack expects the state, and type is
    // the one that followed any time stamp.
    view->Unpack(stream, info, type);
}
