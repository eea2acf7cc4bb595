#include "Runtime/physics2d/RegisterPhysics2D.h"

#include "Runtime/physics2d/world/Physics2DClasses.h"

void InitializePhysics2D()
{
    RegisterPhysics2DClasses();
}

void CleanupPhysics2D()
{
    // Classes stay registered until the registry itself is freed.
}
