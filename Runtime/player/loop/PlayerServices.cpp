#include "Runtime/player/loop/PlayerServices.h"

#include "Runtime/objects/streaming/AssetBundle.h"
#include "Runtime/platform/ios/PlayerPrefs.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/player/components/PlayerComponentServices.h"
#include "Runtime/player/levels/LevelIntegration.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/resources/ResourceManager.h"
#include "Runtime/player/resources/UnloadUnusedAssets.h"

namespace
{
PlayerServices g_PlayerServices;
PlayerComponentServices g_ComponentServices;
PlayerPrefsPreferences g_Preferences;
} // namespace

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

int PlayerPrefsPreferences::GetInt(const std::string& key, int defaultValue)
{
    return PlayerPrefs::GetInt(key, defaultValue);
}

void PlayerPrefsPreferences::SetInt(const std::string& key, int value)
{
    PlayerPrefs::SetInt(key, value);
}

void InstallPlayerServices()
{
    SetPlayerLoop(&g_PlayerServices);
    SetComponentServices(&g_ComponentServices);
    SetPreferences(&g_Preferences);
}

void RemovePlayerServices()
{
    SetPreferences(nullptr);
    SetComponentServices(nullptr);
    SetPlayerLoop(nullptr);
}
