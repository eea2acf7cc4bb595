#pragma once
// Touches as a mouse: the number of active touches presses mouse buttons 0
// to 2, the average position of the visible touches is the mouse position,
// and the changes become GUI mouse events. Runs at every frame start of the
// touch table; main thread only.

/// Mouse buttons and keys (when the input manager simulates the mouse with
/// touches), mouse position and delta, and the GUI events of this frame.
void UpdateMouseFromTouches();
/// No touch seen, no button sent, average position (0, 0).
void ResetTouchMouseEmulation();
