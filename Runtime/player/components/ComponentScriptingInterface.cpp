/*
 * Supplies the answers component code gets when no scripting runtime is installed, and holds the
 * pointer that selects between those defaults and an installed runtime. Callers go through
 * GetComponentScripting at each use, so installing or removing a runtime takes effect from the
 * next call.
 */
#include "Runtime/player/components/ComponentScriptingInterface.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Component.h"

namespace
{
ComponentScriptingInterface g_DefaultScripting;
// Null selects the default object. An installed object is only pointed to, so its owner must put
// null back before destroying it.
ComponentScriptingInterface* g_Scripting = nullptr;
} // namespace

ScriptingClassPtr ComponentScriptingInterface::GetScriptClass(Component&)
{
    return nullptr;
}

ScriptingClassPtr ComponentScriptingInterface::GetInstanceClass(Component&)
{
    return nullptr;
}

ScriptingClassPtr ComponentScriptingInterface::ClassIDToScriptingClass(int)
{
    return nullptr;
}

bool ComponentScriptingInterface::IsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    // With no class hierarchy to walk, only identity counts. The null test matters: without it two
    // absent classes would compare equal and pass as a match.
    return klass != nullptr && klass == base;
}

std::string ComponentScriptingInterface::GetClassName(ScriptingClassPtr)
{
    return std::string();
}

std::string ComponentScriptingInterface::GetClassNamespace(ScriptingClassPtr)
{
    return std::string();
}

Object* ComponentScriptingInterface::FindScriptForClass(ScriptingClassPtr)
{
    return nullptr;
}

Object* ComponentScriptingInterface::FindScriptByClassName(const std::string&)
{
    return nullptr;
}

ScriptingClassPtr ComponentScriptingInterface::GetClassOfScript(Object&)
{
    return nullptr;
}

int ComponentScriptingInterface::GetScriptTypeStatus(Object&)
{
    return 0;
}

bool ComponentScriptingInterface::IsEditorScript(Object&)
{
    return false;
}

std::string ComponentScriptingInterface::GetScriptClassName(Object&)
{
    return std::string();
}

ScriptingClassPtr ComponentScriptingInterface::GetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr)
{
    return nullptr;
}

std::vector<ScriptingClassPtr> ComponentScriptingInterface::GetRequiredComponents(ScriptingClassPtr)
{
    return {};
}

void ComponentScriptingInterface::BindScript(Component&, Object*, ScriptingClassPtr)
{
}

bool ComponentScriptingInterface::IsBeingDestroyed(Component&)
{
    return false;
}

std::string ComponentScriptingInterface::GetDebugName(Component& behaviour)
{
    // Falls back to the engine class name, so messages about a behaviour still name something.
    return behaviour.GetOwnClassName();
}

std::string ComponentScriptingInterface::GetScriptFullClassName(Component& behaviour)
{
    return behaviour.GetOwnClassName();
}

void ComponentScriptingInterface::RaiseVeltoException(const std::string& message)
{
    ErrorString(message);
}

void SetComponentScripting(ComponentScriptingInterface* scripting)
{
    g_Scripting = scripting;
}

ComponentScriptingInterface& GetComponentScripting()
{
    // Never yields null, which is why callers use the result unchecked.
    return g_Scripting != nullptr ? *g_Scripting : g_DefaultScripting;
}
