#include "Runtime/renderers/RegisterRenderers.h"

#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/wind/WindZone.h"

void InitializeRenderers()
{
    RegisterRendererClasses();
}

void CleanupRenderers()
{
    // Classes stay registered until the registry itself is freed.
    UnlinkAllWindZones();
}
