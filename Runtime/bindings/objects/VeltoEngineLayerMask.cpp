#include "Runtime/bindings/objects/VeltoEngineLayerMask.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/objects/model/TagManager.h"

namespace
{
MonoString* LayerMask_LayerToName(int layer)
{
    // Compared unsigned, so a negative index is out of bounds too (reported there).
    return CreateScriptingStringFromStdString(LayerToName(static_cast<unsigned>(layer)));
}

int LayerMask_NameToLayer(MonoString* name)
{
    const std::string layerName = ScriptingStringToStdString(name);
    // The layers nobody named are stored under the empty name; no script
    // name (null included) picks one of them.
    if (layerName.empty())
        return -1;
    return NameToLayer(layerName);
}
} // namespace

void RegisterLayerMaskInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.LayerMask::LayerToName", ToInternalCallFunction(&LayerMask_LayerToName));
    registrar("VeltoEngine.LayerMask::NameToLayer", ToInternalCallFunction(&LayerMask_NameToLayer));
}
