/*
 * Holds the one animation module pointer, null until set, not owned.
 */
#include "Runtime/renderers/skinned/AnimatorSkinning.h"

namespace
{
IAnimation* g_IAnimation = nullptr;
} // namespace

IAnimation* GetIAnimation()
{
    return g_IAnimation;
}

void SetIAnimation(IAnimation* module)
{
    g_IAnimation = module;
}
