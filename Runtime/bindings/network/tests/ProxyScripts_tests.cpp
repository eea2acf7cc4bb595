// The proxy's settings through the script API: the defaults, an address
// with and without a port, a host name, the port's low 16 bits, the flag and
// the password, each stored in the manager for its next start.
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"

namespace
{

TEST_F(NetworkScripts, ProxySettingsAreStoredForTheNextStart)
{
    EXPECT_EQ(CallText("ProxySettings", "Defaults"), "0.0.0.0:10746 False []");
    EXPECT_EQ(CallText("ProxySettings", "Set"),
              "10.0.0.5:2000 10.0.0.6:2000 127.0.0.1:2000 127.0.0.1:43981 True [pässword]");
    EXPECT_EQ(m_Manager->GetProxyAddress().ToString(), "127.0.0.1:43981");
    EXPECT_TRUE(m_Manager->GetUseProxy());
    EXPECT_EQ(m_Manager->GetProxyPassword(), "pässword");
    EXPECT_FALSE(m_Manager->IsServer()) << "nothing starts until a server or a connection is asked for";
}

} // namespace
