#pragma once
// The master server's client, a global manager (slot 14): it registers the
// running server as one row of its game type's table and keeps the row up
// to date (over the network manager's peer, so the master server sees the
// game's own address), and asks for a game type's hosts (over a peer of its
// own). Main thread only; its timers run on the network clock.

#include "Runtime/network/masterserver/HostEntry.h"
#include "Runtime/objects/model/GameManager.h"

#include "Host/TransportKit/include/TransportKit/BitStream.h"
#include "Host/TransportKit/include/TransportKit/KitTypes.h"
#include "Host/TransportKit/include/TransportKit/LightweightDatabase.h"

#include <string>
#include <vector>

namespace TransportKit
{
class RakPeerInterface;
}

/// The master server's port until one is set; its host comes from the
/// services file.
constexpr uint16_t kDefaultMasterServerPort = 23466;

/// "OnMasterServerEvent" values.
enum MasterServerEvent
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

/// The master server's own messages.
constexpr uint8_t kMasterServerIdentifierMessage = 200;
constexpr uint8_t kMasterServerRedirectMessage = 201;
constexpr uint8_t kMasterServerTextMessage = 202;

class MasterServerInterface : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(MasterServerInterface, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;

    /// Slot 19: back to the defaults, at quit.
    void Disconnect() override;
    /// Slot 20: the periodic host update and the query peer's packets.
    void NetworkUpdate() override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterHost();
    void QueryHostList(const std::string& gameType);
    const std::vector<HostEntry>& GetHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    /// A packet of the master server, from either peer.
    void ProcessPacket(const TransportKit::Packet& packet);
    void SendHostUpdate();
    void CloseQueryConnection();

    const TransportKit::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const TransportKit::SystemAddress& address) { m_MasterServerAddress = address; }
    int GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    bool IsRegistered() const { return m_Registered; }
    int GetHostIdentifier() const { return m_HostIdentifier; }

private:
    /// The registration without the guard against repeated calls.
    void SendRegistration(const std::string& gameType, const std::string& gameName, const std::string& comment);
    bool ResolveMasterServerAddress();
    bool CheckConnection();
    bool UpdateRegistrationCells();
    void SendRowUpdate(bool withIdentifier);
    void Redirect(TransportKit::BitStream& message);

    TransportKit::RakPeerInterface* m_QueryPeer = nullptr;
    TransportKit::LightweightDatabaseClient m_QueryClient;
    TransportKit::LightweightDatabaseClient m_RegistrationClient;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostEntry> m_HostList;
    int m_HostIdentifier = -1;
    bool m_Registered = false;
    double m_LastHostUpdateTime = 0.0;
    TransportKit::SystemAddress m_MasterServerAddress{0, kDefaultMasterServerPort};
    int m_UpdateRate = 10;
    std::vector<TransportKit::DatabaseUpdateCell> m_RegistrationCells;
    bool m_CellsBuilt = false;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
};

void RegisterClass_MasterServerInterface();

/// The client in its slot, or null.
MasterServerInterface* GetMasterServerInterfacePtr();

template <class TransferFunction>
void MasterServerInterface::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}
