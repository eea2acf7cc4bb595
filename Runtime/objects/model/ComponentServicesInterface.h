#pragma once
// What game objects need of the player loop's component services, which sit
// above the object model. The player loop installs its own; the default adds
// a component without any of the rules for adding components, knows no
// conflicts and finds only engine classes by name (no scripts).

#include <string>
#include <vector>

class Component;
class GameObject;
class Object;

class ComponentServicesInterface
{
public:
    virtual ~ComponentServicesInterface() = default;

    /// Makes a component of the class (run-time ID, label BaseObject), resets it,
    /// attaches it with GameObject::AddComponentInternal, binds the script for a
    /// script behaviour, then Reset, ResetToDefaults and AwakeAfterLoad (4). Null,
    /// with the reason in error when one is given, when it cannot be made.
    virtual Component* AddComponentUnchecked(GameObject& gameObject, int classID, Object* script, std::string* error);
    /// Class IDs a component of classID may not share a game object with.
    virtual const std::vector<int>& GetConflictingClasses(int classID);

    /// Adds a component of the class (a script behaviour bound to script), with
    /// the rules for adding components. The default applies none of them: it is
    /// AddComponentUnchecked.
    virtual Component* AddComponent(GameObject& gameObject, int classID, Object* script, std::string* error);
    /// Adds the component whose class is named className ("VeltoEngine." in front
    /// is dropped) through AddComponent. Null with "Can't add component because
    /// class '%s' doesn't exist!" or "Can't add component because '%s' is not
    /// derived from Component." in error. The default knows no script classes.
    virtual Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
    /// A new active game object named name holding one component of each listed
    /// class, in order (under label BaseObject, run-time ID, reset, awakened with
    /// mode 4, activated, then the components added by name). A component that
    /// cannot be added is reported with the game object and left out.
    virtual GameObject* MakeGameObject(const char* name, const std::vector<const char*>& componentClassNames);
};

/// Null puts back the default. Not owned.
void SetComponentServices(ComponentServicesInterface* services);
ComponentServicesInterface& GetComponentServices();
