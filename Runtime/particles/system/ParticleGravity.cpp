#include "Runtime/particles/system/ParticleGravity.h"

Vector3f QueryPhysicsGravity()
{
    // The physics module's interface has no gravity query yet; until it has,
    // particles fall by none, as they do when no physics module is present.
    return Vector3f(0.0f, 0.0f, 0.0f);
}
