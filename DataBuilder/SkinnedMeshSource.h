#pragma once
// The skinning part of a mesh's "mesh" entry: bone weights, bind poses,
// bone names and blend shapes, read and checked against the vertex count,
// then put into the mesh. Name hashes are stored the way their readers
// compare them: the full CRC-32 (zlib's) of each blend-shape channel's name
// and of each bone's name.
//
//   "bindposes":   [[16 numbers, column-major], ...]  one per bone
//   "boneNames":   ["Shoulder", ...]                  one per bind pose
//   "boneWeights": [[w0, w1, w2, w3, b0, b1, b2, b3], ...]  one per vertex;
//                  bone indices below the bind pose count
//   "blendShapes": [{"name": "bulge", "frames": [{"weight": 100,
//                    "vertices": [[index, dx, dy, dz], ...],
//                    "normals": [[dx, dy, dz], ...]}]}]   normals optional,
//                  one per listed vertex; frame weights rising

#include <nlohmann/json.hpp>

#include <string>

class Mesh;

/// The keys this part reads, for the mesh entry's list of known keys.
bool IsSkinSourceKey(const std::string& key);
/// Checks the skinning keys of the entry against the mesh's vertex count
/// and puts them into the mesh. False with error set (the mesh unchanged)
/// when a key is malformed.
bool FillSkinFromSource(Mesh& mesh, const nlohmann::json& entry, std::string& error);
