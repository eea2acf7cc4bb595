/*
 * Passes script requests for new game objects and components to the component services, filling in
 * a default name and turning a failed add into a log entry.
 */
#include "Runtime/objects/model/GameObjectFactory.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/ScriptingBridgeInterface.h"

#include <string>

GameObject* CreateGameObjectWithTransform(const char* name)
{
    return GetComponentServices().MakeGameObject(name != nullptr ? name : "New Game Object", {"Transform"});
}

ScriptingObjectPtr AddComponentByNameForScript(GameObject& gameObject, const char* className)
{
    std::string error;
    Component* component = GetComponentServices().AddComponentByName(gameObject, className, &error);
    if (component == nullptr)
    {
        // The entry carries the game object's instance ID, which ties the message to the object
        // that was to receive the component.
        ReportLogEntry(error.c_str(), 0, "", 38, kLogModeLog, gameObject.GetInstanceID());
        return nullptr;
    }
    return GetScriptingBridge().ObjectToScriptingObject(component);
}
