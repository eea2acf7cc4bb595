/*
 * Registers the graphics settings class and finds its manager through the slot table; the pointer
 * form suits callers that may run before it exists.
 */
#include "Runtime/player/managers/GraphicsSettings.h"

#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

IMPLEMENT_CLASS(GraphicsSettings)
IMPLEMENT_OBJECT_SERIALIZE(GraphicsSettings)

GraphicsSettings& GetGraphicsSettings()
{
    return *GetGraphicsSettingsPtr();
}

GraphicsSettings* GetGraphicsSettingsPtr()
{
    return static_cast<GraphicsSettings*>(GetManagerFromSlot(kGraphicsSettingsSlot));
}
