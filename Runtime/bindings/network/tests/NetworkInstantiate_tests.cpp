// Network instantiation started by a script on a server with a client on
// loopback: both peers clone the listed prefab with the same view IDs (the
// server's first three) and pose, and tell its scripts; a component clones
// its whole object; an unlisted prefab sends nothing; a receiver without the
// prefab in its table creates nothing.
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <string>
#include <vector>

namespace
{
class NetworkInstantiate : public NetworkScripts
{
protected:
    void SetUp() override
    {
        NetworkScripts::SetUp();
        // Three views, depth first: the root's, the lid's, the hinge's.
        m_Prefab = MakeObject("crate", nullptr, {"NetworkView", "Spawned"});
        GameObject* lid = MakeObject("lid", m_Prefab, {"NetworkView"});
        MakeObject("hinge", lid, {"NetworkView"});
        m_Unlisted = MakeObject("barrel", nullptr, {"Spawned"});
        m_ServerOnly = MakeObject("box", nullptr, {"Spawned"});
        ASSERT_NO_FATAL_FAILURE(StartSession());
        m_Manager->AddInstantiablePrefab(PrefabGUID{{1, 2, 3, 4}}, *m_Prefab);
        m_Manager->AddInstantiablePrefab(PrefabGUID{{9, 9, 9, 9}}, *m_ServerOnly);
        m_Client->AddInstantiablePrefab(PrefabGUID{{1, 2, 3, 4}}, *m_Prefab);
        Call("Receiver", "Take");
    }

    std::string Instantiate(Object* prefab, int group = 0)
    {
        return CallText("Spawned", "Instantiate", {Wrapper(prefab), &group});
    }

    GameObject* m_Prefab = nullptr;
    GameObject* m_Unlisted = nullptr;
    GameObject* m_ServerOnly = nullptr;
};

const char* const kClone = "crate(Clone) from 0 at 1,2,3 AllocatedID: 1,AllocatedID: 2,AllocatedID: 3";

TEST_F(NetworkInstantiate, BothPeersCloneTheListedPrefabWithTheSameViewIDs)
{
    EXPECT_EQ(Instantiate(m_Prefab), "GameObject crate(Clone)");
    EXPECT_EQ(TakeLines(), std::vector<std::string>{kClone});
    ASSERT_TRUE(PumpUntil([&] { return m_Client->GetPlayerCount() == 1 && m_Manager->GetRPCBuffer().size() == 1; }));
    std::vector<std::string> remote;
    PumpUntil([&] {
        for (const std::string& line : TakeLines())
            remote.push_back(line);
        return !remote.empty();
    });
    EXPECT_EQ(remote, std::vector<std::string>{kClone});
    EXPECT_EQ(m_Manager->GetRPCBuffer().front().name, "__RPCNetworkInstantiate") << "kept for players that join later";
}

TEST_F(NetworkInstantiate, AComponentClonesItsWholeObjectAndAnswersItsCopy)
{
    EXPECT_EQ(Instantiate(m_Prefab->QueryComponent<NetworkView>()), "NetworkView crate(Clone)");
    std::vector<std::string> lines;
    PumpUntil([&] {
        for (const std::string& line : TakeLines())
            lines.push_back(line);
        return lines.size() >= 2;
    });
    EXPECT_EQ(lines, (std::vector<std::string>{kClone, kClone}));
}

TEST_F(NetworkInstantiate, RefusalsOnTheSenderAndTheReceiver)
{
    m_Log.Clear();
    EXPECT_EQ(Instantiate(m_Unlisted), "null");
    EXPECT_EQ(m_Log.Count("The object barrel must be a prefab in the project view."), 1);
    EXPECT_TRUE(m_Manager->GetRPCBuffer().empty()) << "nothing sent";

    // Listed on the server only: the client reports and makes nothing.
    EXPECT_EQ(Instantiate(m_ServerOnly), "GameObject box(Clone)");
    EXPECT_EQ(TakeLines().size(), 1u);
    const char* missing = "Network.Instantiate on the receiving client failed because the asset couldn't be found";
    PumpUntil([&] { return m_Log.Count(missing) > 0; });
    EXPECT_EQ(m_Log.Count(missing), 1);
    EXPECT_TRUE(TakeLines().empty());

    // Not connected.
    m_Manager->DisconnectWithTimeout(0, true);
    m_Log.Clear();
    EXPECT_EQ(Instantiate(m_Prefab), "null");
    EXPECT_EQ(m_Log.Count("Failed Network.Instantiate because we are not connected."), 1);
}
} // namespace
