#pragma once
// A TerrainData whose heightmap comes from a file of samples beside the
// source:
//
//   "terrain": { "heights": "hills.r16",          the samples, relative to the source's folder
//                "size": {"x": 128, "y": 30, "z": 128} }   the world size; y is the height of 32766
//
// The file holds n x n little-endian 16-bit samples 0..32766, row after row
// along z, x running fastest in a row; n is a heightmap side, 16 x 2^k + 1
// (33 to 4097). The builder sets the resolution, the size and the heights,
// so the stored patch errors and height ranges are the heightmap's own; the
// other databases (layers, alpha maps, trees, details) come from "fields".

#include <nlohmann/json.hpp>

#include <string>

class TerrainData;

bool FillTerrainDataFromSource(TerrainData& data, const nlohmann::json& terrain, const std::string& sourceFolder,
                               std::string& error);
