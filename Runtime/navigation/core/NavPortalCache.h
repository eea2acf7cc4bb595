#pragma once
#include <cstdint>

#include "Runtime/navigation/core/NavStatus.h"

/// The portal between two polygons of a path, as the mesh gave it.
struct NavPortal
{
    NavPolyRef from;
    NavPolyRef to;
    float left[3];
    float right[3];
    uint8_t fromType;
    uint8_t toType;
};

/// The portals a funnel read along the first polygons of a path, kept by the
/// path's owner: a path pulled into its corners again and again while it
/// barely changes (a crowd member's corridor, twice an update) reads its
/// portals from here instead of the tiles, links and vertices all over the
/// mesh. Entry i holds while the path still joins the same two polygons at
/// i and the mesh's geometry stamp is the one the entries were read under.
struct NavPortalCache
{
    NavPortal* portals = nullptr;
    int32_t capacity = 0;
    uint64_t geometryStamp = 0;

    /// Forgets every entry (a cache with no storage keeps none).
    void clear();
};
