/*
 * Answers the object model's requests to the player loop, mostly by passing them on to free
 * functions of the level, resource and component code. InstallPlayerServices hands out pointers to
 * the two service objects kept here, and RemovePlayerServices clears them in reverse order.
 * Between the two calls the level load can also reach scripts through the hook that sends the
 * level's index.
 */
#include "Runtime/player/loop/PlayerServices.h"

#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/GameObjectQueries.h"
#include "Runtime/player/components/PlayerComponentServices.h"
#include "Runtime/player/levels/LevelIntegration.h"
#include "Runtime/player/levels/LevelLoadHooks.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/resources/ResourceManager.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

namespace
{
// Both objects have static storage, so the pointers handed out at install stay valid after the
// installing function returns.
PlayerServices g_PlayerServices;
PlayerComponentServices g_ComponentServices;

void SendLevelWasLoaded(int levelIndex)
{
    MessageData data = MessageData::FromInt(levelIndex);
    SendMessageToEveryActiveGameObject(kOnLevelWasLoaded, data);
}
} // namespace

// The leading :: picks the free function of the same name; without it the call would find this
// method again and recurse without end. The other forwarding methods rely on the same rule.
void PlayerServices::DestroyObjectImmediately(Object* object, bool flag)
{
    ::DestroyObjectImmediately(object, flag);
}

void PlayerServices::IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue)
{
    ::IntegrateSingleLevel(buildIndex, levelPath, queue);
}

void PlayerServices::IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue)
{
    ::IntegrateAdditiveLevel(levelPath, queue);
}

void PlayerServices::IntegrateFirstLevel(AwakeQueue& queue)
{
    ::IntegrateFirstLevel(queue);
}

void PlayerServices::CollectUnusedAssets(bool countScriptReferences)
{
    ::CollectUnusedAssets(countScriptReferences);
}

void PlayerServices::UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    UnloadAssetBundleFiles(bundle, unloadAllLoadedObjects);
}

UInt32 PlayerServices::GetClassHash(int classID)
{
    // Without build settings there is no hash to look up, and the answer is 0.
    const BuildSettings* build = GetBuildSettingsPtr();
    return build != nullptr ? build->GetClassHash(classID) : 0;
}

void PlayerServices::FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs)
{
    ::FindResourceEntries(path, instanceIDs);
}

void PlayerServices::CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs)
{
    ::CollectResourceDependencies(instanceID, instanceIDs);
}

void InstallPlayerServices()
{
    SetPlayerLoop(&g_PlayerServices);
    SetComponentServices(&g_ComponentServices);
    SetPreferences(GetPlatformPreferenceStore());
    GetLevelLoadHooks().sendLevelWasLoaded = &SendLevelWasLoaded;
}

void RemovePlayerServices()
{
    GetLevelLoadHooks().sendLevelWasLoaded = nullptr;
    SetPreferences(nullptr);
    SetComponentServices(nullptr);
    SetPlayerLoop(nullptr);
}
