#include "Runtime/Mono/serialization/ScriptFieldValues.h"

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/objects/model/Object.h"

MonoObject* ResolveScriptFieldReference(int instanceID, MonoClass* referencedClass, TransferInstructionFlags)
{
    if (instanceID == 0)
        return nullptr;
    // Off the main thread this looks in the table under its lock and loads
    // through the persistent manager's locked path.
    Object* object = Object::ResolveInstanceID(instanceID);
    if (object == nullptr)
        return nullptr;
    MonoObject* wrapper = ObjectToScriptingObject(object);
    if (wrapper == nullptr)
        return nullptr;
    if (referencedClass != nullptr && !mono_class_is_subclass_of(mono_object_get_class(wrapper), referencedClass, false))
        return nullptr;
    return wrapper;
}
