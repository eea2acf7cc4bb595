#include "Runtime/objects/model/PlayerLoopInterface.h"

#include "Runtime/objects/model/Object.h"

namespace
{
PlayerLoopInterface g_DefaultPlayerLoop;
PlayerLoopInterface* g_PlayerLoop;
} // namespace

void PlayerLoopInterface::DestroyObjectImmediately(Object* object, bool)
{
    DestroyObjectAndFree(object);
}

void SetPlayerLoop(PlayerLoopInterface* playerLoop)
{
    g_PlayerLoop = playerLoop;
}

PlayerLoopInterface& GetPlayerLoop()
{
    return g_PlayerLoop ? *g_PlayerLoop : g_DefaultPlayerLoop;
}
