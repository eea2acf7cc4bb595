/*
 * Turns a layer's size in points into whole drawable pixels, and has the layer's registrations
 * forgotten when it is destroyed.
 */
#include "Host/OpenGLES/GLLayer.h"

#include "Host/OpenGLES/DrawableRegistry.h"

#include <cmath>

namespace HostOpenGLES
{
namespace
{
uint32_t PixelsOf(float points, float scale)
{
    const double pixels = std::lround(static_cast<double>(points) * scale);
    // Negative sizes become 0 instead of wrapping to huge ones.
    return pixels > 0.0 ? static_cast<uint32_t>(pixels) : 0u;
}
} // namespace

GLLayer::~GLLayer()
{
    ForgetLayer(this);
}

uint32_t GLLayer::GetDrawableWidth() const
{
    return PixelsOf(bounds.size.width, contentsScale);
}

uint32_t GLLayer::GetDrawableHeight() const
{
    return PixelsOf(bounds.size.height, contentsScale);
}
} // namespace HostOpenGLES
