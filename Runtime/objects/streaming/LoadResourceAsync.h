#pragma once
// Asynchronous loading of resources by path.

#include <string>

class PreloadLevelOperation;

/// Loads the resources of path (every resource for an empty path) with their
/// dependencies on the preload thread. No resource of that path: an operation
/// that is done at once. The caller owns the first reference; null when memory
/// runs out.
PreloadLevelOperation* LoadResourceAsync(const std::string& path);
