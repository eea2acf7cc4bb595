// Network views that observe a script or a legacy animation: the server's
// script writes its state through the BitStream it is handed at each send
// tick, the client's copy under the same view ID reads it, first in full and
// then as changes, told the sender, and a stream kept past the call raises;
// an animation's states reach the copy's states.
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/network/tests/NetworkScriptsTest.h"
#include "Runtime/network/views/NetworkView.h"
#include "Runtime/objects/model/GameObject.h"

#include <string>
#include <vector>

namespace
{
class ObservedState : public NetworkScripts
{
protected:
    /// A view here observing a component of the class, and its copy on the
    /// client under the same ID.
    void Link(const char* observedClass)
    {
        ASSERT_NO_FATAL_FAILURE(StartSession());
        m_Source = Observing("sender", observedClass);
        m_Copy = Observing("receiver", observedClass);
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
    NetworkView* Observing(const char* name, const char* observedClass)
    {
        GameObject* object = MakeObject(name, nullptr, {"NetworkView", observedClass});
        NetworkView* view = object->QueryComponent<NetworkView>();
        view->SetObserved(object->GetComponentPtrAtIndex(2));
        view->SetViewID(NetworkViewID::AllocatedID(5));
        return view;
    }
    NetworkView* m_Source = nullptr;
    NetworkView* m_Copy = nullptr;
};

class ScriptState : public ObservedState
{
protected:
    void SetUp() override
    {
        ObservedState::SetUp();
        Link("Synced");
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
};

TEST_F(ScriptState, TheClientsCopyReadsWhatTheServersScriptWrites)
{
    Set(5, 1.5f, "hé");
    EXPECT_EQ(NextRead(), "read 5 1.5 hé from 0");
    Set(6, 1.5f, "hé");
    EXPECT_EQ(NextRead(), "read 6 1.5 hé from 0") << "a change in reliable delta mode";
    EXPECT_EQ(CallText("Synced", "Kept"), "CHECK_PTR");
}

class AnimationStateSync : public ObservedState
{
protected:
    void SetUp() override
    {
        ObservedState::SetUp();
        Link("Animation");
        for (NetworkView* view : {m_Source, m_Copy})
            Call("AnimationStates", "AddWalkAndJump", {Wrapper(view->GetObserved())});
    }
    std::string States(NetworkView* view) { return CallText("AnimationStates", "Describe", {Wrapper(view->GetObserved())}); }
};

TEST_F(AnimationStateSync, TheClientsCopyTakesEachStatesSwitchWeightAndTime)
{
    Call("AnimationStates", "Pose", {Wrapper(m_Source->GetObserved())});
    const std::string posed = States(m_Source);
    EXPECT_EQ(posed, "Walk True 0.5 0.25|Jump False 0 1.5");
    EXPECT_TRUE(PumpUntil([&] { return States(m_Copy) == posed; })) << States(m_Copy);
}
} // namespace
