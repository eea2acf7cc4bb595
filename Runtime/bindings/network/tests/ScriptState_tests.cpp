// A network view that observes a script: the server's script writes its
// state through the BitStream it is handed at each send tick, the client's
// copy under the same view ID reads it, first in full and then as changes,
// told the sender; a stream kept past the call raises.
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <string>
#include <vector>

namespace
{
class ScriptState : public NetworkScripts
{
protected:
    void SetUp() override
    {
        NetworkScripts::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartSession());
        m_Source = Observing("sender");
        GameObject* copy = MakeObject("receiver", nullptr, {"NetworkView", "Synced"});
        m_Copy = copy->QueryComponent<NetworkView>();
        m_Copy->SetObserved(copy->GetComponentPtrAtIndex(2));
        m_Copy->SetViewID(NetworkViewID::AllocatedID(5));
        // As on a real client: the server's view, owned by no one here.
        m_Copy->ResetState();
        m_Manager->RemoveNetworkView(*m_Copy);
        m_Manager->UnlinkSyncLists(*m_Copy);
        m_Client->AddNetworkView(*m_Copy);
        m_Client->LinkSyncList(*m_Copy, false);
        TakeLines();
    }
    void TearDown() override
    {
        if (m_Copy != nullptr && m_Client != nullptr)
            m_Client->RemoveNetworkView(*m_Copy);
        NetworkScripts::TearDown();
    }
    NetworkView* Observing(const char* name)
    {
        GameObject* object = MakeObject(name, nullptr, {"NetworkView", "Synced"});
        NetworkView* view = object->QueryComponent<NetworkView>();
        view->SetObserved(object->GetComponentPtrAtIndex(2));
        view->SetViewID(NetworkViewID::AllocatedID(5));
        return view;
    }
    void Set(int count, float x, const char* label)
    {
        Call("Synced", "Set", {Wrapper(m_Source->GetObserved()), &count, &x, Text(label)});
    }
    /// The client's first read after this.
    std::string NextRead()
    {
        std::string read;
        PumpUntil([&] {
            for (const std::string& line : TakeLines())
            {
                if (read.empty())
                    read = line;
            }
            return !read.empty();
        });
        return read;
    }

    NetworkView* m_Source = nullptr;
    NetworkView* m_Copy = nullptr;
};

TEST_F(ScriptState, TheClientsCopyReadsWhatTheServersScriptWrites)
{
    Set(5, 1.5f, "hé");
    EXPECT_EQ(NextRead(), "read 5 1.5 hé from 0");
    Set(6, 1.5f, "hé");
    EXPECT_EQ(NextRead(), "read 6 1.5 hé from 0") << "a change in reliable delta mode";
    EXPECT_EQ(CallText("Synced", "Kept"), "CHECK_PTR");
}
} // namespace
