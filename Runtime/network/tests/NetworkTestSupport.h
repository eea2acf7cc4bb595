#pragma once
// Managers on loopback in one process: a server and clients, each its own
// NetworkManager pumped by the test, with a component that records the
// connection messages every active game object receives.

#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/objects/model/Component.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

constexpr int ClassID_NetworkMessageRecorder = 217;

class NetworkMessageRecorder : public Component
{
    REGISTER_DERIVED_CLASS(NetworkMessageRecorder, Component)

    NetworkMessageRecorder(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    static void InitializeClass();

    /// "OnPlayerConnected 1", "OnConnectedToServer", ...
    std::vector<std::string> m_Lines;
    /// Run after each recorded message.
    std::function<void(const std::string& line)> m_After;
};
void RegisterClass_NetworkMessageRecorder();

class NetworkLoopback : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A manager outside the slot; destroyed at tear-down.
    NetworkManager& MakeManager();
    /// Pumps every manager until done() or timeoutMs passes.
    bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);
    /// The port a started server listens on.
    static int PortOf(NetworkManager& manager);
    /// server serving 4 on a free port, and client joined to it as its one player.
    bool ServeAndJoin(NetworkManager& server, NetworkManager& client);

    NetworkMessageRecorder* m_Recorder = nullptr;
    std::vector<NetworkManager*> m_Managers;
};
