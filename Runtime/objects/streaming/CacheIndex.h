#pragma once
// The list of every cache below the cache root, for the scripting API.

#include "Runtime/objects/streaming/DownloadCache.h"

#include <string>
#include <vector>

using CacheIndexList = std::vector<DownloadCache*>;

/// Built with scans on first request and kept until DestroyCacheIndexList.
/// Main thread only.
const CacheIndexList& GetCacheIndex();
/// Adds a cache for every folder of the root but "Temp", scanned (on threads
/// when startScans). A cache whose expiration time has passed is removed from
/// disk instead.
void BuildCacheIndex(CacheIndexList& list, bool startScans);
/// Destroys the kept index and its caches (their scans are stopped).
void DestroyCacheIndexList();

/// Removes the cache folder of that name unless it is locked; the index is
/// dropped first. True when the folder was removed. A name that is not one
/// plain folder name ("..", "a/b", absolute) is refused, reported.
bool RemoveCacheFolder(const std::string& name);
