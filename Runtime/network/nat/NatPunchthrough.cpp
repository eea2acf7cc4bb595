// NAT punch-through on the manager's side: a server that uses it stays
// connected to the facilitator (once more after each loss); a client asks
// the facilitator for a path to a server's GUID and connects along it.

#include "Runtime/network/addresses/ServiceAddresses.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/nat/NatResults.h"

using TransportKit::SystemAddress;

// Returning early when nothing changes keeps OnAttach and OnDetach paired: a second call with
// true, as from a repeated ConnectToGuid, does not attach the punch-through client again. Enabling
// dereferences m_Peer, so the peer object must exist by then.
void NetworkManager::SetUseNat(bool enabled)
{
    if (enabled == m_UseNat)
        return;
    m_UseNat = enabled;
    if (enabled)
        m_NatPunchthrough.OnAttach(*m_Peer);
    else
        m_NatPunchthrough.OnDetach();
}

bool NetworkManager::ResolveFacilitatorAddress()
{
    return ResolveAddress(m_FacilitatorAddress, "facilitator",
                          "Cannot resolve facilitator address, make sure you are connected to the internet before "
                          "connecting to a server with NAT punchthrough enabled");
}

// The result is a reference to the member, so it follows a later ChangeFacilitatorAddress; copy it
// to keep the old value. A failed resolve is not reported through the return value.
const SystemAddress& NetworkManager::GetFacilitatorAddress(bool resolve)
{
    if (resolve)
        ResolveFacilitatorAddress();
    return m_FacilitatorAddress;
}

// True means only that the attempt has started. The outcome arrives later as a packet in
// HandleFacilitatorEvent.
bool NetworkManager::ConnectToFacilitator()
{
    // Set again on each connect, so the punch-through client follows an address that was changed
    // or newly resolved since the last one.
    m_NatPunchthrough.SetFacilitator(m_FacilitatorAddress);
    const std::string host = m_FacilitatorAddress.ToString(false);
    return m_Peer->Connect(host.c_str(), m_FacilitatorAddress.port, nullptr, 0, kServiceConnectAttempts,
                           kServiceConnectInterval);
}

