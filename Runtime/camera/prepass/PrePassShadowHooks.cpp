/*
 * Holds the hook table in one file-local static; setting assigns into that same object, so a
 * reference obtained earlier sees the new entries.
 */
#include "Runtime/camera/prepass/PrePassShadowHooks.h"

namespace
{
PrePassShadowHooks s_PrePassHooks;
} // namespace

void SetPrePassShadowHooks(const PrePassShadowHooks* hooks)
{
    s_PrePassHooks = hooks != nullptr ? *hooks : PrePassShadowHooks();
}

const PrePassShadowHooks& GetPrePassShadowHooks()
{
    return s_PrePassHooks;
}
