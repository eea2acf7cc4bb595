// The master server's script API over a client in its slot: the settings,
// and a host list (fed to the client as the master server's reply) read
// field by field through PollHostList.

#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/masterserver/MasterServerInterface.h"
#include "Runtime/network/tests/HostRowFixture.h"

namespace
{

// Adds a master server client to the base fixture. Scripts reach it through the manager slot,
// while the tests hold the same object in m_Master, so each side can check what the other did.
class MasterServerScripts : public NetworkScripts
{
protected:
    void SetUp() override
    {
        NetworkScripts::SetUp();
        m_Master = static_cast<MasterServerInterface*>(CreateGameManagerFromCode(ClassID(MasterServerInterface)));
        SetManagerInSlot(kMasterServerInterfaceSlot, m_Master);
    }
    void TearDown() override
    {
        // The slot is emptied before the object is freed, so it never holds a dangling pointer;
        // the base fixture goes last, in the reverse of SetUp.
        SetManagerInSlot(kMasterServerInterfaceSlot, nullptr);
        DestroyObjectAndFree(m_Master);
        NetworkScripts::TearDown();
    }
    MasterServerInterface* m_Master = nullptr;
};

TEST_F(MasterServerScripts, SettingsReachTheClient)
{
    EXPECT_EQ(CallText("HostLists", "Settings"), "0.0.0.0 23466 10 False|127.0.0.9 4000 3 True");
    // Reads the 3 from the text above on the client itself, which shows that the script's value
    // was stored there.
    EXPECT_EQ(m_Master->GetUpdateRate(), 3);
}

TEST_F(MasterServerScripts, AReceivedListReachesTheScriptFieldByField)
{
    EXPECT_EQ(CallText("HostLists", "Poll"), "0:") << "before any answer, an empty array";
    m_Master->QueryHostList("velto-race");
    TransportKit::DatabaseTable table;
    // 3.9 players read as 3: the numbers are truncated.
    const TransportKit::DatabaseRow row = HostRow(PackHostAddresses({"10.0.0.2", "192.0.2.9"}), 25000);
    // The same row twice must give two hosts: equal rows are not merged.
    table.rows = {row, row};
    // A reply is the message ID byte followed by the serialized table.
    std::vector<uint8_t> bytes = {TransportKit::ID_DATABASE_QUERY_REPLY};
    const std::vector<uint8_t> body = TransportKit::WriteDatabaseTable(table);
    bytes.insert(bytes.end(), body.begin(), body.end());
    TransportKit::Packet packet;
    // The packet only points into bytes, which must neither grow nor go away until ProcessPacket
    // returns.
    packet.data = bytes.data();
    packet.length = uint32_t(bytes.size());
    m_Master->ProcessPacket(packet);
    const std::string host = "True velto-race Hill Cup 3 9 10.0.0.2,192.0.2.9 25000 True night run 1234";
    EXPECT_EQ(CallText("HostLists", "Poll"), "2:" + host + "|" + host);
}

TEST_F(MasterServerScripts, AListedHostIsJoinedByItsAddressAndPort)
{
    // A second manager, kept out of the slot: scripts act on m_Manager, so this one has to be
    // updated by hand in the pump below.
    NetworkManager* server = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
    server->SetIncomingPassword("pässword");
    ASSERT_EQ(server->InitializeServer(4, 0, false), 0);
    // The server was started with 0 as its port, so the real one is read back and handed to the
    // script.
    int port = server->GetPort();
    EXPECT_EQ(CallText("HostLists", "Join", {&port}), "NoError null refused");
    const bool joined = PumpUntil([&] {
        server->NetworkUpdate();
        return m_Manager->IsClient() && m_Manager->GetPlayerID() == 1;
    });
    EXPECT_TRUE(joined) << "the slot's manager joins the listed host";
    // The session is closed before its manager is freed.
    server->DisconnectWithTimeout(0, true);
    DestroyObjectAndFree(server);
}

} // namespace
