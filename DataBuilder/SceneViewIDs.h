#pragma once
// Scene view IDs are the builder's to give: the player never gives them (its
// game is always running, so a view keeps the ID its scene holds). Each
// network view of a scene file gets a scene ID of its own, unique and not 0,
// in path-ID order: a view keeps a valid scene ID that no view before it in
// the file holds; every other one gets one above the largest in the file.
// A view that held an ID (a duplicate, an allocated one, scene ID 0 with a
// prefix) is reported as a warning with its old ID; an unassigned one gets
// its ID quietly.

#include <utility>
#include <vector>

class NetworkView;
struct DataSourceFile;
struct DataSourceObject;

/// True for the files the player loads as scenes ("mainData", "levelN").
bool IsSceneFileName(const char* fileName);
/// views: the file's network views in path-ID order.
void GiveSceneViewIDs(const DataSourceFile& file,
                      const std::vector<std::pair<NetworkView*, const DataSourceObject*>>& views);
