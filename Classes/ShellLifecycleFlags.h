#pragma once
// Process-wide flags of the application delegate and the frame driver,
// false at start. Main thread only.

/// The game view is up and the first frame ran (showGameUI).
extern bool engineReady;
/// The application lost the active state and has not regained it.
extern bool didResignActive;
/// The graphics device exists (callbackGfxInited).
extern bool gfxInited;
/// Set around the loop steps the shell runs itself: their present is dropped.
extern bool skipPresent;
