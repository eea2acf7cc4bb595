/*
 * Puts a hit record into its no-result state: infinite position and distance, the rest zero.
 */
#include "Runtime/navigation/query/NavMeshPath.h"

#include <limits>

void NavMeshHit::Reset()
{
    const float infinity = std::numeric_limits<float>::infinity();
    position = Vector3f(infinity, infinity, infinity);
    normal = Vector3f(0.0f, 0.0f, 0.0f);
    distance = infinity;
    mask = 0;
    hit = 0;
}
