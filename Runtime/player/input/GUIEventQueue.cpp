/*
 * Keeps GUI input events in arrival order in one queue shared by the whole player.
 */
#include "Runtime/player/input/GUIEventQueue.h"

void GUIEventQueue::QueueEvent(const InputEvent& event)
{
    if (event.type == InputEvent::kIgnore)
        return;
    m_Events.push_back(event);
}

bool GUIEventQueue::PopEvent(InputEvent& out)
{
    if (m_Events.empty())
        return false;
    // The assignment copies the command name, so out stays valid once pop_front destroys the
    // queued event.
    out = m_Events.front();
    m_Events.pop_front();
    return true;
}

GUIEventQueue& GetGUIEventQueue()
{
    static GUIEventQueue queue;
    return queue;
}
