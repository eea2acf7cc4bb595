/*
 * Answers the engine's component scripting interface by forwarding to script behaviours, script
 * assets and the two managers. The engine side passes plain Component and Object references and
 * untyped class pointers; the helpers at the top convert them to the scripting types. An object of
 * the wrong kind, or a missing manager, gives a neutral answer such as null, false or an empty
 * string instead of an error. The interface reaches the engine through
 * InstallMonoComponentScripting, which has to run first.
 */
#include "Runtime/Mono/messages/MonoComponentScripting.h"

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/scripts/MonoScript.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"

namespace
{
// The cast checks nothing: a ScriptingClassPtr handed to this interface must really be a
// MonoClass.
MonoClass* AsClass(ScriptingClassPtr klass)
{
    return static_cast<MonoClass*>(klass);
}

// Null for a component that is not a script behaviour. The class ID test guards the downcast, and
// callers must test the result before using it.
MonoBehaviour* AsBehaviour(Component& component)
{
    return component.IsDerivedFromClassID(ClassID(MonoBehaviour)) ? static_cast<MonoBehaviour*>(&component)
                                                                    : nullptr;
}

MonoScript* AsScript(Object& script)
{
    return script.IsDerivedFromClassID(ClassID(MonoScript)) ? static_cast<MonoScript*>(&script) : nullptr;
}

// Maps a managed type object back to its class through the class cache. The object must be a
// reflection type, since the cast does not check it; null gives null.
MonoClass* ClassOfTypeObject(MonoObject* type)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr && type != nullptr
               ? manager->GetClassCache().LookupClassMapByReflectionType(reinterpret_cast<MonoReflectionType*>(type))
               : nullptr;
}
} // namespace

ScriptingClassPtr MonoComponentScripting::GetScriptClass(Component& behaviour)
{
    MonoBehaviour* script = AsBehaviour(behaviour);
    return script != nullptr ? script->GetScriptClass() : nullptr;
}

// The class of the managed object that exists now, where GetScriptClass asks the behaviour for its
// script's class. Null while the behaviour has no instance.
ScriptingClassPtr MonoComponentScripting::GetInstanceClass(Component& behaviour)
{
    MonoBehaviour* script = AsBehaviour(behaviour);
    MonoObject* instance = script != nullptr ? script->GetInstance() : nullptr;
    return instance != nullptr ? GetScriptingObjectClass(instance) : nullptr;
}

ScriptingClassPtr MonoComponentScripting::ClassIDToScriptingClass(int classID)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->ClassIDToScriptingClass(classID) : nullptr;
}

bool MonoComponentScripting::IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    return ScriptingClassIsSubclassOf(AsClass(klass), AsClass(base));
}

std::string MonoComponentScripting::GetClassName(ScriptingClassPtr klass)
{
    return klass != nullptr ? GetScriptingClassName(AsClass(klass)) : "";
}

std::string MonoComponentScripting::GetClassNamespace(ScriptingClassPtr klass)
{
    return klass != nullptr ? GetScriptingClassNamespace(AsClass(klass)) : "";
}

Object* MonoComponentScripting::FindScriptForClass(ScriptingClassPtr klass)
{
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->FindRuntimeScriptByClass(AsClass(klass)) : nullptr;
}

Object* MonoComponentScripting::FindScriptByClassName(const std::string& className)
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
        return nullptr;
    // Registered scripts come first, so one of them hides a built-in script of the same name.
    if (MonoScript* script = manager->FindRuntimeScript(className))
        return script;
    // The engine's own scripts (the authorization dialog) live among the
    // built-in resources under their class names.
    return GetBuiltinResourceManager().FindResource(ClassID(MonoScript), className.c_str());
}

ScriptingClassPtr MonoComponentScripting::GetClassOfScript(Object& script)
{
    MonoScript* asset = AsScript(script);
    return asset != nullptr ? asset->GetClass() : nullptr;
}

// An object that is not a script reports the same status as a missing script, so callers cannot
// tell the two apart by this value.
int MonoComponentScripting::GetScriptTypeStatus(Object& script)
{
    MonoScript* asset = AsScript(script);
    return asset != nullptr ? asset->GetScriptType() : kScriptTypeScriptMissing;
}

bool MonoComponentScripting::IsEditorScript(Object& script)
{
    MonoScript* asset = AsScript(script);
    return asset != nullptr && asset->IsEditorScript();
}

std::string MonoComponentScripting::GetScriptClassName(Object& script)
{
    MonoScript* asset = AsScript(script);
    return asset != nullptr ? asset->GetScriptClassName() : "";
}

ScriptingClassPtr MonoComponentScripting::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    ScriptingMethod* method =
        manager != nullptr ? manager->GetCommonClasses().getParentTypeDisallowingMultipleInclusion : nullptr;
    // Without the managed helper method or a class there is nothing to ask, and null reads as no
    // such parent.
    if (method == nullptr || klass == nullptr)
        return nullptr;
    // The question is answered by managed code: the class goes in as its type object, and the type
    // object that comes back is mapped to a class. A null return ends as null.
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(reinterpret_cast<MonoObject*>(GetScriptingTypeObject(AsClass(klass))));
    return ClassOfTypeObject(invocation.Invoke());
}

// The result has one entry per element of the array, in the same order. A type that maps to no
// class leaves a null entry instead of being dropped, so callers have to expect nulls.
std::vector<ScriptingClassPtr> MonoComponentScripting::GetRequiredComponents(ScriptingClassPtr klass)
{
    std::vector<ScriptingClassPtr> classes;
    MonoArray* types = MonoBehaviour::GetRequiredComponents(AsClass(klass));
    // The class lookups allocate nothing managed: the array stays where it is.
    for (std::uintptr_t i = 0; i < GetScriptingArraySize(types); ++i)
        classes.push_back(ClassOfTypeObject(GetScriptingArrayObjectElement(types, i)));
    return classes;
}

void MonoComponentScripting::BindScript(Component& behaviour, Object* script, ScriptingClassPtr klass)
{
    MonoBehaviour* target = AsBehaviour(behaviour);
    if (target == nullptr)
        return;
    // A script asset takes precedence over the class. The class is used when script is null and
    // also when the object passed is not a MonoScript.
    if (MonoScript* asset = script != nullptr ? AsScript(*script) : nullptr)
        target->SetScript(PPtr<MonoScript>(asset));
    else
        target->SetScriptByClass(AsClass(klass));
}

// False for a component that is not a script behaviour, whatever state it is in.
bool MonoComponentScripting::IsBeingDestroyed(Component& behaviour)
{
    MonoBehaviour* script = AsBehaviour(behaviour);
    return script != nullptr && script->IsDestroying();
}

std::string MonoComponentScripting::GetDebugName(Component& behaviour)
{
    MonoBehaviour* script = AsBehaviour(behaviour);
    // The qualified call reaches the base class's own answer for other components; an unqualified
    // one would call this override again without end.
    return script != nullptr ? script->GetScriptClassName() : ComponentScriptingInterface::GetDebugName(behaviour);
}

std::string MonoComponentScripting::GetScriptFullClassName(Component& behaviour)
{
    MonoBehaviour* script = AsBehaviour(behaviour);
    return script != nullptr ? script->GetScriptFullClassName()
                             : ComponentScriptingInterface::GetScriptFullClassName(behaviour);
}

void InstallMonoComponentScripting()
{
    // The engine is given a pointer, so the object has to outlive this call. As a function static
    // it is created on the first call, and later calls install the same one.
    static MonoComponentScripting scripting;
    SetComponentScripting(&scripting);
}
