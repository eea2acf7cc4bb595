#pragma once
// The player's component services for the object model: adding components
// under the component rules, and the conflict table. Installed with
// SetComponentServices.

#include "Runtime/objects/model/ComponentServicesInterface.h"

class PlayerComponentServices : public ComponentServicesInterface
{
public:
    /// Created, attached, then reset and awakened once.
    Component* AddComponentUnchecked(GameObject& gameObject, int classID, Object* script, std::string* error) override;
    const std::vector<int>& GetConflictingClasses(int classID) override;
    /// With the rules; script is the script asset of a script behaviour.
    Component* AddComponent(GameObject& gameObject, int classID, Object* script, std::string* error) override;
    Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error) override;
    GameObject* MakeGameObject(const char* name, const std::vector<const char*>& componentClassNames) override;
};
