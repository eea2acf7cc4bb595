#pragma once
// Takes the screenshot a script asked for from the finished frame, just
// before the shell presents it: read back at the window's size, or, for a
// size factor s of 2 or more, rendered s x s times with the cameras moved by
// sub-pixel offsets and interleaved into an image s times the window's width
// and height. The writer thread makes the file. Main thread, with the frame's
// framebuffer bound.

/// The largest image a super-sampled capture may make, in bytes (8-bit
/// RGBA): a factor that would pass it is lowered, with a warning.
constexpr long long kMaxScreenshotImageBytes = 128ll * 1024 * 1024;

/// The largest factor, at most asked, whose image of width x height times the
/// factor stays within kMaxScreenshotImageBytes; never below 1.
int LimitScreenshotSuperSize(int asked, int width, int height);

/// Captures the pending request, if any, and hands it to the writer; the
/// request is done either way. "Failed to capture screen shot" when nothing
/// could be read back.
void TakePendingScreenshot();

/// The player's shutdown joins the writer through its hook.
void InstallScreenshotHooks();
