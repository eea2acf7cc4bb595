#pragma once
// What game objects need of the player loop's component services, which sit
// above the object model. The player loop installs its own; the default adds
// a component without any of the rules for adding components and knows no
// conflicts.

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
};

/// Null puts back the default. Not owned.
void SetComponentServices(ComponentServicesInterface* services);
ComponentServicesInterface& GetComponentServices();
