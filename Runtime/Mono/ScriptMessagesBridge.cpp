// What the object model asks of script messages through the scripting
// bridge: a message by name with a text argument, as native plug-ins send it.

#include "Runtime/Mono/MonoScriptingBridge.h"
#include "Runtime/Mono/ScriptMessages.h"
#include "Runtime/Mono/ScriptingStrings.h"

bool MonoScriptingBridge::SendScriptMessage(GameObject& gameObject, const std::string& methodName,
                                            const std::string& argument)
{
    MonoString* text = CreateScriptingStringFromStdString(argument);
    return SendScriptMessageToGameObject(gameObject, methodName.c_str(), reinterpret_cast<MonoObject*>(text));
}
