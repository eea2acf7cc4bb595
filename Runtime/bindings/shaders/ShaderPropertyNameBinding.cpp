#include "Runtime/bindings/shaders/ShaderPropertyNameBinding.h"

#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/shaders/properties/PropertyNames.h"

int ScriptingStringToShaderPropertyName(MonoString* const& name)
{
    if (name == nullptr)
        return Tintora::kNoProperty;
    // ASCII names up to the fast-path length are narrowed without the runtime.
    return Tintora::GetPropertyID(ScriptingStringArgToStdString(name));
}
