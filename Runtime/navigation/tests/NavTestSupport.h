#pragma once
#include <random>
#include <string>
#include <vector>

#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/navigation/core/TiledNavMesh.h"

namespace navtest
{
std::vector<unsigned char> ReadScene(const std::string& fileName);

/// A mesh made from a tile set, destroyed with the holder.
struct LoadedMesh
{
    nmNavMesh* mesh = nullptr;
    NavStatus status = 0;

    explicit LoadedMesh(const std::vector<unsigned char>& set);
    ~LoadedMesh();
    LoadedMesh(const LoadedMesh&) = delete;
    LoadedMesh& operator=(const LoadedMesh&) = delete;
};

/// Every layer at cost 1, every polygon flag included.
nmQueryFilter DefaultFilter();

/// The reference of polygon index in the tile at (x, y, layer 0); 0 when
/// there is no such tile.
NavPolyRef PolygonRef(const nmNavMesh& mesh, int x, int y, int index);

/// Each polygon of each tile as its x-z-y vertex list, sorted, so two
/// meshes compare equal when they hold the same polygons.
std::vector<std::vector<float>> Triangulation(const nmNavMesh& mesh);

/// A seeded point inside a random ground polygon, never on an edge; its polygon.
NavPolyRef RandomPoint(const nmNavMesh& mesh, std::mt19937& random, float* point);

/// The mesh's own way from a to b: its corners (x, y, z each) and their
/// straight-path flags (an off-mesh link starts at a corner flagged so).
struct Way
{
    std::vector<float> corners;
    std::vector<uint8_t> flags;
};
Way WayCorners(const nmNavMesh& mesh, const float* a, const float* b);

/// The length of the mesh's own way from a to b (its corners, through any
/// links it holds), between the polygons nearest the two points.
float WayLength(const nmNavMesh& mesh, const float* a, const float* b);
/// Whether the search from a's polygon ends in b's, not short of it (a partial corridor).
bool Reaches(const nmNavMesh& mesh, const float* a, const float* b);

/// Writes the tile-set header fields at their offsets.
void PutU32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value);
uint32_t GetU32(const std::vector<unsigned char>& bytes, size_t offset);
} // namespace navtest
