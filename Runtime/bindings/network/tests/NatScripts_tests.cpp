// NAT punch-through's script rows over the manager in its slot: the
// facilitator's settings, useNat, and a listed host joined by its GUID.

#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"

#include <cstdlib>

namespace
{

TEST_F(NetworkScripts, TheFacilitatorIsSetAndReadWithItsPort)
{
    ::unsetenv("VELTO_NETWORK_SERVICES");
    m_Log.Clear();
    EXPECT_EQ(CallText("NatSettings", "Facilitator"),
              "0.0.0.0:50005 50005|10.0.0.5:2000|10.0.0.6:2000|10.0.0.6:3000 3000");
    EXPECT_EQ(m_Log.Count("Cannot resolve facilitator address"), 2) << "each getter looks the unset address up";
}

TEST_F(NetworkScripts, AHostServingWithNatIsJoinedByItsGuid)
{
    // Nothing listens at the discard port: each connect is only started.
    int port = 9;
    EXPECT_EQ(CallText("NatSettings", "Join", {&port}), "NoError False|NoError True|NoError False|True False");
    EXPECT_EQ(m_Manager->GetConnectGuid().g, 12345u);
    EXPECT_FALSE(m_Manager->GetUseNat()) << "a server started without NAT";
}

} // namespace
