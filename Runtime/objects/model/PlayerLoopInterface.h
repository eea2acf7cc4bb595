#pragma once
// What the object model and the loaders need of the player loop and its
// managers, which sit above the object model. The defaults do what an engine
// without a player loop needs; the player installs its own.
#include <set>
#include <string>
#include <vector>

#include "Runtime/core/utilities/BaseTypes.h"

class AssetBundle;
class AwakeQueue;
class Object;

class PlayerLoopInterface
{
public:
    virtual ~PlayerLoopInterface() = default;

    /// The player loop's immediate destruction. Null is ignored; the flag is
    /// not used. The default frees the object at once, which is the only case
    /// managers and assets ever meet.
    virtual void DestroyObjectImmediately(Object* object, bool flag);

    // Level integration, on the main thread, once a loading thread has read a
    // level's objects into the queue. The defaults enter the objects in the
    // instance-ID table and awake them for activation.

    /// A single (non-additive) level load under a build index.
    virtual void IntegrateSingleLevel(int buildIndex, const std::string& levelPath, AwakeQueue& queue);
    virtual void IntegrateAdditiveLevel(const std::string& levelPath, AwakeQueue& queue);
    /// The first level, read from the main data file.
    virtual void IntegrateFirstLevel(AwakeQueue& queue);
    /// After every level integration; empty on this platform.
    virtual void LevelLoadedHook(const std::string& levelPath);

    /// Unloads every asset that nothing references. The default does nothing.
    virtual void CollectUnusedAssets(bool countScriptReferences);
    /// Unloads a bundle's files and the bundle, destroying the files' loaded
    /// objects when asked to.
    virtual void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects);

    /// The build settings' serialization hash of an engine class; 0 when the
    /// class is not listed (the default).
    virtual UInt32 GetClassHash(int classID);

    /// Instance IDs of the resource entries whose lower-cased path equals the
    /// lower-cased argument; every entry for an empty path. None by default.
    virtual void FindResourceEntries(const std::string& path, std::vector<int>& instanceIDs);
    /// Adds the ID and, when it was new to the set, the IDs it depends on.
    virtual void CollectResourceDependencies(int instanceID, std::set<int>& instanceIDs);
};

/// Null puts back the default. Not owned.
void SetPlayerLoop(PlayerLoopInterface* playerLoop);
PlayerLoopInterface& GetPlayerLoop();
