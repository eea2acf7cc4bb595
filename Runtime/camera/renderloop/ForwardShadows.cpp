/*
 * Holds one process-wide table that each install overwrites whole, so old and new entries never
 * mix.
 */
#include "Runtime/camera/renderloop/ForwardShadows.h"

namespace
{
ForwardShadowHooks s_ForwardHooks;
} // namespace

void SetForwardShadowHooks(const ForwardShadowHooks* hooks)
{
    s_ForwardHooks = hooks != nullptr ? *hooks : ForwardShadowHooks();
}

const ForwardShadowHooks& GetForwardShadowHooks()
{
    return s_ForwardHooks;
}
