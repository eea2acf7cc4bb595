#pragma once
// The main display's last presented frame as a PNG file.

#include <string>

namespace HostOpenGLES
{
class GLLayer;
}

/// The main display's GL layer; null before the display has a GL view.
HostOpenGLES::GLLayer* MainDisplayLayer();

/// False with the reason in `error` when nothing was presented or the file
/// cannot be written.
bool WriteMainDisplayScreenshot(const std::string& path, std::string& error);

/// Asks for the last frame in path on every way out of the run: when the
/// application returns, and when the game quits itself (the shell's exit).
void RequestScreenshotAtExit(const std::string& path);
/// Writes the requested screenshot once; later calls do nothing. False, with
/// a message on the standard error, when it could not be written.
bool WriteRequestedScreenshot();
