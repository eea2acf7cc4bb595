#pragma once
// What the texture bindings share: the readable gate with its message, the
// pixel count of a mip level as the engine side counts it, and the byte and
// float colour conversions of their results.

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/ColorRGBAf.h"

#include <cstddef>
#include <cstdint>

class ScriptingRaise;
class Texture2D;

/// The Texture2D receiver (a Cubemap passes) when its pixels may be read and
/// written; else the not-readable exception is recorded and the answer is null.
Texture2D* ReadableTexture2D(MonoObject* self, ScriptingRaise& raise);

/// max(1, size >> level), the level's low 8 bits giving the shift and
/// shifts of 32 and more acting as 31.
int MipLevelSize(int size, int level);

/// A new managed Color array of `count` elements (zeroed); null without the
/// scripting classes. Callers bound count before asking.
MonoArray* NewColorArray(std::int64_t count);

/// The largest pixel block a script may ask a texture for: its mip 0's
/// pixel count. A larger block can never lie inside the texture, so no
/// array is made for it.
std::int64_t MaxPixelBlock(int width, int height, int depth = 1);

/// LoadImage's rule over a copy of the script's bytes: JPEG, else PNG, else
/// the 8x8 placeholder, the texture keeping its mip setting; true unless the
/// texture is left in a compressed format (then it was not uploaded).
bool LoadImageForScript(Texture2D& texture, const std::uint8_t* bytes, std::size_t size);
