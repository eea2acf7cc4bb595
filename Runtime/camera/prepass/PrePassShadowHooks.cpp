#include "Runtime/camera/prepass/PrePassShadowHooks.h"

namespace
{
PrePassShadowHooks s_Hooks;
} // namespace

void SetPrePassShadowHooks(const PrePassShadowHooks* hooks)
{
    s_Hooks = hooks != nullptr ? *hooks : PrePassShadowHooks();
}

const PrePassShadowHooks& GetPrePassShadowHooks()
{
    return s_Hooks;
}
