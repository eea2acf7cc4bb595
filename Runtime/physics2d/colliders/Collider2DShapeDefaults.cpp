/*
 * Holds the single pointer through which the collider defaults reach their shape sources.
 */
#include "Runtime/physics2d/colliders/Collider2DShapeDefaults.h"

namespace
{
Collider2DShapeSources* g_Sources = nullptr;
}

void SetCollider2DShapeSources(Collider2DShapeSources* sources)
{
    g_Sources = sources;
}

Collider2DShapeSources* GetCollider2DShapeSources()
{
    return g_Sources;
}
