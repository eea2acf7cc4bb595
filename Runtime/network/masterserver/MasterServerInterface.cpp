#include "Runtime/network/masterserver/MasterServerInterface.h"

#include "Runtime/network/addresses/LocalAddresses.h"
#include "Runtime/network/addresses/ServiceAddresses.h"
#include "Runtime/network/clock/NetworkClock.h"
#include "Runtime/network/manager/NetworkLog.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/protocol/NetworkMessages.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"

#include "Host/TransportKit/include/TransportKit/RakPeerInterface.h"

#include <algorithm>

IMPLEMENT_CLASS(MasterServerInterface)
IMPLEMENT_OBJECT_SERIALIZE(MasterServerInterface)

using TransportKit::DatabaseCell;
using TransportKit::SystemAddress;

namespace
{
constexpr uint8_t kProtocolVersion[3] = {2, 0, 0};
// RegisterHost does nothing this soon after the last row sent.
constexpr double kRegistrationGuard = 2.0;
// An idle query peer (nothing registered) closes this long after a query.
constexpr double kQueryIdleShutdown = 20.0;
constexpr uint8_t kUpdateMode = 1;

DatabaseCell Number(double value)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = TransportKit::kCellNumeric;
    cell.number = value;
    return cell;
}

DatabaseCell Text(const std::string& text)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = TransportKit::kCellText;
    cell.text = text;
    return cell;
}

DatabaseCell Binary(std::vector<uint8_t> bytes)
{
    DatabaseCell cell;
    cell.isEmpty = false;
    cell.type = TransportKit::kCellBinary;
    cell.bytes = std::move(bytes);
    return cell;
}

bool SameCell(const DatabaseCell& a, const DatabaseCell& b)
{
    return a.isEmpty == b.isEmpty && a.type == b.type && a.number == b.number && a.text == b.text &&
           a.bytes == b.bytes;
}
} // namespace

MasterServerInterface* GetMasterServerInterfacePtr()
{
    GameManager* manager = GetManagerPtrFromSlot(kMasterServerInterfaceSlot);
    if (manager == nullptr || !manager->IsDerivedFromClassID(ClassID(MasterServerInterface)))
        return nullptr;
    return static_cast<MasterServerInterface*>(manager);
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_QueryPeer(TransportKit::RakPeerInterface::GetInstance()),
      m_LastQueryTime(GetNetworkClockSeconds())
{
    static const char* const kColumns[] = {"NAT",    "Game name", "Connected players", "Player limit",
                                           "Password protected", "IP address", "Port", "Comment"};
    for (const char* column : kColumns)
        m_RegistrationCells.push_back({column, DatabaseCell()});
}

MasterServerInterface::~MasterServerInterface()
{
    m_QueryClient.OnDetach();
    TransportKit::RakPeerInterface::DestroyInstance(m_QueryPeer);
}

bool MasterServerInterface::ResolveMasterServerAddress()
{
    return ResolveAddress(m_MasterServerAddress, "master",
                          "Cannot resolve master server address, you must be connected to the internet before using "
                          "it or set the address to something accessible to you.");
}

bool MasterServerInterface::CheckConnection()
{
    NetworkManager* network = GetNetworkManagerPtr();
    if (network == nullptr || !ResolveMasterServerAddress())
        return false;
    TransportKit::RakPeerInterface& peer = network->GetPeer();
    if (IsConnectedTo(peer, m_MasterServerAddress))
        return true;
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!peer.Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, kServiceConnectAttempts, kServiceConnectInterval))
    {
        NetworkError(this, "Internal error while attempting to connect to master server\n");
        SendToEveryone(kOnFailedToConnectToMasterServer, kNetworkInternalDirectConnectFailed);
    }
    NetworkLogInfo(this, "Attempting to connect to master server at %s:%d", host.c_str(), m_MasterServerAddress.port);
    m_PendingRegistration = true;
    return false;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    if (m_PendingRegistration || GetNetworkClockSeconds() - m_LastHostUpdateTime < kRegistrationGuard)
        return;
    SendRegistration(gameType, gameName, comment);
}

