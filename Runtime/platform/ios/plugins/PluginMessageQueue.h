#pragma once
// Messages from native plug-ins to scripts. A plug-in calls VeltoSendMessage
// from whatever thread its callback runs on; once per frame the player loop
// calls DeliverAll on the main thread, which calls the named method on the
// named game object's scripts with the message string. Scripts see the
// messages between two script passes, in the order they were queued.

#include "Runtime/core/threads/Mutex.h"

#include <cstddef>
#include <string>
#include <vector>

/// One queued message; the record owns copies of its texts.
struct PluginMessage
{
    /// Name or path ("Root/Child", "/Root" for a root only) of the target game object.
    std::string objectName;
    /// The script method to call.
    std::string methodName;
    /// The method's one argument.
    std::string argument;
};

class PluginMessageQueue
{
public:
    /// Appends copies of count records, in order. Any thread.
    void Add(int count, const PluginMessage* messages);
    /// Delivers the messages queued when the pass begins, oldest first, and
    /// drops them whether they reached a receiver or not. Messages queued
    /// meanwhile (also by the scripts called) wait for the next pass, so a
    /// script that always answers cannot keep one pass going. Scripts run
    /// without the queue's lock held, so senders never wait on them. Main
    /// thread only.
    void DeliverAll();
    /// Messages waiting for the next pass.
    size_t GetQueuedCount();

private:
    Mutex m_Lock;
    std::vector<PluginMessage> m_Messages;
};

/// The process's one queue, made on first use (safe from any thread) and never destroyed.
PluginMessageQueue& GetPluginMessageQueue();

/// The plug-ins' entry: queues message for the method of the game object's
/// scripts. A null name or message reads as the empty string. Any thread.
extern "C" __attribute__((visibility("default"))) void VeltoSendMessage(const char* objectName,
                                                                        const char* methodName,
                                                                        const char* message);
