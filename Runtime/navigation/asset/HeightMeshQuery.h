#pragma once
// Ground heights for the mesh's polygons from two sources: the polygon's
// detail triangles and the terrains the asset lists. The one nearer the
// sample point wins; a tie goes to the terrain.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/navigation/core/NavMeshQuery.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/objects/serialize/SerializeTypes.h"

/// A terrain whose heights complete the mesh, placed at position.
struct HeightmapData
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position", kTransferUsingFlowMappingStyle);
        transfer.Transfer(terrainData, "terrainData");
    }
};

class HeightMeshQuery : public nmHeightQuery
{
public:
    /// heightmaps is the owning asset's list, read at every query.
    void Init(const dynamic_array<HeightmapData>* heightmaps, float heightOffset);

    /// 0x40000000 with the chosen height; 0x80000000 and the position's own
    /// y when neither source has a height there.
    NavStatus GetHeight(const nmMeshTile* tile, const NavPolygon* polygon, const float* position,
                        float* height) const override;

private:
    bool DetailHeight(const nmMeshTile* tile, const NavPolygon* polygon, const float* sample, float* height) const;
    bool TerrainHeight(const float* sample, float* height) const;

    const dynamic_array<HeightmapData>* m_Heightmaps = nullptr;
    float m_HeightOffset = 0.0f;
};
