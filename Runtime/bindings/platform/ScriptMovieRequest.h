#pragma once
// A script's request for a full-screen movie (Handheld and iPhoneUtils):
// the colour becomes bytes (each channel clamped to 0..1, times 255, plus
// 0.5, truncated) and the request goes to the shell's movie player, which
// tells a URL ("://") from a bundle path. True, as scripts are answered,
// even when no movie starts.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/math/ColorRGBAf.h"

bool RequestScriptMovie(MonoString* path, const ColorRGBAf* background, int controlMode, int scalingMode);
