#pragma once
// The main display's last presented frame as a PNG file.

#include <string>

/// False with the reason in `error` when nothing was presented or the file
/// cannot be written.
bool WriteMainDisplayScreenshot(const std::string& path, std::string& error);
