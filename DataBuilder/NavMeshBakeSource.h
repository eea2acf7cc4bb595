#pragma once
// A NavMesh whose tile set the builder bakes, with tools/navmesh-bake's
// geometry bake, from its "navmesh" entry:
//
//   "navmesh": { "bake": { ...the bake's description... },
//                "scenes": ["level.json"] }    sources whose static colliders
//                                              are baked (relative to the source's
//                                              folder; by default the NavMesh's own)
//
// The bake's "m_MeshData" and "m_Heightmaps" go into the object's fields,
// replacing any given there. A bake the tool refuses (a bad setting, no
// walkable ground) fails with the tool's message.

#include <nlohmann/json.hpp>

#include <string>

bool BakeNavMeshFields(const nlohmann::json& entry, const std::string& sourcePath, nlohmann::json& fields,
                       std::string& error);
