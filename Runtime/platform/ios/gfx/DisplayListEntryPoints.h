#pragma once
// The displays scripts may render to. The shell's display manager hands the
// list over whenever a screen comes or goes; the player loop tells the
// scripts through the application event. Main thread only.

#include <vector>

/// The screens with a display connection, in the platform's order (opaque
/// pointers, the first the main screen). Flags the display-list event.
void VeltoRefreshDisplayList(const std::vector<void*>& screens);
/// The list last handed over.
const std::vector<void*>& GetScriptDisplayList();
/// Whether the list changed since the last call; clears the flag.
bool ConsumeDisplayListChangedEvent();
