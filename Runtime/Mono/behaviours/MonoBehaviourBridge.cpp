// What the object model asks of script behaviours through the scripting
// bridge: their execution order and the binding of clones.

#include "Runtime/Mono/behaviours/MonoBehaviour.h"
#include "Runtime/Mono/wrappers/MonoScriptingBridge.h"

namespace
{
MonoBehaviour* AsBehaviour(Object& object)
{
    return object.IsDerivedFromClassID(ClassID(MonoBehaviour)) ? static_cast<MonoBehaviour*>(&object) : nullptr;
}
} // namespace

int MonoScriptingBridge::GetScriptExecutionOrder(Object& behaviour)
{
    MonoBehaviour* script = AsBehaviour(behaviour);
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

void MonoScriptingBridge::BindClonedBehaviour(Object& clone, Object& source)
{
    MonoBehaviour* cloneBehaviour = AsBehaviour(clone);
    MonoBehaviour* sourceBehaviour = AsBehaviour(source);
    if (cloneBehaviour != nullptr && sourceBehaviour != nullptr)
        cloneBehaviour->SetScriptFromOther(*sourceBehaviour);
}
