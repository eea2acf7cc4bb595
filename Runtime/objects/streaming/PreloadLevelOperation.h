#pragma once
// Loads a level, or a list of assets, on the preload thread. The assets named
// by the level's PreloadData (path ID 1 of its shared-assets file) and the
// preload list are read first; then the shared-assets file and, under the
// persistent manager's lock, the level's own objects, which wait in the
// operation's awake queue. Global managers are never loaded with a level;
// an additive level brings no level managers but its lightmap settings. The
// main-thread step hands the awake queue to the level loader. A load of
// assets only has no main-thread step: its objects are integrated frame by
// frame while the preload thread waits, and it is done on that thread.

#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/objects/serialize/AwakeQueue.h"
#include "Runtime/objects/streaming/PreloadManagerOperation.h"

#include <string>
#include <vector>

enum LoadKind
{
    kLoadLevel = 0,
    kLoadAdditiveLevel = 1,
    /// The engine's first level, from the main data file.
    kLoadMainData = 2,
    kLoadAssetBundleAsset = 3,
    kLoadResource = 6,
};

class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    /// Not queued: kind 0, build index -1, no paths, empty preload list.
    PreloadLevelOperation();

    /// A new operation with these values, queued. The caller owns the first
    /// reference. Null when memory runs out.
    static PreloadLevelOperation* LoadLevel(const std::string& levelPath, const std::string& sharedAssetsPath,
                                            int buildIndex, LoadKind kind, bool mustCompleteNextFrame);
    /// A new load of the objects of instanceIDs (in this order), queued. The
    /// caller owns the first reference. Null when memory runs out.
    static PreloadLevelOperation* LoadAssets(LoadKind kind, const int* instanceIDs, size_t count);

    bool GetAllowSceneActivation() const override { return m_AllowSceneActivation; }
    void SetAllowSceneActivation(bool allow) override { m_AllowSceneActivation = allow; }

    void RunOnLoadingThread() override;
    void FinishOnMainThread() override;
    /// Exactly for level loads.
    bool HasMainThreadStep() override { return !m_LevelPath.empty(); }
    bool BlocksMainThread() override { return m_MustCompleteNextFrame; }

    // Set up before the operation is queued.

    dynamic_array<int>& GetPreloadList() { return m_PreloadList; }
    void SetLevel(const std::string& levelPath, const std::string& sharedAssetsPath, int buildIndex);
    void SetLoadKind(LoadKind kind) { m_Kind = kind; }
    void SetMustCompleteNextFrame(bool mustComplete) { m_MustCompleteNextFrame = mustComplete; }

    LoadKind GetLoadKind() const { return m_Kind; }
    int GetBuildIndex() const { return m_BuildIndex; }
    const std::string& GetLevelPath() const { return m_LevelPath; }
    const std::string& GetSharedAssetsPath() const { return m_SharedAssetsPath; }

    /// Done at once with progress 1 (see CreateCompletedLoadOperation).
    void MarkCompleted();

private:
    /// The preload list becomes the assets of the PreloadData at path ID 1 of
    /// the shared-assets file, when there is one.
    void ReadPreloadData();
    /// The path IDs of the level file's objects that this kind of load takes.
    void CollectLevelObjects(std::vector<int>& pathIDs);

    bool m_AllowSceneActivation = true;
    dynamic_array<int> m_PreloadList;
    int m_BuildIndex = -1;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    LoadKind m_Kind = kLoadLevel;
    bool m_MustCompleteNextFrame = false;
    AwakeQueue m_AwakeQueue;
};

/// An operation that is done, with progress 1 and nothing to load; not queued.
/// The caller owns its reference. Null when memory runs out.
PreloadLevelOperation* CreateCompletedLoadOperation();
