#pragma once
// A network manager in its slot for the script tests, which a script may
// start as a server, and a client manager outside the slot that joins it.

#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/tests/ObjectsTestSupport.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

class NetworkScripts : public ScriptObjectsTest
{
protected:
    void SetUp() override
    {
        ScriptObjectsTest::SetUp();
        m_Manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
        SetManagerInSlot(kNetworkManagerSlot, m_Manager);
    }
    void TearDown() override
    {
        if (m_Client != nullptr)
            DestroyObjectAndFree(m_Client);
        m_Manager->DisconnectWithTimeout(0, true);
        ScriptObjectsTest::TearDown();
        SetManagerInSlot(kNetworkManagerSlot, nullptr);
        DestroyObjectAndFree(m_Manager);
    }

    /// Pumps the slot's manager and the client until done() or 5 s pass.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end)
        {
            m_Manager->NetworkUpdate();
            if (m_Client != nullptr)
                m_Client->NetworkUpdate();
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    /// The lines the test scripts wrote since the last time (Receiver.Take).
    std::vector<std::string> TakeLines()
    {
        MonoArray* lines = reinterpret_cast<MonoArray*>(Call("Receiver", "Take"));
        std::vector<std::string> texts;
        for (uintptr_t i = 0; i < GetScriptingArraySize(lines); ++i)
            texts.push_back(
                ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(lines, i))));
        return texts;
    }

    /// The script starts a server; a client manager outside the slot joins it.
    void StartSession()
    {
        const std::string started = CallText("Probes", "Server");
        ASSERT_EQ(started, "0 1 True 0 " + std::to_string(m_Manager->GetPort()));
        m_Client = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
        ASSERT_EQ(m_Client->Connect("127.0.0.1", m_Manager->GetPort(), 0, ""), 0);
        ASSERT_TRUE(PumpUntil([&] { return m_Manager->GetPlayerCount() == 1 && m_Client->GetPlayerID() == 1; }));
    }

    NetworkManager* m_Manager = nullptr;
    NetworkManager* m_Client = nullptr;
};

