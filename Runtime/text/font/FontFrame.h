#pragma once
// The frame count glyph and text mesh ages are measured in: the time
// manager's, or a count of the caller's while there is no time manager
// (programs that drive text without the player). Main thread.

/// The current frame.
int GetFontFrameCount();
/// Used while no time manager exists.
void SetFontFrameCountWithoutTimeManager(int frame);
