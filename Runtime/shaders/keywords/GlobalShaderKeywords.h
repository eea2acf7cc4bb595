#pragma once
// The keywords switched on for drawing: the light and shadow code and scripts
// switch them, and a material adds its own while its pass is applied. Main
// thread only.

#include "Runtime/shaders/keywords/ShaderKeywordSet.h"

#include <string_view>

/// The one process-wide set; empty at start.
ShaderKeywordSet& GlobalShaderKeywords();
/// Switches a keyword on or off by name (a refused name changes nothing).
void EnableGlobalShaderKeyword(std::string_view name);
void DisableGlobalShaderKeyword(std::string_view name);
