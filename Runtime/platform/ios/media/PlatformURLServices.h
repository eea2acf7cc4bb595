#pragma once
// Two small services of the platform: opening a URL with the system (the
// script API's Application.OpenURL) and an MD5 digest. Opening is recorded
// by the system stand-in and reported in the log, never handed to a
// browser or a shell. Main thread for OpenURL.

#include <cstddef>
#include <cstdint>

/// The text as a URL to the system; a text that is no URL opens nothing.
/// The system's answer is not looked at.
void OpenURL(const char* url);
/// The 16-byte MD5 digest of the bytes. False, reported, only for a null
/// output or null data with a length.
bool ComputeMD5(const uint8_t* data, size_t length, uint8_t digest[16]);
