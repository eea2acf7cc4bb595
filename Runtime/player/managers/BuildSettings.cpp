/*
 * Answers questions about the build from data that is loaded once: level files, level names and
 * class hashes. Transfer fills the stored fields, then AwakeAfterLoad derives the file names and
 * the numeric version from them. The level file queries read those derived names, so they give
 * nothing until that step has run.
 */
#include "Runtime/player/managers/BuildSettings.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/PathNameUtility.h"
#include "Runtime/core/utilities/VersionNumber.h"
#include "Runtime/core/utilities/WordUtility.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(BuildSettings)
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NumericVersion(GetNumericVersion(kDefaultVersion))
{
}

void BuildSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    // A build always has level 0: without stored levels it is the main data
    // file's own scene, which has no path.
    if (levels.empty())
        levels.emplace_back();
    // Sized after the empty case is handled, so both lists have the same length and share their
    // indexes.
    m_LevelFileNames.assign(levels.size(), std::string());
    for (size_t i = 0; i < levels.size(); ++i)
        m_LevelFileNames[i] = LevelFileNameOf(static_cast<int>(i));
    // The constructor derived this from the default version, which loading may have replaced.
    m_NumericVersion = GetNumericVersion(m_Version.c_str());
}

std::string BuildSettings::LevelFileNameOf(int index)
{
    // Level 0 takes the main file, so the numbered files lag by one: index 3 is "level2".
    return index == 0 ? std::string(kMainDataFileName) : FormatString("level%d", index - 1);
}

std::string BuildSettings::GetLevelFileName(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_LevelFileNames.size()))
        return std::string();
    return m_LevelFileNames[index];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if (index < 0 || index >= GetLevelCount())
        return std::string();
    return GetShortLevelName(levels[index]);
}

int BuildSettings::GetLevelIndex(const std::string& name) const
{
    for (int i = 0; i < GetLevelCount(); ++i)
    {
        // Only the stored path is shortened; a name passed with folders or an extension is
        // compared as it is.
        if (StrICmp(GetShortLevelName(levels[i]).c_str(), name.c_str()) == 0)
            return i;
    }
    return -1;
}

std::string BuildSettings::GetShortLevelName(const std::string& path)
{
    return StripExtension(GetFileNamePart(path));
}

UInt32 BuildSettings::GetClassHash(int classID) const
{
    const auto found = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                                        [](const ClassHash& entry, int key) { return entry.first < key; });
    // lower_bound gives the first key not below classID: among keys 1, 4 and 20, a search for 5
    // stops at 20, so the key must be compared again.
    if (found == runtimeClassHashes.end() || found->first != classID)
        return 0;
    return found->second;
}

BuildSettings& GetBuildSettings()
{
    return *GetBuildSettingsPtr();
}

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetManagerFromSlot(kBuildSettingsSlot));
}
