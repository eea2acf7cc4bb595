#include "Runtime/camera/renderloop/ForwardShadows.h"

namespace
{
ForwardShadowHooks s_Hooks;
} // namespace

void SetForwardShadowHooks(const ForwardShadowHooks* hooks)
{
    s_Hooks = hooks != nullptr ? *hooks : ForwardShadowHooks();
}

const ForwardShadowHooks& GetForwardShadowHooks()
{
    return s_Hooks;
}
