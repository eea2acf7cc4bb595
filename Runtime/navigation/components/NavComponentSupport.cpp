/*
 * Refuses non-finite numbers and sizes an agent from a game object's local bounds, on behalf of
 * the navigation components.
 */
#include "Runtime/navigation/components/NavComponentSupport.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/camera/lod/LocalBounds.h"
#include "Runtime/core/utilities/LogReport.h"

namespace navcomponents
{
bool AcceptFinite(float value, uint32_t kind, uint32_t* refused, const char* component, const char* what,
                  int instanceID)
{
    if (std::isfinite(value))
        return true;
    // The caller keeps one bit per kind, so a value refused on every frame is reported once.
    if ((*refused & kind) == 0)
    {
        *refused |= kind;
        ErrorStringObject(std::string(component) + ": the " + what + " must be a finite number; the value is kept.",
                          instanceID);
    }
    return false;
}

bool SizeFromLocalBounds(GameObject* gameObject, float* radius, float* height, float* top)
{
    AABB bounds;
    if (gameObject == nullptr || !CalculateLocalAABB(*gameObject, bounds))
        return false;
    // Bounds centred on the origin with extent (0.5, 1, 0.3) give radius 0.5, top 1 and height 2.
    const Vector3f& c = bounds.GetCenter();
    const Vector3f& e = bounds.GetExtent();
    *radius = std::max(c.x + e.x, c.z + e.z);
    *top = c.y + e.y;
    *height = 2.0f * *top;
    return true;
}
} // namespace navcomponents
