/*
 * Forwards the object model's component requests to the free functions of the player. Both adding
 * calls that take a script asset first turn it into its scripting class, while the calls by name
 * pass their arguments on unchanged. The class holds no state, so the results depend on the
 * arguments and on what the free functions keep.
 */
#include "Runtime/player/components/PlayerComponentServices.h"

#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/ComponentRequirements.h"

namespace
{
ScriptingClassPtr ClassOfScript(Object* script)
{
    // A null script is normal for engine classes and gives a null class.
    return script != nullptr ? GetComponentScripting().GetClassOfScript(*script) : nullptr;
}
} // namespace

Component* PlayerComponentServices::AddComponentUnchecked(GameObject& gameObject, int classID, Object* script,
                                                          std::string* error)
{
    return CreateAndAttachComponent(gameObject, classID, ClassOfScript(script), error);
}

const std::vector<int>& PlayerComponentServices::GetConflictingClasses(int classID)
{
    return ComponentRequirements::GetConflicting(classID);
}

Component* PlayerComponentServices::AddComponent(GameObject& gameObject, int classID, Object* script,
                                                 std::string* error)
{
    return ::AddComponent(gameObject, classID, ClassOfScript(script), error);
}

Component* PlayerComponentServices::AddComponentByName(GameObject& gameObject, const char* className,
                                                       std::string* error)
{
    // The leading :: is essential: without it the name would resolve to this member, which takes
    // the same arguments and would call itself without end.
    return ::AddComponentByName(gameObject, className, error);
}

GameObject* PlayerComponentServices::MakeGameObject(const char* name,
                                                    const std::vector<const char*>& componentClassNames)
{
    return ::MakeGameObject(name, componentClassNames);
}
