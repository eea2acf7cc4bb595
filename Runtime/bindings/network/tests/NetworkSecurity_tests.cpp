// Network.InitializeSecurity from a script: a server started after it seals
// its connections, the call is refused while the peer is active, and the
// reset of a disconnect switches security off again.
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"

#include <string>

namespace
{
const char kWhileActive[] = "You may not be connected when initializing security layer.";

TEST_F(NetworkScripts, SecurityIsForTheNextStartAndRefusedWhileActive)
{
    EXPECT_EQ(*static_cast<int*>(mono_object_unbox(Call("Security", "SecureServer"))), 0);
    EXPECT_TRUE(m_Manager->GetPeer().IsSecure());

    // A client needs no call of its own: it follows the server.
    m_Client = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
    ASSERT_EQ(m_Client->Connect("127.0.0.1", m_Manager->GetPort(), 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetPlayerCount() == 1 && m_Client->GetPlayerID() == 1; }));
    EXPECT_FALSE(m_Client->GetPeer().IsSecure());

    m_Log.Clear();
    Call("Security", "Initialize");
    EXPECT_EQ(m_Log.Count(kWhileActive), 1);
    EXPECT_EQ(m_Manager->GetPlayerCount(), 1);
    EXPECT_TRUE(m_Manager->IsServer());

    Call("Security", "Disconnect");
    EXPECT_FALSE(m_Manager->GetPeer().IsSecure());
    m_Log.Clear();
    Call("Security", "Initialize");
    EXPECT_EQ(m_Log.Count(kWhileActive), 0);
    EXPECT_TRUE(m_Manager->GetPeer().IsSecure());
}
} // namespace
