#pragma once
// Fonts made for the text tests: dynamic ones over the Debian font files,
// and static ones of hand-made character records, each with its texture.

#include "Runtime/text/font/Font.h"

#include <string>
#include <vector>

/// The Debian font root's file (relative path).
std::string DebianFontPath(const char* relative);
/// The Debian font file's bytes (empty when it cannot be read).
std::vector<char> ReadDebianFont(const char* relativePath);
/// A dynamic font over the file's bytes, loaded as the player loads one.
Font* MakeDynamicFont(const char* relativePath, int fontSize, int renderingMode = 0,
                      std::vector<std::string> names = {});
/// A dynamic font over the bytes (none: no data of its own).
Font* MakeDynamicFontOfBytes(const std::vector<char>& bytes, int fontSize, int renderingMode = 0,
                             std::vector<std::string> names = {});
/// A static font with one record per character code, each 10 wide.
Font* MakeStaticFont(const std::vector<int>& codes, int asciiStartOffset = 0);
/// Destroys the font and its texture.
void DestroyFont(Font* font);

