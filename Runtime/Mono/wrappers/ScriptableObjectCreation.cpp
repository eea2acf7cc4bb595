/*
 * Makes a MonoBehaviour for a script-only object and ties a managed instance to it. The paths from
 * a type and from a class name first check the class, then produce the behaviour, set its script
 * and share a last step that awakes it, or destroys it when no instance came of it. The path for
 * an existing instance runs the other way round: the instance is pinned and handed over to be
 * bound. In each path the script is set before the awake, since the awake needs an instance.
 */
#include "Runtime/Mono/wrappers/ScriptableObjectCreation.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/scripts/ScriptType.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/core/utilities/WordUtility.h"

namespace
{
void ReportNotScriptableObject(const std::string& className)
{
    ErrorString(FormatString("Instance of %s couldn't be created. The the script class needs to derive from "
                             "ScriptableObject.",
                             className.c_str()));
}

// Holds for strict subclasses only: ScriptableObject itself is refused, and so is everything while
// the manager or its common class is missing.
bool IsScriptableObjectClass(MonoClass* klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* base = manager != nullptr ? manager->GetCommonClasses().scriptableObject : nullptr;
    return base != nullptr && klass != base && ScriptingClassIsSubclassOf(klass, base);
}

/// Awakes the new object and answers its instance; a behaviour that got no
/// usable instance is destroyed again, so a failure leaves nothing behind.
MonoObject* FinishCreation(MonoBehaviour* behaviour)
{
    if (!behaviour->HasInstance())
    {
        DestroyObjectAndFree(behaviour);
        return nullptr;
    }
    // The instance is pinned by the object's handle: the awake may allocate.
    MonoObject* instance = behaviour->GetInstance();
    behaviour->ResetAndAwake();
    // The pointer was taken before the awake, which may have ended the object's life, so it is
    // tested again and a dead instance is answered as null.
    return IsScriptInstanceAlive(instance) ? instance : nullptr;
}
} // namespace

MonoObject* CreateScriptableObjectFromType(MonoReflectionType* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass =
        type != nullptr && manager != nullptr ? manager->GetClassCache().LookupClassMapByReflectionType(type) : nullptr;
    // A null type, a missing manager and an unknown class all end here without a message; a class
    // of the wrong kind is reported below.
    if (klass == nullptr)
        return nullptr;
    if (!IsScriptableObjectClass(klass))
    {
        ReportNotScriptableObject(GetScriptingClassName(klass));
        return nullptr;
    }
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScriptByClass(klass);
    return FinishCreation(behaviour);
}

MonoObject* CreateScriptableObject(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    // The search uses the class name alone, without namespace or assembly. A missing manager is
    // reported like a missing script.
    MonoScript* script = manager != nullptr ? manager->FindRuntimeScript(className) : nullptr;
    if (script == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created because there is no script with that name.",
                                 className.c_str()));
        return nullptr;
    }
    // A script without class has no script type either: the missing class is
    // the reason to give.
    if (script->GetClass() == nullptr)
    {
        ErrorString(FormatString("Instance of %s couldn't be created. All script needs to successfully compile first!",
                                 className.c_str()));
        return nullptr;
    }
    // Here the script's own type decides, where the path from a managed type walks the base
    // classes.
    if (script->GetScriptType() != kScriptTypeScriptableObjectDerived)
    {
        ReportNotScriptableObject(className);
        return nullptr;
    }
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    if (behaviour == nullptr)
        return nullptr;
    behaviour->SetScript(PPtr<MonoScript>(script));
    return FinishCreation(behaviour);
}

void CreateScriptableObjectForInstance(MonoObject* instance)
{
    // An instance ID other than 0 shows that an engine object is bound, so no second behaviour may
    // be made for the instance.
    if (instance == nullptr || GetInstanceIDFromScriptingWrapper(instance) != 0)
        return;
    MonoClass* klass = GetScriptingObjectClass(instance);
    const std::string nameSpace = GetScriptingClassNamespace(klass);
    const std::string name = GetScriptingClassName(klass);
    // For class Foo in namespace Game the text starts with "Game.Foo must be" and ends with "new
    // Foo."; with an empty namespace the dot is dropped too.
    WarningString(FormatString("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead "
                               "of new %s.",
                               nameSpace.c_str(), nameSpace.empty() ? "" : ".", name.c_str(), name.c_str()));
    // Pinned while the engine object is made and bound: the instance is only
    // an argument of the running constructor.
    ScriptingObjectHandle pinned(instance, ScriptingObjectHandle::kPinned);
    MonoBehaviour* behaviour = ProduceObject<MonoBehaviour>();
    if (behaviour == nullptr)
        return;
    // Passing the instance along makes the behaviour take this object as its own instead of
    // creating another.
    behaviour->SetScriptByClass(klass, pinned.Get());
    if (!behaviour->HasInstance())
    {
        // Only the engine side is undone: the managed instance still belongs to the script that is
        // constructing it.
        DestroyObjectAndFree(behaviour);
        return;
    }
    behaviour->ResetAndAwake();
}
