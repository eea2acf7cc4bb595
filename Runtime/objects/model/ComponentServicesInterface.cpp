#include "Runtime/objects/model/ComponentServicesInterface.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

namespace
{
ComponentServicesInterface g_DefaultServices;
ComponentServicesInterface* g_Services = nullptr;
} // namespace

Component* ComponentServicesInterface::AddComponentUnchecked(GameObject& gameObject, int classID, Object*,
                                                            std::string* error)
{
    Object* made = Object::CreateByClassID(classID, 0, kMemBaseObject);
    Component* component = made != nullptr && made->IsDerivedFromClassID(ClassID(Component))
                               ? static_cast<Component*>(made)
                               : nullptr;
    if (component == nullptr)
    {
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
    component->ResetToDefaults();
    component->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return component;
}

const std::vector<int>& ComponentServicesInterface::GetConflictingClasses(int)
{
    static const std::vector<int> kNone;
    return kNone;
}

void SetComponentServices(ComponentServicesInterface* services)
{
    g_Services = services;
}

ComponentServicesInterface& GetComponentServices()
{
    return g_Services != nullptr ? *g_Services : g_DefaultServices;
}
