#pragma once
// A sprite made by the builder from its source's "sprite" entry (described in
// DataSource.cpp): the engine's own Sprite::Initialize over the texture the
// entry names, so a tight mesh is traced from the texture's pixels at build
// time and the player reads the finished mesh.

#include <nlohmann/json.hpp>

#include <string>

class Sprite;
class Texture2D;

/// Fills the sprite from the entry over texture (already filled, its pixels
/// in memory). False with error set when the entry is malformed, or when it
/// asks for a tight mesh the sprite could not get (a rectangle under 32
/// pixels a side or starting outside the texture, or no opaque pixel).
bool FillSpriteFromMeshSource(Sprite& sprite, Texture2D& texture, const nlohmann::json& entry, std::string& error);
