#include "Runtime/bindings/objects/VeltoEngineTextAsset.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/runtime/TextAsset.h"

#include <cstring>

MonoString* TextAsset_get_text(ScriptingRaise& raise, MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrThrow<TextAsset>(self, raise);
    if (asset == nullptr)
        return nullptr;
    return CreateScriptingStringFromCString(asset->GetScript().c_str());
}

MonoArray* TextAsset_get_bytes(ScriptingRaise& raise, MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrThrow<TextAsset>(self, raise);
    if (asset == nullptr)
        return nullptr;
    const std::string& content = asset->GetScript();
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* byteClass = manager != nullptr ? manager->GetCommonClasses().byte : nullptr;
    MonoArray* bytes = CreateScriptingArray(byteClass != nullptr ? byteClass : mono_get_byte_class(), content.size());
    if (!content.empty())
        std::memcpy(GetScriptingArrayElementAddress(bytes, 0, 1), content.data(), content.size());
    return bytes;
}

void RegisterTextAssetInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.TextAsset::get_text", InternalCall<&TextAsset_get_text>());
    registrar("VeltoEngine.TextAsset::get_bytes", InternalCall<&TextAsset_get_bytes>());
}
