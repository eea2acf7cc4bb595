/*
 * Fixes the records of a tile set and its tiles, which refer to each other by index instead of by
 * pointer. A polygon's firstLink opens a chain of NavLink entries that goes on through next, and
 * the header's offMeshBase ties off-mesh polygons to their StaticOffMeshLink records. The size
 * checks at the end stop the build when a field change would shift the stored layout.
 */
#pragma once
#include <cstdint>

// The stored layout of a navigation tile set and of one tile. Every record is
// little-endian and a multiple of 4 bytes, so the sections of a tile copied
// into an aligned block can be read in place.

constexpr uint32_t kNavTileSetMagic = 0x4D534554;
constexpr uint32_t kNavTileSetVersion = 1;
constexpr uint32_t kNavTileMagic = 0x444E4156;
constexpr int32_t kNavTileVersion = 13;

// Ends a link chain. Zero could not do it, being a valid index into the tile's links.
constexpr uint32_t kNavNullLink = 0xFFFFFFFFu;
constexpr uint16_t kNavExternalLink = 0x8000;
constexpr uint8_t kNavSideNone = 0xFF;
// Sizes both arrays in NavPolygon, so a new value changes the stored record. GetOffMeshLinkInfo
// also reads slot 5 of the vertices by number.
constexpr int kNavMaxPolygonVertices = 6;
constexpr uint32_t kNavTileFlagHeightMesh = 1;
constexpr uint32_t kNavOwnsTileData = 1;

enum NavPolygonType : uint8_t
{
    kNavPolygonGround = 0,
    kNavPolygonOffMesh = 1,
};

struct TileGridParams
{
    float origin[3];
    float tileWidth;
    float tileHeight;
    int32_t maxTiles;
    int32_t maxPolygons;
};

struct NavTileSetHeader
{
    uint32_t magic;
    uint32_t version;
    int32_t tileCount;
    TileGridParams params;
};

struct NavTileSetEntry
{
    uint32_t tileRef;
    uint32_t dataSize;
};

struct TileHeader
{
    uint32_t magic;
    int32_t version;
    int32_t x;
    int32_t y;
    int32_t layer;
    uint32_t userValue;
    int32_t polygonCount;
    int32_t vertexCount;
    int32_t linkCapacity;
    int32_t detailMeshCount;
    int32_t detailVertexCount;
    int32_t detailTriangleCount;
    int32_t nodeCount;
    int32_t offMeshLinkCount;
    // Off-mesh polygons fill the indices from offMeshBase up to offMeshBase + offMeshLinkCount,
    // not included: base 40 and count 3 give 40 to 42.
    int32_t offMeshBase;
    uint32_t flags;
    float agentHeight;
    float agentRadius;
    float agentClimb;
    float boundsMin[3];
    float boundsMax[3];
    float quantizationFactor;
};

struct NavPolygon
{
    uint32_t firstLink;
    uint16_t vertices[kNavMaxPolygonVertices];
    uint16_t neighbours[kNavMaxPolygonVertices];
    uint32_t flags;
    uint8_t vertexCount;
    // Layer in the low six bits, type in the top two: 0x45 is layer 5, type 1. Layers can thus
    // reach 63 while a filter has 32 costs, hence the range checks where costs and masks are used.
    uint8_t areaAndType;
    uint8_t reserved[2];

    uint8_t Area() const { return areaAndType & 0x3F; }
    uint8_t Type() const { return areaAndType >> 6; }
};

struct NavLink
{
    uint32_t target;
    uint32_t next;
    uint8_t edge;
    uint8_t side;
    uint8_t portalMin;
    uint8_t portalMax;
};

struct DetailSubMesh
{
    uint32_t firstVertex;
    uint32_t firstTriangle;
    uint16_t vertexCount;
    uint16_t triangleCount;
};

struct DetailTriangle
{
    uint16_t vertices[3];
    uint16_t edgeFlags;
};

struct BoundsNode
{
    uint16_t min[3];
    uint16_t max[3];
    int32_t index;
};

struct StaticOffMeshLink
{
    float start[3];
    float end[3];
    float radius;
    // Cost per unit of distance in place of the layer's; exactly -1 means no override.
    float costOverride;
    uint16_t polygon;
    uint8_t flags;
    uint8_t side;
    uint32_t userId;
};

constexpr uint8_t kNavOffMeshBidirectional = 1;

static_assert(sizeof(NavTileSetHeader) == 40, "tile set header layout");
static_assert(sizeof(TileHeader) == 104, "tile header layout");
static_assert(sizeof(NavPolygon) == 36, "polygon layout");
static_assert(sizeof(NavLink) == 12, "link layout");
static_assert(sizeof(DetailSubMesh) == 12, "detail sub-mesh layout");
static_assert(sizeof(DetailTriangle) == 8, "detail triangle layout");
static_assert(sizeof(BoundsNode) == 16, "bounds node layout");
static_assert(sizeof(StaticOffMeshLink) == 40, "off-mesh link layout");
