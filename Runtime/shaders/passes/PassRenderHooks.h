#pragma once
// What applying a pass asks of the render loop above this module: the fog
// mode of the render settings and whether passes may set their own stencil
// state (not while deferred lighting draws with its stencil). The camera
// module installs them; without them fog is off and stencil allowed.

namespace Tintora
{
struct PassRenderHooks
{
    /// 0 when fog is off, else 1 linear, 2 exp, 3 exp2.
    int (*currentFogMode)() = nullptr;
    bool (*shaderStencilAllowed)() = nullptr;
};

/// Not owned; null removes them.
void SetPassRenderHooks(const PassRenderHooks* hooks);
int CurrentRenderFogMode();
bool IsShaderStencilAllowed();
} // namespace Tintora
