#include "Runtime/player/managers/PlayerSettings.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/CursorState.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/player/managers/RenderingServicesInterface.h"

#include <algorithm>

namespace
{
// Older data named the two web screen sizes the other way round.
void AddPlayerSettingsFieldRenames()
{
    AddAllowedFieldRename("PlayerSettings", "defaultWebScreenWidth", "defaultScreenWidthWeb");
    AddAllowedFieldRename("PlayerSettings", "defaultWebScreenHeight", "defaultScreenHeightWeb");
}
// A cursor loaded before the graphics device existed takes effect once it does.
void ApplyDefaultCursorOnceGraphicsExist()
{
    if (PlayerSettings* settings = GetPlayerSettingsPtr())
        settings->ApplyDefaultCursor();
}
} // namespace

IMPLEMENT_CLASS_WITH_CALLBACKS(PlayerSettings, &AddPlayerSettingsFieldRenames, &ApplyDefaultCursorOnceGraphicsExist,
                               nullptr)
IMPLEMENT_OBJECT_SERIALIZE(PlayerSettings)

void PlayerSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    if ((mode == kDidLoadFromDisk || mode == kDidLoadThreaded) && GetRenderingServices().IsGraphicsDeviceCreated())
        ApplyDefaultCursor();
}

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, 0, 2);
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

bool PlayerSettings::GetAutoRotationAllowed(int orientation) const
{
    switch (orientation)
    {
    case 0:
        return allowedAutorotateToPortrait;
    case 1:
        return allowedAutorotateToPortraitUpsideDown;
    case 2:
        return allowedAutorotateToLandscapeRight;
    case 3:
        return allowedAutorotateToLandscapeLeft;
    default:
        ErrorString("orientation out of range");
        return false;
    }
}

int PlayerSettings::GetDesiredColorSpace() const
{
    return GetRenderingServices().SupportsLinearRendering() ? m_ActiveColorSpace : 0;
}

void PlayerSettings::ApplyDefaultCursor()
{
    // Null when unset or when the texture cannot be found; the cursor state
    // then keeps the cursor it has.
    const Object* texture = defaultCursor.IsNull() ? nullptr : DerefInstanceID(defaultCursor.GetInstanceID());
    CursorState::SetDefaultCursor(texture, cursorHotspot.x, cursorHotspot.y);
}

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
