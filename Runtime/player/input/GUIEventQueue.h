#pragma once
// The input events platform input posts for the immediate-mode GUI, in the
// order they were posted. The GUI takes them once per frame and then drops
// them. Main thread only.

#include "Runtime/player/input/InputEvent.h"

#include <cstddef>
#include <vector>

class GUIEventQueue
{
public:
    /// Appends a copy, unless the event is of the empty type (kIgnore).
    void QueueEvent(const InputEvent& event);

    size_t GetCount() const { return m_Events.size(); }
    /// The queued events, oldest first.
    const std::vector<InputEvent>& GetEvents() const { return m_Events; }
    /// Drops every queued event.
    void Clear() { m_Events.clear(); }

private:
    std::vector<InputEvent> m_Events;
};

GUIEventQueue& GetGUIEventQueue();
