#pragma once
// Stand-in for the application object's switches that the engine reads and
// sets: the idle timer, which lets the screen dim and lock when untouched.

namespace HostFoundation
{
/// False at start: the screen may darken.
bool IsIdleTimerDisabled();
void SetIdleTimerDisabled(bool disabled);
} // namespace HostFoundation
