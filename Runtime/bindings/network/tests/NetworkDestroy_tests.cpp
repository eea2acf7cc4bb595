// Network destruction started by scripts on a server with a client on
// loopback: the object goes here and the client's copy under the same view
// ID goes there; a player's objects are those of the IDs from its batches; a
// client may name only itself; a destroy of a view no one has is reported.
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <string>

namespace
{
class NetworkDestroy : public NetworkScripts
{
protected:
    void SetUp() override
    {
        NetworkScripts::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartSession());
    }
    void TearDown() override
    {
        for (size_t i = 0; i < m_ClientViews.size(); ++i)
        {
            if (Alive(m_ClientIDs[i]))
                m_Client->RemoveNetworkView(*m_ClientViews[i]);
        }
        NetworkScripts::TearDown();
    }

    /// A view here, and its copy on the client under the same ID.
    NetworkView* Pair(const char* name, const NetworkViewID& viewID, GameObject** copy)
    {
        GameObject* here = MakeObject(name, nullptr, {"NetworkView"});
        NetworkView* view = here->QueryComponent<NetworkView>();
        view->SetViewID(viewID);
        *copy = MakeObject((std::string(name) + " copy").c_str(), nullptr, {"NetworkView"});
        NetworkView* copyView = (*copy)->QueryComponent<NetworkView>();
        copyView->SetViewID(viewID);
        m_Manager->RemoveNetworkView(*copyView);
        m_Client->AddNetworkView(*copyView);
        m_Client->LinkSyncList(*copyView, false);
        m_ClientViews.push_back(copyView);
        m_ClientIDs.push_back((*copy)->GetInstanceID());
        return view;
    }
    static bool Alive(int instanceID) { return Object::FindObjectByInstanceID(instanceID) != nullptr; }
    /// Pumps until the client's destroy has run, then runs the delayed calls.
    void Settle(int copyID)
    {
        PumpUntil([&] {
            RunDelayedCalls();
            return !Alive(copyID);
        });
        RunDelayedCalls();
    }

    std::vector<NetworkView*> m_ClientViews;
    std::vector<int> m_ClientIDs;
};

TEST_F(NetworkDestroy, AViewsObjectGoesHereAndOnTheClient)
{
    GameObject* copy = nullptr;
    NetworkView* view = Pair("crate", NetworkViewID::AllocatedID(5), &copy);
    GameObject* bystander = nullptr;
    Pair("barrel", NetworkViewID::AllocatedID(6), &bystander);
    const int here = view->GetGameObject().GetInstanceID(), there = copy->GetInstanceID();
    Call("Destroys", "ByView", {Wrapper(view)});
    Settle(there);
    EXPECT_FALSE(Alive(here));
    EXPECT_FALSE(Alive(there));
    EXPECT_TRUE(Alive(bystander->GetInstanceID()));
}

TEST_F(NetworkDestroy, ByGameObjectNeedsANetworkView)
{
    GameObject* plain = MakeObject("rock", nullptr, {});
    m_Log.Clear();
    Call("Destroys", "ByObject", {Wrapper(plain)});
    Call("Destroys", "ByObject", {nullptr});
    EXPECT_EQ(m_Log.Count("Network.Destroy: 'rock' has no NetworkView"), 1);
    EXPECT_EQ(m_Log.Entries().size(), 1u) << "a null object does nothing";
}

TEST_F(NetworkDestroy, APlayersObjectsAreThoseOfItsBatches)
{
    // An ID from the client's batches and one from the server's.
    const NetworkViewID clientID = m_Client->AllocateViewID();
    GameObject* clientCopy = nullptr;
    NetworkView* owned = Pair("car", clientID, &clientCopy);
    GameObject* serverCopy = nullptr;
    NetworkView* kept = Pair("flag", NetworkViewID::AllocatedID(7), &serverCopy);
    // Taken before the destruction: the objects are freed by it.
    const int ownedID = owned->GetInstanceID(), clientCopyID = clientCopy->GetInstanceID();
    int client = 1;
    Call("Destroys", "PlayerObjects", {&client});
    Settle(clientCopyID);
    EXPECT_FALSE(Alive(ownedID));
    EXPECT_FALSE(Alive(clientCopyID));
    EXPECT_TRUE(Alive(kept->GetInstanceID()));
    EXPECT_TRUE(Alive(serverCopy->GetInstanceID()));

    m_Log.Clear();
    Call("Destroys", "PlayerObjects", {&client});
    EXPECT_EQ(m_Log.Count("No objects for the given player ID were deleted 1"), 1);
    m_Client->DestroyPlayerObjects(2);
    EXPECT_EQ(m_Log.Count("A client can only destroy his own player objects, 2 is a remote player"), 1);
}

TEST_F(NetworkDestroy, ARemoteDestroyOfAnUnknownViewIsReported)
{
    TransportKit::BitStream payload;
    NetworkViewID::AllocatedID(44).Write(payload);
    m_Log.Clear();
    ASSERT_TRUE(m_Client->GetPeer().RPC("__RPCNetworkDestroy", &payload, TransportKit::HIGH_PRIORITY,
                                        TransportKit::RELIABLE_ORDERED, 0, m_Client->GetServerAddress(), false,
                                        nullptr));
    const char* report = "Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 44' could "
                         "not be located.";
    PumpUntil([&] { return m_Log.Count(report) > 0; });
    EXPECT_EQ(m_Log.Count(report), 1);
}
} // namespace
