#pragma once
// Small readers shared by the builder entries of the script kits
// ("spriteAtlas", "bitmapFont", "tileMap", "skeletonData"): references within one source file, PNG
// sizes and checked numbers.

#include "DataBuilder/DataSource.h"

#include <string>

/// The object of the file that {"id": N} names; null when there is none.
const DataSourceObject* FindKitSourceObject(const DataSourceFile& file, const nlohmann::json& reference);
DataSourceObject* FindKitSourceObject(DataSourceFile& file, const nlohmann::json& reference);

/// The width and height of a PNG from its header; false when it is no PNG
/// or larger than 16384 a side.
bool ReadKitPngSize(const std::string& bytes, int& width, int& height);

/// count finite numbers of magnitude at most 1e7 from a JSON array of
/// exactly that length, as float32.
bool ReadKitNumbers(const nlohmann::json& value, size_t count, float* out);

nlohmann::json KitVec2(float x, float y);
nlohmann::json KitVec3(float x, float y, float z);
