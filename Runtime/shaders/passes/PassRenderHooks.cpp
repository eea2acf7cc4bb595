/*
 * Keeps the render loop's hooks and answers for them, falling back to fixed answers when the
 * record or a single hook in it is missing.
 */
#include "Runtime/shaders/passes/PassRenderHooks.h"

namespace Tintora
{
namespace
{
const PassRenderHooks* s_Hooks = nullptr;
} // namespace

void SetPassRenderHooks(const PassRenderHooks* hooks)
{
    s_Hooks = hooks;
}

int CurrentRenderFogMode()
{
    return s_Hooks != nullptr && s_Hooks->currentFogMode != nullptr ? s_Hooks->currentFogMode() : 0;
}

bool IsShaderStencilAllowed()
{
    return s_Hooks == nullptr || s_Hooks->shaderStencilAllowed == nullptr || s_Hooks->shaderStencilAllowed();
}
} // namespace Tintora
