#include "Runtime/player/loop/PlayerLoopHooks.h"

PlayerLoopHooks& GetPlayerLoopHooks()
{
    static PlayerLoopHooks hooks;
    return hooks;
}

PlayerSubsystemHooks& GetPlayerSubsystemHooks()
{
    static PlayerSubsystemHooks hooks;
    return hooks;
}
