/*
 * Decides whether an object may sit in a script's reference field, by comparing class names.
 * IsScriptFieldClass takes the held name out of the field's class name, ScriptReferenceFits tests
 * an object against that name, and DescribeReferenced words the object for a message.
 */
#include "DataBuilder/ScriptReferenceCheck.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/objects/model/Object.h"

bool IsScriptFieldClass(const std::string& className, std::string& held)
{
    // A lone "$" names no class and is refused; held is then left untouched.
    if (className.size() < 2 || className[0] != '$')
        return false;
    held = className.substr(1);
    return true;
}

bool ScriptReferenceFits(const Object& object, const std::string& held)
{
    if (const MonoBehaviour* behaviour = dynamic_cast<const MonoBehaviour*>(&object))
    {
        for (MonoClass* klass = behaviour->GetScriptClass(); klass != nullptr; klass = mono_class_get_parent(klass))
        {
            if (held == mono_class_get_name(klass))
                return true;
        }
    }
    // Script components reach this too, so a field holding an engine base class accepts them; -1
    // means the name is no engine class.
    const int heldClassID = Object::GetClassIDByName(held);
    return heldClassID != -1 && IsDerivedFrom(object.GetClassID(), heldClassID);
}

std::string DescribeReferenced(const Object& object)
{
    const std::string className = Object::GetClassNameByID(object.GetClassID());
    const MonoBehaviour* behaviour = dynamic_cast<const MonoBehaviour*>(&object);
    if (behaviour == nullptr || behaviour->GetScriptFullClassName().empty())
        return className;
    return className + " of script " + behaviour->GetScriptFullClassName();
}
