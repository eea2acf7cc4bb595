// What the object model asks of script messages through the scripting
// bridge: a message by name with a text argument, as native plug-ins send it.

#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"
#include "Runtime/Mono/messages/ScriptMessages.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"

bool MonoScriptingBridge::SendScriptMessage(GameObject& gameObject, const std::string& methodName,
                                            const std::string& argument)
{
    MonoString* text = CreateScriptingStringFromStdString(argument);
    return SendScriptMessageToGameObject(gameObject, methodName.c_str(), reinterpret_cast<MonoObject*>(text));
}
