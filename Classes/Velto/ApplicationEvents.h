#pragma once
// The application-event queue: shell events the scripts hear about once per
// frame, at the player loop's step that hands platform events to scripts
// (before the fixed steps). Event sources only set a flag; the dispatch calls
// the event's managed method for every set flag, in the order displays
// updated, banner clicked, banner loaded, interstitial loaded, and clears the
// flags, so several settings of one flag between two frames give one call.
// Main thread only.

#include "Runtime/bindings/player/ScriptApplicationEvents.h"

/// Marks the event for the next dispatch.
void SetApplicationEventFlag(ManagedApplicationEvent event);
bool IsApplicationEventFlagSet(ManagedApplicationEvent event);
/// Delivers and clears the flags; the display-list flag is the engine's own
/// (VeltoRefreshDisplayList sets it).
void DispatchManagedApplicationEvents();
/// Puts the dispatch into the player loop's platform-events step, ahead of
/// what was there (which still runs). Again changes nothing, unless the step
/// was emptied since.
void InstallApplicationEventDispatch();
