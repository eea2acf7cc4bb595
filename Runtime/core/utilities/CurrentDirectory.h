#pragma once
// The engine's current directory: every relative path the file layer opens is
// resolved against it. Start-up sets it to the player's data folder once it
// has found the main data there; shutdown empties it. Set on the main thread
// before other engine threads exist, only read afterwards.

#include <string>
#include <string_view>

void SetCurrentDirectory(const std::string& path);
/// Empties the text and releases its memory (shutdown, before the allocators go).
void ResetCurrentDirectory();
std::string GetCurrentDirectory();

/// Not empty and the first character is '/'.
bool IsAbsolutePath(std::string_view path);
/// The path itself when absolute, else JoinPath (current directory, path).
std::string MakeAbsolutePath(std::string_view path);
