/*
 * Turns pass state into device calls: each setter resolves its values against the sheet at the
 * moment of the call and passes the resulting numbers to the current device. Nothing is cached
 * here, so a later change to a property reaches the device only when the setter is called again.
 */
#include "Runtime/shaders/renderstate/GraphicsHelper.h"

#include "Runtime/gfxdevice/GfxDevice.h"

namespace Tintora
{
namespace
{
// Components map in order, x to red through w to alpha, with no clamping, so values above 1 pass
// through.
ColorRGBAf ToColor(const Vector4f& value)
{
    return ColorRGBAf(value.x, value.y, value.z, value.w);
}
} // namespace

void GraphicsHelper::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    GetGfxDevice().Clear(flags, color, depth, stencil);
}

// Only the alpha reference depends on the sheet; the state object is handed on by pointer.
void GraphicsHelper::SetBlendState(const DeviceBlendState* state, const StateValue& alphaRef, const PropertySheet& sheet)
{
    GetGfxDevice().SetBlendState(state, Resolve(alphaRef, sheet));
}

void GraphicsHelper::SetMaterial(const VectorValue& ambient, const VectorValue& diffuse, const VectorValue& specular,
                                 const VectorValue& emission, const StateValue& shininess, const PropertySheet& sheet)
{
    GetGfxDevice().SetMaterial(ToColor(Resolve(ambient, sheet)), ToColor(Resolve(diffuse, sheet)),
                               ToColor(Resolve(specular, sheet)), ToColor(Resolve(emission, sheet)),
                               Resolve(shininess, sheet));
}

void GraphicsHelper::SetColor(const VectorValue& color, const PropertySheet& sheet)
{
    GetGfxDevice().SetColor(ToColor(Resolve(color, sheet)));
}

// Start, end and density are all resolved whatever the mode is, so each must hold a constant or a
// property ID that can be looked up.
void GraphicsHelper::EnableFog(int mode, const StateValue& start, const StateValue& end, const StateValue& density,
                               const VectorValue& color, const PropertySheet& sheet)
{
    GfxFogParams fog;
    fog.mode = mode;
    fog.color = ToColor(Resolve(color, sheet));
    fog.start = Resolve(start, sheet);
    fog.end = Resolve(end, sheet);
    fog.density = Resolve(density, sheet);
    GetGfxDevice().EnableFog(fog);
}
} // namespace Tintora
