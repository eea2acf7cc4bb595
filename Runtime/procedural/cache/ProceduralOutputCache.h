#pragma once
// The output cache: materials whose loading behaviour is 4 or 5 keep their
// generated pixels in the download cache, so that a later run or load shows
// them without the kit. One folder per material, named by the 32 hex digits
// of its hash, holds one "%u.cache" file per output (by the output's package
// UID) and the folder's "__info" list of those file names.
//
// A cache file, little-endian, no padding:
//   0  4  the kit record's pixel pointer: written 0, never read
//   4  2  level-0 width        6  2  level-0 height
//   8  1  kit pixel format     9  1  channel order
//   10 1  mip count (0: the whole chain)   11 1  pad
//   12 4  data size n          16 n  the mip chain in the texture's format
// A file is valid when n + 16 is its length and n the chain its header and
// the texture's format describe.
//
// Worker thread; reads and writes fail silently (the output is then computed).

#include "Runtime/image/formats/TextureFormat.h"
#include "Runtime/procedural/system/SubstanceSystem.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

class ProceduralMaterial;

constexpr size_t kProceduralCacheHeaderSize = 16;

/// The folder name of a hash: its 16 bytes as two lower-case hex digits each, bytes[0] first.
std::string ProceduralCacheFolderName(const Hash128& hash);
/// The material's folder in the current download cache; empty when the cache
/// has no root (or, with create, when the folder cannot be made).
std::string ProceduralCacheFolder(const ProceduralMaterial& material, bool create);
/// "%u.cache" of the output's package UID.
std::string ProceduralCacheFileName(uint32_t packageUID);

/// The record of a cache file's bytes, checked as above; the pixels go into a
/// buffer from the kit allocator (the caller frees it there). False, with the
/// record empty, for anything else.
bool ParseProceduralCacheFile(const UInt8* bytes, size_t size, TextureFormat format, SubstanceOutputRecord& record);
/// Whether the file at the path is valid for the format, without reading its pixels.
bool IsValidProceduralCacheFile(const std::string& path, TextureFormat format);
bool ReadProceduralCacheFile(const std::string& path, TextureFormat format, SubstanceOutputRecord& record);
/// Writes the record's chain in the format; false (and nothing left) on any failure.
bool WriteProceduralCacheFile(const std::string& path, TextureFormat format, const SubstanceOutputRecord& record);

/// Fills the current entry's outputs from the cache; `read` gets the package
/// UIDs read. True when every output came from the cache.
bool LoadFromCache(ProceduralMaterial& material, std::set<uint32_t>& read);
/// Writes what was computed (the outputs not read from the cache).
void SaveToCache(ProceduralMaterial& material, const SubstanceOutputs& outputs, const std::set<uint32_t>& read);
/// The folder's list names every output and each file is valid.
bool IsProceduralCachedDataAvailable(ProceduralMaterial& material);
