#pragma once
// The player's answers to what the object model asks of the player loop:
// level integration, immediate destruction, unused-asset collection, asset
// bundle unloading, class hashes and resource lookups. Installed at start-up
// together with the player's component services, the preferences of the
// settings managers over the platform's preference store, when one is offered,
// and the level load's "OnLevelWasLoaded" message to every active game object.

#include "Runtime/core/os/PreferencesInterface.h"
#include "Runtime/objects/model/PlayerLoopInterface.h"

class PlayerServices : public PlayerLoopInterface
{
public:
    void DestroyObjectImmediately(Object* object, bool flag) override;
    void IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue) override;
    void IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue) override;
    void IntegrateFirstLevel(AwakeQueue& queue) override;
    void CollectUnusedAssets(bool countScriptReferences) override;
    void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects) override;
    UInt32 GetClassHash(int classID) override;
    void FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs) override;
    void CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs) override;
};

/// Installs the player loop services, the component services and the
/// preferences; main thread, at start-up.
void InstallPlayerServices();
/// Puts the object model's defaults back; at shutdown.
void RemovePlayerServices();
