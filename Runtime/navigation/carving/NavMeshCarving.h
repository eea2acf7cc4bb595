#pragma once
// The carving obstacles and the tiles they cut: once a frame the obstacles
// whose shape changed past their threshold leave their old box to restore
// and take their new one, and every tile such a box or a restore area
// touches goes back to its stored form, cut again by the obstacles over it.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/navigation/carving/CarvedTile.h"

class NavMesh;
class NavMeshObstacle;

struct CarvedObstacle
{
    CarveShape shape;
    NavMeshObstacle* obstacle;
};

struct CarveArea
{
    Vector3f min;
    Vector3f max;
};

class NavMeshCarving
{
public:
    /// Appends an entry with a zero shape and empty bounds (which overlap no
    /// tile) and writes its index into the obstacle's field.
    void AddObstacle(NavMeshObstacle& obstacle, int& index);
    /// Leaves the entry's bounds to restore, moves the last entry into its
    /// place (telling that obstacle) and sets the field to -1.
    void RemoveObstacle(int& index);
    /// Carving over the scene's mesh; true when a tile was restored or cut.
    bool Update();
    /// The same over an asset's mesh and its stored tile set.
    bool Update(NavMesh& asset);

    size_t ObstacleCount() const { return m_Obstacles.size(); }
    /// Tiles restored by the last update, cut or not.
    int RebuiltTiles() const { return m_RebuiltTiles; }

private:
    bool CollectChangedObstacles();
    bool RebuildTiles(NavMesh& asset);

    dynamic_array<CarvedObstacle> m_Obstacles;
    dynamic_array<CarveArea> m_RestoreAreas;
    int m_RebuiltTiles = 0;
};
