/*
 * Holds the single hook table, with every entry null until a subsystem fills it.
 */
#include "Runtime/player/levels/LevelLoadHooks.h"

LevelLoadHooks& GetLevelLoadHooks()
{
    static LevelLoadHooks hooks;
    return hooks;
}
