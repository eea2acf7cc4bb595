#pragma once
// The input events platform input posts for the immediate-mode GUI, first in
// first out. The GUI walks a frame's events without removing them, scripts
// may pop them, and the player loop drops what is left at the frame's end.
// Storage is under the input label. Main thread only.

#include "Runtime/core/memory/LabelledSTLAllocator.h"
#include "Runtime/player/input/InputEvent.h"

#include <cstddef>
#include <deque>

class GUIEventQueue
{
public:
    /// Appends a copy, unless the event is of the empty type (kIgnore).
    void QueueEvent(const InputEvent& event);
    /// Moves the oldest event into out; false (out untouched) when empty.
    bool PopEvent(InputEvent& out);

    size_t GetSize() const { return m_Events.size(); }
    /// The index-th queued event, oldest first.
    const InputEvent& GetEvent(size_t index) const { return m_Events[index]; }
    /// Drops every queued event.
    void Clear() { m_Events.clear(); }

private:
    std::deque<InputEvent, LabelledSTLAllocator<InputEvent, kMemInput>> m_Events;
};

GUIEventQueue& GetGUIEventQueue();
