#include "Runtime/bindings/terrain/VeltoEngineTree.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/terrain/trees/Tree.h"

namespace
{
// A tree keeps no data: the getter answers null and the setter keeps nothing,
// but a destroyed tree still raises.
MonoObject* Tree_get_data(ScriptingRaise& raise, MonoObject* self)
{
    const Tree* tree = ScriptingObjectToObjectOrThrow<Tree>(self, raise);
    Object* data = tree != nullptr ? tree->GetTreeData() : nullptr;
    return data != nullptr ? ObjectToScriptingObject(data) : nullptr;
}

void Tree_set_data(ScriptingRaise& raise, MonoObject* self, MonoObject* data)
{
    if (Tree* tree = ScriptingObjectToObjectOrThrow<Tree>(self, raise))
        tree->SetTreeData(ScriptingObjectToObject<Object>(data));
}
} // namespace

void RegisterTreeInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Tree::get_data", InternalCall<&Tree_get_data>());
    registrar("VeltoEngine.Tree::set_data", InternalCall<&Tree_set_data>());
}
