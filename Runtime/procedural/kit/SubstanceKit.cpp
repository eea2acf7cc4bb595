/*
 * Keeps its own copy of the installed kit table, so the caller's table need not outlive the call.
 */
#include "Runtime/procedural/kit/SubstanceKit.h"

namespace
{
SubstanceKit g_Kit;
bool g_HasKit = false;
} // namespace

void SetSubstanceKit(const SubstanceKit* kit)
{
    g_HasKit = kit != nullptr;
    g_Kit = kit != nullptr ? *kit : SubstanceKit();
}

const SubstanceKit* GetSubstanceKit()
{
    return g_HasKit ? &g_Kit : nullptr;
}
