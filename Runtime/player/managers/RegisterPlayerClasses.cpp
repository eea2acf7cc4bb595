/*
 * Passes seven manager classes to the object model, each as a class ID together with the addresses
 * of its registration function and of its RegisterClassInfo. The registration functions are not
 * called here; only their addresses are handed over.
 */
#include "Runtime/player/managers/RegisterPlayerClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/player/managers/BuildSettings.h"
#include "Runtime/player/managers/GraphicsSettings.h"
#include "Runtime/player/managers/InputManager.h"
#include "Runtime/player/managers/PlayerSettings.h"
#include "Runtime/player/managers/QualitySettings.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/player/resources/ResourceManager.h"

void RegisterPlayerClasses()
{
    // The three arguments of an entry belong together: an ID paired with another class's function
    // or class info would still name existing symbols, so check all three when copying a line.
    AddModuleNativeClass(ClassID(TimeManager), &RegisterClass_TimeManager, &TimeManager::RegisterClassInfo);
    AddModuleNativeClass(ClassID(InputManager), &RegisterClass_InputManager, &InputManager::RegisterClassInfo);
    AddModuleNativeClass(ClassID(GraphicsSettings), &RegisterClass_GraphicsSettings,
                         &GraphicsSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(QualitySettings), &RegisterClass_QualitySettings,
                         &QualitySettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(PlayerSettings), &RegisterClass_PlayerSettings, &PlayerSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(BuildSettings), &RegisterClass_BuildSettings, &BuildSettings::RegisterClassInfo);
    AddModuleNativeClass(ClassID(ResourceManager), &RegisterClass_ResourceManager, &ResourceManager::RegisterClassInfo);
}
