#include "Runtime/renderers/RegisterRenderers.h"

#include "Runtime/renderers/RendererClasses.h"

void InitializeRenderers()
{
    RegisterRendererClasses();
}

void CleanupRenderers()
{
    // Classes stay registered until the registry itself is freed.
}
