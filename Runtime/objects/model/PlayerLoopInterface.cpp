/*
 * Supplies the behaviour used while no player loop is installed, and the pointer that selects
 * between the two. The three level integrations differ only in their arguments here and share one
 * helper.
 */
#include "Runtime/objects/model/PlayerLoopInterface.h"

#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/serialize/AwakeQueue.h"

namespace
{
PlayerLoopInterface g_DefaultPlayerLoop;
PlayerLoopInterface* g_PlayerLoop;

void EnterAndAwake(AwakeQueue& queue)
{
    // All objects enter the table before the first one awakes, so an awaking object can find the
    // others by instance ID.
    queue.AddAllToInstanceIDTable();
    queue.AwakeForActivation(kDidLoadFromDiskThreaded);
}
} // namespace

void PlayerLoopInterface::DestroyObjectImmediately(Object* object, bool)
{
    DestroyObjectAndFree(object);
}

void PlayerLoopInterface::IntegrateSingleLevel(int, const std::string&, AwakeQueue& queue)
{
    EnterAndAwake(queue);
}

void PlayerLoopInterface::IntegrateAdditiveLevel(const std::string&, AwakeQueue& queue)
{
    EnterAndAwake(queue);
}

void PlayerLoopInterface::IntegrateFirstLevel(AwakeQueue& queue)
{
    EnterAndAwake(queue);
}

void PlayerLoopInterface::LevelLoadedHook(const std::string&)
{
}

void PlayerLoopInterface::CollectUnusedAssets(bool)
{
}

UInt32 PlayerLoopInterface::GetClassHash(int)
{
    return 0;
}

void PlayerLoopInterface::FindResourceEntries(const std::string&, std::vector<int>&)
{
}

void PlayerLoopInterface::CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs)
{
    // Follows no dependencies: an empty set given 4 becomes {4}.
    instanceIDs.insert(instanceID);
}

void SetPlayerLoop(PlayerLoopInterface* playerLoop)
{
    g_PlayerLoop = playerLoop;
}

PlayerLoopInterface& GetPlayerLoop()
{
    // Chosen on each call, so a reference kept across SetPlayerLoop still names the earlier loop.
    return g_PlayerLoop ? *g_PlayerLoop : g_DefaultPlayerLoop;
}
