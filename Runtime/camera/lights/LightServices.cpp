/*
 * Holds the one table lights call through; until it is set, every entry is null.
 */
#include "Runtime/camera/lights/LightServices.h"

namespace
{
LightServices s_LightServices;
}

void SetLightServices(const LightServices* services)
{
    s_LightServices = services != nullptr ? *services : LightServices();
}

const LightServices& GetLightServices()
{
    return s_LightServices;
}
