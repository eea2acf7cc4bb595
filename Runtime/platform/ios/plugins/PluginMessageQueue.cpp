#include "Runtime/platform/ios/plugins/PluginMessageQueue.h"

#include "Runtime/core/threads/MainThread.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"
#include "Runtime/objects/model/Transform.h"

#include <utility>

namespace
{
// Finds the active target and calls its scripts; what went wrong goes to the
// console, nothing goes back to the plug-in.
void DeliverMessage(const PluginMessage& message)
{
    const char* name = message.objectName.c_str();
    Transform* target = FindGameObjectByPath(name);
    GameObject* gameObject = target != nullptr ? target->GetGameObjectPtr() : nullptr;
    if (gameObject == nullptr)
    {
        PrintConsole("SendMessage: object %s not found!\n", name);
        return;
    }
    if (!GetScriptingBridge().SendScriptMessage(*gameObject, message.methodName, message.argument))
        PrintConsole("SendMessage: object %s does not have receiver for function %s!\n", name,
                     message.methodName.c_str());
}
} // namespace

void PluginMessageQueue::Add(int count, const PluginMessage* messages)
{
    if (count <= 0 || messages == nullptr)
        return;
    Mutex::AutoLock lock(m_Lock);
    m_Messages.insert(m_Messages.end(), messages, messages + count);
}

void PluginMessageQueue::DeliverAll()
{
    if (!CurrentThreadIsMainThread())
    {
        ErrorString("PluginMessageQueue::DeliverAll called off the main thread; messages stay queued");
        return;
    }
    std::vector<PluginMessage> batch;
    {
        Mutex::AutoLock lock(m_Lock);
        batch.swap(m_Messages);
    }
    for (const PluginMessage& message : batch)
        DeliverMessage(message);
    batch.clear();
    // Hands the storage back when nothing was queued meanwhile, so that a
    // steady stream of messages does not allocate every frame.
    Mutex::AutoLock lock(m_Lock);
    if (m_Messages.empty())
        m_Messages.swap(batch);
}

size_t PluginMessageQueue::GetQueuedCount()
{
    Mutex::AutoLock lock(m_Lock);
    return m_Messages.size();
}

PluginMessageQueue& GetPluginMessageQueue()
{
    // A function-local static is made exactly once even when the first two
    // senders come at the same moment.
    static PluginMessageQueue* queue = new PluginMessageQueue();
    return *queue;
}

extern "C" void VeltoSendMessage(const char* objectName, const char* methodName, const char* message)
{
    PluginMessage record;
    record.objectName = objectName != nullptr ? objectName : "";
    record.methodName = methodName != nullptr ? methodName : "";
    record.argument = message != nullptr ? message : "";
    GetPluginMessageQueue().Add(1, &record);
}
