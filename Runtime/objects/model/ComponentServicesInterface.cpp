/*
 * Supplies the default way to create components and game objects, and the switch that lets another
 * implementation take over. MakeGameObject adds by name through AddComponentByName, which checks
 * the class and calls AddComponent, which in turn calls AddComponentUnchecked. These calls are
 * virtual, so an implementation that overrides one step changes the paths that lead through it.
 */
#include "Runtime/objects/model/ComponentServicesInterface.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

#include <cstring>

namespace
{
ComponentServicesInterface g_DefaultServices;
ComponentServicesInterface* g_Services = nullptr;
} // namespace

Component* ComponentServicesInterface::AddComponentUnchecked(GameObject& gameObject, int classID, Object*,
                                                            std::string* error)
{
    Object* made = Object::CreateByClassID(classID, 0, kMemBaseObject);
    // The class is checked before the cast, because the caller may pass the ID of any object
    // class.
    Component* component = made != nullptr && made->IsDerivedFromClassID(ClassID(Component))
                               ? static_cast<Component*>(made)
                               : nullptr;
    if (component == nullptr)
    {
        // An object that is not a component has no owner yet, so it is freed here.
        if (made != nullptr)
            DestroyObjectAndFree(made);
        if (error != nullptr)
            *error = FormatString("Can't add component because the component '%s' can't be produced.",
                                  Object::GetClassNameByID(classID).c_str());
        return nullptr;
    }
    component->Reset();
    gameObject.AddComponentInternal(*component);
    // No scripting runtime here to bind a script to a script behaviour.
    component->Reset();
    // Awake comes last, so it sees the component attached and with its default values in place.
    component->ResetToDefaults();
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

const std::vector<int>& ComponentServicesInterface::GetConflictingClasses(int)
{
    // Static, so the returned reference outlives the call.
    static const std::vector<int> kNone;
    return kNone;
}

Component* ComponentServicesInterface::AddComponent(GameObject& gameObject, int classID, Object* script,
                                                   std::string* error)
{
    return AddComponentUnchecked(gameObject, classID, script, error);
}

Component* ComponentServicesInterface::AddComponentByName(GameObject& gameObject, const char* className,
                                                         std::string* error)
{
    static const char kEnginePrefix[] = "VeltoEngine.";
    // Null is treated as an empty name, so the comparison has a string to read.
    const char* name = className != nullptr ? className : "";
    // sizeof counts the terminating zero, hence the minus one: the prefix is 12 characters, and
    // "VeltoEngine.Camera" becomes "Camera". The error texts below show the shortened name.
    if (std::strncmp(name, kEnginePrefix, sizeof(kEnginePrefix) - 1) == 0)
        name += sizeof(kEnginePrefix) - 1;

    const int classID = Object::GetClassIDByName(name);
    if (classID == -1)
    {
        if (error != nullptr)
            *error = FormatString("Can't add component because class '%s' doesn't exist!", name);
        return nullptr;
    }
    // Reads the derivation bits, so it refuses every class until Object::CallClassInitializers has
    // built them.
    if (!IsDerivedFrom(classID, ClassID(Component)))
    {
        if (error != nullptr)
            *error = FormatString("Can't add component because '%s' is not derived from Component.", name);
        return nullptr;
    }
    return AddComponent(gameObject, classID, nullptr, error);
}

GameObject* ComponentServicesInterface::MakeGameObject(const char* name,
                                                       const std::vector<const char*>& componentClassNames)
{
    GameObject* gameObject = ProduceObject<GameObject>(0, kMemBaseObject);
    if (gameObject == nullptr)
        return nullptr;
    gameObject->Reset();
    gameObject->SetName(name);
    gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    // Activated before the components are added, so they join a game object that is already
    // active.
    gameObject->Activate();
    for (const char* className : componentClassNames)
    {
        // A fresh string per component, so a message cannot carry over. A failure is reported and
        // the loop goes on with the next name.
        std::string error;
        if (AddComponentByName(*gameObject, className, &error) == nullptr)
            ErrorStringObject(error, gameObject->GetInstanceID());
    }
    return gameObject;
}

void SetComponentServices(ComponentServicesInterface* services)
{
    // Just the pointer is stored, so the caller must keep the services alive until they are
    // replaced or reset with null.
    g_Services = services;
}

ComponentServicesInterface& GetComponentServices()
{
    // Chosen on each call, so a reference kept from before SetComponentServices still names the
    // previous services.
    return g_Services != nullptr ? *g_Services : g_DefaultServices;
}
