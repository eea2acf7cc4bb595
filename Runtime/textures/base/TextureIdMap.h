#pragma once
// The process-wide map from device texture IDs back to the texture objects
// that own them: entries are added at upload and removed when a texture
// gives its device resources back. Main thread.

#include "Runtime/gfxdevice/GfxDeviceTypes.h"

class Texture;

namespace TextureIdMap
{
/// Keeps an existing entry of the ID.
void Insert(TextureID id, Texture* texture);
void Remove(TextureID id);
/// Null for an unknown ID.
Texture* Find(TextureID id);
/// Entries in the map (tests).
int Count();
} // namespace TextureIdMap
