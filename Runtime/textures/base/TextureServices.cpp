/*
 * Keeps one process-wide copy of the services table, read by reference, and asks its callback for
 * the current colour space.
 */
#include "Runtime/textures/base/TextureServices.h"

namespace
{
TextureServices g_Services;
} // namespace

void SetTextureServices(const TextureServices* services)
{
    g_Services = services != nullptr ? *services : TextureServices();
}

const TextureServices& GetTextureServices()
{
    return g_Services;
}

bool IsLinearColorSpace()
{
    return g_Services.currentColorSpace != nullptr && g_Services.currentColorSpace() == 1;
}
