/*
 * Gives scripts the content of a TextAsset in two forms, both read from the same GetScript()
 * string.
 */
#include "Runtime/bindings/objects/VeltoEngineTextAsset.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/objects/assets/TextAsset.h"

MonoString* TextAsset_get_text(ScriptingRaise& raise, MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrThrow<TextAsset>(self, raise);
    if (asset == nullptr)
        return nullptr;
    // Passing only c_str() drops the length, so content of the five bytes "ab", zero, "cd" becomes
    // the string "ab".
    return CreateScriptingStringFromCString(asset->GetScript().c_str());
}

MonoArray* TextAsset_get_bytes(ScriptingRaise& raise, MonoObject* self)
{
    TextAsset* asset = ScriptingObjectToObjectOrThrow<TextAsset>(self, raise);
    if (asset == nullptr)
        return nullptr;
    // Data and size are passed together, so the same five bytes give an array of five, zero byte
    // included.
    const std::string& content = asset->GetScript();
    return CreateScriptingByteArray(content.data(), content.size());
}

void RegisterTextAssetInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.TextAsset::get_text", InternalCall<&TextAsset_get_text>());
    registrar("VeltoEngine.TextAsset::get_bytes", InternalCall<&TextAsset_get_bytes>());
}
