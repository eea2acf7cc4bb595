#include "Runtime/player/managers/BuildSettings.h"

#include "Runtime/core/utilities/VersionNumber.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>

IMPLEMENT_CLASS(BuildSettings)
IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_NumericVersion(GetNumericVersion(kDefaultVersion))
{
}

UInt32 BuildSettings::GetClassHash(int classID) const
{
    const auto found = std::lower_bound(runtimeClassHashes.begin(), runtimeClassHashes.end(), classID,
                                        [](const ClassHash& entry, int key) { return entry.first < key; });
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
