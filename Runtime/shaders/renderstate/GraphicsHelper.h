#pragma once
// Pass render-state values resolved against a property sheet and handed to
// the current device as plain numbers: blend state with its alpha reference,
// the fixed-function material, the constant colour and fog; and the clear of
// the render loop, the cameras and the script API.

#include "Runtime/shaders/renderstate/StateValue.h"

#include <cstdint>

struct DeviceBlendState;

namespace Tintora
{
class PropertySheet;

namespace GraphicsHelper
{
/// Clears the current device's target (the device's clear flags).
void Clear(uint32_t flags, const float color[4], float depth, int stencil);
void SetBlendState(const DeviceBlendState* state, const StateValue& alphaRef, const PropertySheet& sheet);
void SetMaterial(const VectorValue& ambient, const VectorValue& diffuse, const VectorValue& specular,
                 const VectorValue& emission, const StateValue& shininess, const PropertySheet& sheet);
void SetColor(const VectorValue& color, const PropertySheet& sheet);
/// mode 1 linear, 2 exp, 3 exp2.
void EnableFog(int mode, const StateValue& start, const StateValue& end, const StateValue& density,
               const VectorValue& color, const PropertySheet& sheet);
} // namespace GraphicsHelper
} // namespace Tintora