// Starts a chain that finishes in later packets: the facilitator accepts, HandleFacilitatorEvent
// calls OpenNAT for m_ConnectGuid, and HandleNatResult connects to the opened address with
// m_ServerPassword. kNetworkNoError therefore means the facilitator was asked for a connection,
// not that the server was reached.
int NetworkManager::ConnectToGuid(const std::string& guid, const std::string& password)
{
    SetUseNat(true);
    DisconnectWithTimeout(200, true);
    if (!StartPeer(2, 0))
    {
        NetworkError(this, "Failed to initialize network connection before connecting.");
        return kNetworkCreateSocketOrThreadFailure;
    }
    // The password is the server's, checked when the path is open and the server is asked.
    if (!ResolveFacilitatorAddress() || !ConnectToFacilitator())
    {
        NetworkError(this, "Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
        return kNetworkCreateSocketOrThreadFailure;
    }
    NetworkLogInfo(this, "Sent connect request to facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
    if (!password.empty())
        m_ServerPassword = password;
    // Must be stored before the facilitator's acceptance is handled, since that step reads it to
    // start the punch.
    m_ConnectGuid = TransportKit::KitGUID(ReadGuidText(guid));
    return kNetworkNoError;
}

void NetworkManager::ChangeFacilitatorAddress(const SystemAddress& address)
{
    // Sampled before the address is replaced, because it asks about the old facilitator. Without a
    // connection the new address is just stored, and a later ConnectToFacilitator uses it.
    const bool connected = IsConnectedTo(*m_Peer, m_FacilitatorAddress);
    if (connected)
        m_Peer->CloseConnection(m_FacilitatorAddress, true, 0, TransportKit::LOW_PRIORITY);
    // Kept so that a server can recognise the old facilitator's closing notice in
    // HandleFacilitatorEvent and not take it for a loss that needs a reconnect.
    m_OldFacilitatorAddress = m_FacilitatorAddress;
    m_FacilitatorAddress = address;
    if (connected && !ConnectToFacilitator())
        NetworkError(this, "Failed to connect to NAT facilitator at %s\n", m_FacilitatorAddress.ToString().c_str());
}

// Returns true when the packet is fully dealt with here, and false when the caller still has to
// treat it, either because it came from another system or because the general handling applies.
bool NetworkManager::HandleFacilitatorEvent(uint8_t identifier)
{
    const SystemAddress sender = m_Packet->systemAddress;
    const bool lost = identifier == TransportKit::ID_DISCONNECTION_NOTIFICATION ||
                      identifier == TransportKit::ID_CONNECTION_LOST;
    // This test has to come before the comparison with the current address: after a change the old
    // address no longer matches, and the notice would be handed back to the caller as an ordinary
    // disconnection.
    if (lost && IsServer() && sender == m_OldFacilitatorAddress)
        return true;
    if (sender != m_FacilitatorAddress)
        return false;
    const std::string text = sender.ToString();
    switch (identifier)
    {
        case TransportKit::ID_CONNECTION_REQUEST_ACCEPTED:
            NetworkLogInfo(this, "Connected to facilitator at %s\n", text.c_str());
            // A server needs no more than the open connection, through which clients can ask for
            // it. Only a client with NAT in use goes on to punch.
            if (IsServer() || !m_UseNat)
                return true;
            NetworkLogInfo(this, "Doing NAT punch through to %s using %s\n", m_ConnectGuid.ToString().c_str(),
                           text.c_str());
            // Success here only starts the punch; its result comes to HandleNatResult.
            if (!m_NatPunchthrough.OpenNAT(m_ConnectGuid, sender))
                NetworkError(this, "Failed to ask NAT facilitator at %s for a path to %s", text.c_str(),
                             m_ConnectGuid.ToString().c_str());
            return true;
        case TransportKit::ID_DISCONNECTION_NOTIFICATION:
        case TransportKit::ID_CONNECTION_LOST:
            if (!IsServer())
            {
                // The facilitator is not this client's server: losing it ends no session. Lost
                // before a punch began, the connect by GUID can come to nothing else.
                if (!IsClient() && m_ServerAddress == TransportKit::UNASSIGNED_SYSTEM_ADDRESS &&
                    !m_NatPunchthrough.IsPunching())
                {
                    NetworkError(this, "Lost connection to NAT facilitator at %s before the punch-through to %s began",
                                 text.c_str(), m_ConnectGuid.ToString().c_str());
                    FailedToConnect(TransportKit::ID_CONNECTION_ATTEMPT_FAILED);
                    return true;
                }
                // Reached when a session or a server address already exists, or a punch is under
                // way. The loss is only logged, and the attempt is left to its own result.
                NetworkLogInfo(this, "Lost connection to NAT facilitator at %s", text.c_str());
                return true;
            }
            // Once per loss: a failed attempt ends in a refusal, which does not try again.
            if (ConnectToFacilitator())
                NetworkLog(this, "Connection lost to NAT facilitator, reconnecting.\n");
            else
                NetworkError(this, "Failed to reconnect to NAT facilitator at %s\n", text.c_str());
            return true;
        case TransportKit::ID_CONNECTION_ATTEMPT_FAILED:
        case TransportKit::ID_ALREADY_CONNECTED:
        case TransportKit::ID_NO_FREE_INCOMING_CONNECTIONS:
        case TransportKit::ID_CONNECTION_BANNED:
        case TransportKit::ID_INVALID_PASSWORD:
            // A client's connect by GUID failed: the table's report and message.
            if (!IsServer())
                return false;
            // A server keeps serving its direct clients without the facilitator.
            NetworkError(this, "The server could not connect to NAT facilitator at %s (message %d)", text.c_str(),
                         identifier);
            return true;
        default:
            return false;
    }
}

// Ends what OpenNAT began, on both sides of a punch. The asked flag tells them apart: the side
// that asked connects or reports failure, while the other side only logs.
void NetworkManager::HandleNatResult()
{
    const SystemAddress sender = m_Packet->systemAddress;
    NatResult result;
    std::string error;
    if (!ReadNatResult(m_Packet->data, m_Packet->length, result, error))
    {
        NetworkError(this, "Dropped a NAT punch-through message from %s: %s", sender.ToString().c_str(),
                     error.c_str());
        return;
    }
    // Two sources name the other side: the packet's own GUID serves the failed punch, while the
    // target read from the payload serves the two messages that carry one.
    const std::string guid = m_Packet->guid.ToString();
    const std::string target = TransportKit::KitGUID(result.target).ToString();
    switch (result.identifier)
    {
        case TransportKit::ID_NAT_PUNCHTHROUGH_SUCCEEDED:
            if (!result.asked)
            {
                NetworkLogInfo(this, "Successfully accepted NAT punchthrough connection from %s\n",
                               sender.ToString().c_str());
                break;
            }
            NetworkLogInfo(this, "Successfully performed NAT punchthrough to %s\n", sender.ToString().c_str());
            // Once this is set, HandleFacilitatorEvent no longer treats losing the facilitator as
            // a failed connect.
            m_ServerAddress = sender;
            // The punch only opened the path; this is the actual connection request to the server.
            // The password goes with its explicit size, so an empty one is sent with length 0.
            if (!m_Peer->Connect(sender.ToString(false).c_str(), sender.port, m_ServerPassword.data(),
                                 static_cast<int>(m_ServerPassword.size()), kServiceConnectAttempts,
                                 kServiceConnectInterval))
                NetworkError(this, "Failed to connect. This is caused by an incorrect parameters, internal error or "
                                   "too many existing connections.");
            break;
        case TransportKit::ID_NAT_TARGET_NOT_CONNECTED:
            NetworkError(this, "NAT target %s not connected to NAT facilitator %s\n", target.c_str(),
                         sender.ToString().c_str());
            FailedToConnect(result.identifier);
            break;
        case TransportKit::ID_NAT_CONNECTION_TO_TARGET_LOST:
            NetworkError(this, "Connection to target %s lost\n", target.c_str());
            FailedToConnect(result.identifier);
            break;
        case TransportKit::ID_NAT_PUNCHTHROUGH_FAILED:
            // Only the asking side has a connect waiting on this punch, so only there is
            // FailedToConnect called.
            if (result.asked)
            {
                NetworkError(this, "Initiating NAT punchthrough attempt to target %s failed\n", guid.c_str());
                FailedToConnect(result.identifier);
            }
            else
            {
                NetworkError(this, "Receiving NAT punchthrough attempt from target %s failed\n", guid.c_str());
            }
            break;
        default:
            break;
    }
}
