#pragma once
// A texture's pixels from PNG files named by its source's "image" entry
// (DataSource.cpp describes it): each file decoded by the engine's PNG
// loader, converted to the entry's format by the engine's blitter, and the
// mip chain built as the player would, so the texture writes its levels at
// the sizes the player reads.

#include <nlohmann/json.hpp>

#include <string>

class Texture2D;

/// Fills texture (a Texture2D, or a Cubemap for "faces") from the entry, the
/// files relative to sourceFolder. False with error set when the entry, a
/// file or the sizes are wrong; the texture may then be half filled.
bool FillTextureFromImageSource(Texture2D& texture, const nlohmann::json& image, const std::string& sourceFolder,
                                std::string& error);