void MasterServerInterface::SendRegistration(const std::string& gameType, const std::string& gameName,
                                             const std::string& comment)
{
    NetworkManager* network = GetNetworkManagerPtr();
    if (gameType.empty())
    {
        NetworkError(this, "Empty game type given during host registration, aborting");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        NetworkError(this, "Empty game name given during host registration, aborting");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (network == nullptr || network->GetPort() == 0)
    {
        NetworkError(this, "It's not possible to register a host until it is running.");
        SendToEveryone(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    m_RegistrationClient.OnAttach(network->GetPeer());
    if (!CheckConnection())
        return;
    UpdateRegistrationCells();
    m_LastHostUpdateTime = GetNetworkClockSeconds();
    SendRowUpdate(false);
    NetworkLogFull(this,
                   "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
                   "%s, \"%s\"",
                   network->GetUseNat() ? "" : "non-", m_GameName.c_str(), int(m_RegistrationCells[2].cell.number),
                   int(m_RegistrationCells[3].cell.number),
                   m_RegistrationCells[4].cell.number != 0.0 ? "password protected" : "not password protected",
                   m_Comment.c_str());
    m_Registered = true;
}

bool MasterServerInterface::UpdateRegistrationCells()
{
    NetworkManager* network = GetNetworkManagerPtr();
    const std::vector<std::string> addresses = GetIPs();
    if (addresses.empty())
        NetworkError(this, "Could not retrieve internal IP address. Host registration failed.");
    const int self = m_DedicatedServer ? 0 : 1;
    const DatabaseCell current[] = {
        Number(network->GetUseNat() ? 1 : 0),
        Text(m_GameName),
        Number(network->GetPlayerCount() + self),
        Number(network->GetMaxConnections() + self),
        Number(network->GetIncomingPassword().empty() ? 0 : 1),
        Binary(PackHostAddresses(addresses)),
        Number(network->GetPort()),
        Text(m_Comment),
    };
    bool unchanged = m_CellsBuilt && !addresses.empty();
    for (size_t i = 0; unchanged && i < m_RegistrationCells.size(); ++i)
        unchanged = SameCell(m_RegistrationCells[i].cell, current[i]);
    if (unchanged)
        return false;
    for (size_t i = 0; i < m_RegistrationCells.size(); ++i)
        m_RegistrationCells[i].cell = current[i];
    m_CellsBuilt = true;
    return true;
}

void MasterServerInterface::SendRowUpdate(bool withIdentifier)
{
    TransportKit::DatabaseRowUpdate update;
    update.table = m_GameType;
    std::copy(std::begin(kProtocolVersion), std::end(kProtocolVersion), update.version);
    update.mode = kUpdateMode;
    update.hasRowID = withIdentifier;
    update.rowID = static_cast<uint32_t>(m_HostIdentifier);
    update.cells = m_RegistrationCells;
    m_RegistrationClient.UpdateRow(update, m_MasterServerAddress);
}

void MasterServerInterface::SendHostUpdate()
{
    if (!CheckConnection() || !UpdateRegistrationCells())
        return;
    m_LastHostUpdateTime = GetNetworkClockSeconds();
    if (m_HostIdentifier != -1)
        NetworkLogInfo(this, "Sent host update to master server with identifier %d", m_HostIdentifier);
    else
        NetworkLogInfo(this, "Sent new host update to master server");
    SendRowUpdate(m_HostIdentifier != -1);
    m_Registered = true;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* network = GetNetworkManagerPtr())
    {
        if (IsConnectedTo(network->GetPeer(), m_MasterServerAddress) && m_HostIdentifier != -1)
            m_RegistrationClient.RemoveRow(m_GameType, "", static_cast<uint32_t>(m_HostIdentifier),
                                           m_MasterServerAddress);
        if (network->IsServer())
            m_RegistrationClient.OnDetach();
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
    m_CellsBuilt = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    m_LastQueryTime = GetNetworkClockSeconds();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        NetworkError(this, "Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    if (!ResolveMasterServerAddress())
        return;
    if (IsConnectedTo(*m_QueryPeer, m_MasterServerAddress))
    {
        m_QueryClient.QueryTable(m_GameType, kProtocolVersion, "", m_MasterServerAddress);
        return;
    }
    if (!m_QueryPeer->IsActive())
    {
        TransportKit::SocketDescriptor any(0, "");
        if (!m_QueryPeer->Startup(1, 30, &any, 1))
            SendToEveryone(kOnFailedToConnectToMasterServer, kNetworkCreateSocketOrThreadFailure);
    }
    m_QueryClient.OnAttach(*m_QueryPeer);
    const std::string host = m_MasterServerAddress.ToString(false);
    if (!m_QueryPeer->Connect(host.c_str(), m_MasterServerAddress.port, nullptr, 0, kServiceConnectAttempts,
                              kServiceConnectInterval))
    {
        if (m_QueryPeer->NumberOfConnections() >= 1)
            NetworkError(this, "Internal error while connecting to master server. Too many connected peers.");
        else
        {
            NetworkError(this, "Internal error while attempting to connect to master server.");
            SendToEveryone(kOnFailedToConnectToMasterServer, kNetworkIncorrectParameters);
        }
    }
    m_PendingQuery = true;
}

void MasterServerInterface::CloseQueryConnection()
{
    m_QueryPeer->Shutdown(200, 0, TransportKit::LOW_PRIORITY);
    m_QueryClient.OnDetach();
}

void MasterServerInterface::ProcessPacket(const TransportKit::Packet& packet)
{
    if (packet.length == 0)
        return;
    const std::string sender = packet.systemAddress.ToString();
    const NetworkManager* network = GetNetworkManagerPtr();
    const bool isServer = network != nullptr && network->IsServer();
    TransportKit::BitStream message(packet.data, packet.length);
    message.IgnoreBits(8);
    switch (packet.data[0])
    {
        case TransportKit::ID_CONNECTION_REQUEST_ACCEPTED:
            NetworkLogInfo(this, "Connected to master server at %s", sender.c_str());
            if (m_PendingRegistration)
            {
                m_PendingRegistration = false;
                // Past the script's 2-second guard: a redirect's new
                // connection may be accepted sooner after the last row.
                SendRegistration(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
            }
            if (m_PendingQuery)
            {
                m_PendingQuery = false;
                QueryHostList(std::string(m_GameType));
            }
            break;
        case TransportKit::ID_CONNECTION_ATTEMPT_FAILED:
            NetworkError(this, "Failed to connect to master server at %s", sender.c_str());
            SendToEveryone(kOnFailedToConnectToMasterServer, packet.data[0]);
            m_PendingRegistration = false;
            m_Registered = false;
            break;
        case TransportKit::ID_ALREADY_CONNECTED:
            NetworkError(this, "Already connected to the master server, the server probably hasn't cleaned up because "
                               "of an abrupt disconnection.");
            SendToEveryone(kOnFailedToConnectToMasterServer, packet.data[0]);
            m_PendingQuery = false;
            break;
        case TransportKit::ID_DISCONNECTION_NOTIFICATION:
            NetworkLogInfo(this, "Disconnected from master server");
            SendToEveryone(kOnDisconnectedFromMasterServer, packet.data[0]);
            m_PendingQuery = false;
            break;
        case TransportKit::ID_CONNECTION_LOST:
            if (isServer)
            {
                NetworkLogInfo(this, "Lost connection to master server, reconnecting and resending host info");
                m_PendingRegistration = false;
                m_Registered = false;
                m_CellsBuilt = false;
                SendHostUpdate();
            }
            else
            {
                NetworkError(this, "Connection with master server lost");
                SendToEveryone(kOnDisconnectedFromMasterServer, packet.data[0]);
                m_PendingQuery = false;
            }
            break;
        case TransportKit::ID_CONNECTION_BANNED:
            NetworkError(this, "Temporarily banned from the master server");
            SendToEveryone(kOnFailedToConnectToMasterServer, packet.data[0]);
            break;
        case TransportKit::ID_DATABASE_QUERY_REPLY:
            NetworkLogInfo(this, "Incoming host list query response from master server.");
            m_HostList = ParseHostList(packet.data + 1, packet.length - 1, m_GameType);
            SendToEveryone(kOnMasterServerEvent, kHostListReceived);
            break;
        case TransportKit::ID_DATABASE_UNKNOWN_TABLE:
            NetworkError(this, "Unkown game type");
            break;
        case TransportKit::ID_DATABASE_INCORRECT_PASSWORD:
            NetworkError(this, "Incorrect master server password");
            break;
        case kMasterServerIdentifierMessage:
        {
            uint32_t identifier = 0;
            if (!message.Read(identifier))
            {
                NetworkError(this, "Received a host identifier from the master server without its number");
                break;
            }
            NetworkLogInfo(this, "Received identifier %u from master server", identifier);
            SendToEveryone(kOnMasterServerEvent, kRegistrationSucceeded);
            m_HostIdentifier = static_cast<int>(identifier);
            break;
        }
        case kMasterServerRedirectMessage:
            Redirect(message);
            break;
        case kMasterServerTextMessage:
        {
            // A length past the bytes present is malformed and ignored.
            int32_t length = 0;
            if (!message.Read(length) || length < 0 || uint32_t(length) > packet.length - 5)
            {
                NetworkError(this, "Received a malformed text message from the master server");
                break;
            }
            if (length > 0)
                NetworkLog(this, "Message from master server: %.*s", int(length),
                           reinterpret_cast<const char*>(packet.data + 5));
            break;
        }
        default:
            NetworkError(this, "Unknown message from master server (%s) %d", sender.c_str(), packet.data[0]);
            break;
    }
}

void MasterServerInterface::Redirect(TransportKit::BitStream& message)
{
    SystemAddress master, facilitator;
    if (!ReadSystemAddress(message, master) || !ReadSystemAddress(message, facilitator))
    {
        NetworkError(this, "Received a malformed redirect from the master server");
        return;
    }
    NetworkManager* network = GetNetworkManagerPtr();
    if (network != nullptr)
        network->ChangeFacilitatorAddress(facilitator);
    const SystemAddress old = m_MasterServerAddress;
    m_MasterServerAddress = master;
    m_PendingRegistration = false;
    m_Registered = false;
    m_CellsBuilt = false;
    if (network != nullptr && network->IsServer())
    {
        network->GetPeer().CloseConnection(old, true, 0, TransportKit::LOW_PRIORITY);
        NetworkLogInfo(this, "Redirecting master server host updates to %s", master.ToString().c_str());
        NetworkLogInfo(this, "Changing facilitator location to %s", facilitator.ToString().c_str());
        SendHostUpdate();
    }
    else
    {
        NetworkLogInfo(this, "Redirecting master server host list queries to %s", master.ToString().c_str());
        NetworkLogInfo(this, "Changing facilitator location to %s", facilitator.ToString().c_str());
        CloseQueryConnection();
        QueryHostList(std::string(m_GameType));
    }
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_QueryPeer == nullptr)
        return;
    const double now = GetNetworkClockSeconds();
    if (m_UpdateRate > 0 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate && m_GameName.size() > 1 &&
        !m_PendingRegistration)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > kQueryIdleShutdown)
    {
        m_QueryPeer->Shutdown(50, 0, TransportKit::LOW_PRIORITY);
        return;
    }
    while (TransportKit::Packet* packet = m_QueryPeer->Receive())
    {
        if (packet->length > 0 && packet->data[0] == TransportKit::ID_RPC)
            m_QueryPeer->HandleRPCPacket(packet->data, packet->length, packet->systemAddress);
        else
            ProcessPacket(*packet);
        m_QueryPeer->DeallocatePacket(packet);
    }
}

void MasterServerInterface::Disconnect()
{
    m_QueryPeer->Shutdown(100, 0, TransportKit::LOW_PRIORITY);
    m_HostList.clear();
    m_MasterServerAddress = SystemAddress(0, kDefaultMasterServerPort);
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_PendingRegistration = false;
    m_PendingQuery = false;
    m_HostIdentifier = -1;
    m_Registered = false;
    m_CellsBuilt = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}
