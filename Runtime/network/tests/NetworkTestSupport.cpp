/*
 * Runs several network managers in one process and records the connection messages they cause as
 * lines of text. Handlers registered per message append to the recorder component's list, then
 * call its optional hook. The fixture puts that recorder on an active game object, keeps every
 * manager it makes in a list, and advances them by hand, so network progress in a test happens
 * inside the pump loop. Tear-down uses the same list to destroy the managers before the recorder's
 * object.
 */
#include "Runtime/network/tests/NetworkTestSupport.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/tests/GameObjectTestSupport.h"

#include <chrono>
#include <thread>

IMPLEMENT_CLASS_WITH_CALLBACKS(NetworkMessageRecorder, &NetworkMessageRecorder::InitializeClass, nullptr, nullptr)

namespace
{

// The descriptor is a template argument, so each message gets its own plain function that knows
// its name without a lookup.
template <const MessageDescriptor* Message>
void RecordNetworkMessage(Object& receiver, int, MessageData& data)
{
    auto& recorder = static_cast<NetworkMessageRecorder&>(receiver);
    std::string line = Message->name;
    // An int parameter is appended after a space, as in "OnPlayerConnected 1"; with any other
    // parameter type the line is the name alone.
    if (data.type == kMessageParameterInt)
        line += " " + std::to_string(static_cast<int>(data.data));
    recorder.m_Lines.push_back(line);
    // Runs after the push, so the hook already finds this message last in m_Lines. It receives the
    // local string, which stays valid even if the hook clears the list.
    if (recorder.m_After)
        recorder.m_After(line);
}

} // namespace

void NetworkMessageRecorder::InitializeClass()
{
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnServerInitialized,
                           &RecordNetworkMessage<&kOnServerInitialized>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnPlayerConnected,
                           &RecordNetworkMessage<&kOnPlayerConnected>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnConnectedToServer,
                           &RecordNetworkMessage<&kOnConnectedToServer>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnPlayerDisconnected,
                           &RecordNetworkMessage<&kOnPlayerDisconnected>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnDisconnectedFromServer,
                           &RecordNetworkMessage<&kOnDisconnectedFromServer>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnFailedToConnect,
                           &RecordNetworkMessage<&kOnFailedToConnect>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnMasterServerEvent,
                           &RecordNetworkMessage<&kOnMasterServerEvent>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnFailedToConnectToMasterServer,
                           &RecordNetworkMessage<&kOnFailedToConnectToMasterServer>, 0);
    RegisterMessageHandler(ClassID_NetworkMessageRecorder, kOnDisconnectedFromMasterServer,
                           &RecordNetworkMessage<&kOnDisconnectedFromMasterServer>, 0);
}

void NetworkLoopback::SetUp()
{
    GameObject& gameObject = MakeTestGameObject("Listener");
    m_Recorder = &AddTestComponent<NetworkMessageRecorder>(gameObject);
    gameObject.Activate();
}

void NetworkLoopback::TearDown()
{
    for (NetworkManager* manager : m_Managers)
    {
        // Empties the slot first when it holds this manager, so it never points at a freed object.
        if (GetManagerPtrFromSlot(kNetworkManagerSlot) == manager)
            SetManagerInSlot(kNetworkManagerSlot, nullptr);
        DestroyObjectAndFree(manager);
    }
    m_Managers.clear();
    if (m_Recorder != nullptr)
        DestroyTestGameObject(*m_Recorder->GetGameObjectPtr());
    m_Recorder = nullptr;
}

NetworkManager& NetworkLoopback::MakeManager()
{
    auto* manager = static_cast<NetworkManager*>(CreateGameManagerFromCode(ClassID(NetworkManager)));
    m_Managers.push_back(manager);
    return *manager;
}

// The condition is tested after each full round of updates, so a timeout of 0 returns false
// without testing it.
bool NetworkLoopback::PumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end)
    {
        for (NetworkManager* manager : m_Managers)
            manager->NetworkUpdate();
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

int NetworkLoopback::PortOf(NetworkManager& manager)
{
    return manager.GetPeer().GetInternalID().port;
}

bool NetworkLoopback::ServeAndJoin(NetworkManager& server, NetworkManager& client)
{
    // The && order matters: the port is read only once the server has started, since it was asked
    // for port 0. The wait then checks both ends, because client and server each see the
    // connection in their own updates.
    return server.InitializeServer(4, 0, false) == 0 && client.Connect("127.0.0.1", PortOf(server), 0, "") == 0 &&
           PumpUntil([&] { return client.IsClient() && server.GetPlayerCount() == 1; });
}
