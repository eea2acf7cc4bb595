#pragma once
// What the player knows of the build it runs: the scenes in build order, the
// build options, the engine version that wrote the data and the
// serialization hash of every run-time class. Nothing changes it at run time.

#include "Runtime/objects/model/GameManager.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>
#include <utility>
#include <vector>

class BuildSettings : public GlobalGameManager
{
    REGISTER_DERIVED_CLASS(BuildSettings, GlobalGameManager)
    DECLARE_OBJECT_SERIALIZE()

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    /// Derives the level file names and the numeric version from the loaded data.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    /// The data file of the level; empty when the index is out of range.
    std::string GetLevelFileName(int index) const;
    /// The data file of level index (0 or above) of any build: "mainData", then "level0", "level1", ...
    static std::string LevelFileNameOf(int index);
    /// The level's path without its folders and extension; empty when the
    /// index is out of range.
    std::string GetLevelName(int index) const;
    /// The first level whose short name equals name, ignoring ASCII case; -1 when none.
    int GetLevelIndex(const std::string& name) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }

    /// A level path without its folders and without the extension of its last component.
    static std::string GetShortLevelName(const std::string& path);

    /// The serialization hash stored for the class; 0 (no constraint) when
    /// the class has none. Relies on runtimeClassHashes being in ascending key order.
    UInt32 GetClassHash(int classID) const;

    using ClassHash = std::pair<SInt32, UInt32>;

    /// Scene paths in build order, as the build stored them.
    std::vector<std::string> levels;
    /// The data file of each level; not stored.
    std::vector<std::string> m_LevelFileNames;
    /// (class ID, hash) in ascending class-ID order; stored as a map.
    std::vector<ClassHash> runtimeClassHashes;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    /// GetNumericVersion of m_Version; not stored.
    UInt32 m_NumericVersion = 0;
    /// The engine version that wrote the build's data.
    std::string m_Version = kDefaultVersion;

    static constexpr const char* kDefaultVersion = "1.6.0";
    /// Level 0 always lives in the main data file with the global managers.
    static constexpr const char* kMainDataFileName = "mainData";
};

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    // Nothing here is a reference.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    else
    {
        TRANSFER(levels);
        TRANSFER(enableDynamicBatching);
        TRANSFER(isDebugBuild);
        TRANSFER(usesOnMouseEvents);
        transfer.Align();
        TRANSFER(m_Version);
        transfer.Align();
        // Read back in stored order: the data keeps the pairs sorted.
        transfer.TransferWithTypeString(runtimeClassHashes, "runtimeClassHashes", "map");
    }
}

/// The manager of slot 10; only once the global managers exist.
BuildSettings& GetBuildSettings();
/// The same, or null while there is none.
BuildSettings* GetBuildSettingsPtr();

void RegisterClass_BuildSettings();
