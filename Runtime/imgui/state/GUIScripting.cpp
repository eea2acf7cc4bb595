/*
 * Reaches the managed GUI classes through the scripting manager and asks managed code whether an
 * exception was only the GUI's way out of a body.
 */
#include "Runtime/imgui/state/GUIScripting.h"

#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"

const CommonScriptingClasses* GetGUIScriptingClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

bool EndGUIFromException(MonoObject* exception)
{
    const CommonScriptingClasses* common = GetGUIScriptingClasses();
    if (common == nullptr || common->endGUI == nullptr || exception == nullptr)
        return false;
    // The method is looked up by name on the class that declares endGUI, so that entry must be
    // there first.
    ScriptingInvocation call(mono_method_get_class(common->endGUI->method), "EndGUIFromException");
    if (call.method == nullptr)
        return false;
    call.arguments.AddObject(exception);
    return ScriptingObjectIsTrueBoolean(call.Invoke());
}
