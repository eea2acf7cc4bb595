#include "Runtime/player/managers/PlayerSettings.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"

namespace
{
// Older data named the two web screen sizes the other way round.
void AddPlayerSettingsFieldRenames()
{
    AddAllowedFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    AddAllowedFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(PlayerSettings, &AddPlayerSettingsFieldRenames, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

int PlayerSettings::UpgradeTargetResolution(int value)
{
    if (value == 2)
        return 0;
    if (value == 1)
        return 6;
    return value;
}

PlayerSettings& GetPlayerSettings()
{
    return *GetPlayerSettingsPtr();
}

PlayerSettings* GetPlayerSettingsPtr()
{
    return static_cast<PlayerSettings*>(GetManagerFromSlot(kPlayerSettingsSlot));
}
