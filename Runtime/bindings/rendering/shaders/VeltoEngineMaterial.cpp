// The internal calls of VeltoEngine.Material: creation from shader text, a
// shader or another material; properties by ID (texture offset and scale
// by name); keywords, passes and the render queue.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/shaders/ScriptComputeBuffer.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/rendering/shaders/ScriptPassState.h"
#include "Runtime/bindings/shaders/ShaderPropertyNameBinding.h"
#include "Runtime/camera/gui/GUIDrawBatch.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/passes/RuntimePass.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/runtime/RuntimeSubShader.h"
#include "Runtime/textures/base/Texture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Nearly all calls below go through here to turn the managed object into its Material. A null
// result means there is no engine object behind it and the exception has been handed to raise. C++
// code still runs on after that, so a caller must test the pointer and leave with a neutral result
// such as 0, false or null.
Material* SelfMaterial(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Material>(self, raise);
}

/// The new material becomes the managed object's engine object.
void Bind(MonoObject* wrapper, Material* material)
{
    // When no material was made, the managed object stays without an engine object, and a later
    // call on it raises through SelfMaterial.
    if (material != nullptr && wrapper != nullptr)
        BindScriptingWrapper(wrapper, *material);
}

// The one creation call without a source object to check: whatever text arrives goes to the
// parser, and this function itself raises nothing.
void Material_Internal_CreateWithString(ScriptingRaise&, MonoObject* wrapper, MonoString* contents)
{
    // A text that does not parse still makes a material, on the error shader.
    Bind(wrapper, Material::CreateMaterialWithText(ScriptingStringArgToStdString(contents), 0));
}

// Raises for a missing shader, unlike set_shader, because here there would be nothing to build the
// material from.
void Material_Internal_CreateWithShader(ScriptingRaise& raise, MonoObject* wrapper, MonoObject* shaderWrapper)
{
    // The raising lookup comes first, so a missing shader makes no material and leaves the wrapper
    // as it was.
    if (Shader* shader = ScriptingObjectToObjectOrThrow<Shader>(shaderWrapper, raise))
        Bind(wrapper, Material::CreateMaterial(shader, 0));
}

// Makes a second, separate material from the source. The source is read through a const pointer
// and must have a live engine object, or the call raises and binds nothing.
void Material_Internal_CreateWithMaterial(ScriptingRaise& raise, MonoObject* wrapper, MonoObject* sourceWrapper)
{
    if (const Material* source = ScriptingObjectToObjectOrThrow<Material>(sourceWrapper, raise))
        Bind(wrapper, Material::CopyMaterial(*source, 0));
}

// Null comes back when the receiver has no engine object; raise then tells the script why.
MonoObject* Material_get_shader(ScriptingRaise& raise, MonoObject* self)
{
    const Material* material = SelfMaterial(self, raise);
    return material != nullptr ? ObjectToScriptingObject(material->GetShader()) : nullptr;
}

// The two objects are looked up differently: a receiver without an engine object raises, while a
// missing shader is passed on to SetShader as a null pointer. SetShader therefore has to cope with
// null.
void Material_set_shader(ScriptingRaise& raise, MonoObject* self, MonoObject* shader)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetShader(ScriptingObjectToObject<Shader>(shader));
}

// Properties by ID.

void Material_INTERNAL_CALL_SetColor(ScriptingRaise& raise, MonoObject* self, int nameID, const ColorRGBAf* color)
{
    // The colour arrives as a pointer into the caller's storage and is read only once the receiver
    // is known to exist.
    if (Material* material = SelfMaterial(self, raise))
        material->SetColor(nameID, *color);
}

// The result goes out through value, which is set to transparent black before the lookup so that
// the caller gets a defined colour even when the receiver raises.
void Material_GetColor(ScriptingRaise& raise, MonoObject* self, int nameID, ColorRGBAf* value)
{
    *value = ColorRGBAf(0, 0, 0, 0);
    if (Material* material = SelfMaterial(self, raise))
        *value = material->GetColor(nameID);
}

// A null texture is a legal argument and reaches SetTexture as a null pointer; just the receiver
// is checked with the raising lookup.
void Material_SetTexture(ScriptingRaise& raise, MonoObject* self, int nameID, MonoObject* texture)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetTexture(nameID, ScriptingObjectToObject<Texture>(texture));
}

// Hands back the managed object of the texture found under the ID, or null when the receiver
// raises.
MonoObject* Material_GetTexture(ScriptingRaise& raise, MonoObject* self, int nameID)
{
    Material* material = SelfMaterial(self, raise);
    return material != nullptr ? ObjectToScriptingObject(material->GetTexture(nameID)) : nullptr;
}

// Takes the property's name and turns it into an ID here, whereas GetColor or GetFloat expect the
// script side to have done so already, for example with Shader.PropertyToID.
void Material_Internal_GetTextureOffset(ScriptingRaise& raise, MonoObject* self, MonoString* name, Vector2f* value)
{
    if (Material* material = SelfMaterial(self, raise))
        *value = material->GetTextureOffset(ScriptingStringToShaderPropertyName(name));
}

void Material_Internal_GetTextureScale(ScriptingRaise& raise, MonoObject* self, MonoString* name, Vector2f* value)
{
    if (Material* material = SelfMaterial(self, raise))
        *value = material->GetTextureScale(ScriptingStringToShaderPropertyName(name));
}

// The name is resolved after the receiver check, so a call on a dead material does no name lookup.
void Material_INTERNAL_CALL_SetTextureOffset(ScriptingRaise& raise, MonoObject* self, MonoString* name,
                                             const Vector2f* offset)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetTextureOffset(ScriptingStringToShaderPropertyName(name), *offset);
}

void Material_INTERNAL_CALL_SetTextureScale(ScriptingRaise& raise, MonoObject* self, MonoString* name,
                                            const Vector2f* scale)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetTextureScale(ScriptingStringToShaderPropertyName(name), *scale);
}

// Passes a bare float pointer, so SetMatrix must take exactly the 16 floats of a Matrix4x4f in the
// layout that GetPtr gives. GetMatrix below copies them back in the same layout.
void Material_INTERNAL_CALL_SetMatrix(ScriptingRaise& raise, MonoObject* self, int nameID, const Matrix4x4f* matrix)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetMatrix(nameID, matrix->GetPtr());
}

// The identity is written first and stays as the answer when the receiver raises.
void Material_GetMatrix(ScriptingRaise& raise, MonoObject* self, int nameID, Matrix4x4f* value)
{
    *value = Matrix4x4f::identity;
    // Copies 16 floats, a whole 4 by 4 matrix, so the pointer from GetMatrix has to be non-null
    // and cover all of them.
    if (Material* material = SelfMaterial(self, raise))
        std::copy_n(material->GetMatrix(nameID), 16, value->GetPtr());
}

void Material_SetFloat(ScriptingRaise& raise, MonoObject* self, int nameID, float value)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetFloat(nameID, value);
}

// A 0 can be a stored value or the answer for a missing receiver; in the second case raise carries
// the exception.
float Material_GetFloat(ScriptingRaise& raise, MonoObject* self, int nameID)
{
    Material* material = SelfMaterial(self, raise);
    return material != nullptr ? material->GetFloat(nameID) : 0.0f;
}

// Buffers are set by name, not by ID. The material is given the handle taken from the managed
// buffer, not the managed object itself.
void Material_SetBuffer(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoObject* buffer)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetBuffer(ScriptingStringToShaderPropertyName(name), ScriptingComputeBufferHandle(buffer));
}

MonoBoolean Material_HasProperty(ScriptingRaise& raise, MonoObject* self, int nameID)
{
    // The null test in the return below must stand first: it short-circuits, so a raised receiver
    // answers false without being dereferenced.
    Material* material = SelfMaterial(self, raise);
    return material != nullptr && material->HasProperty(nameID);
}

// Searches for the tag with the caller's default as the fallback text, so a null result stands for
// a missing receiver and not for a missing tag.
MonoString* Material_GetTag(ScriptingRaise& raise, MonoObject* self, MonoString* tag, MonoBoolean searchFallbacks,
                            MonoString* defaultValue)
{
    Material* material = SelfMaterial(self, raise);
    if (material == nullptr)
        return nullptr;
    // The managed strings are copied into std::string before the search, and the answer is held in
    // a local until the managed result has been made from it.
    const std::string value = material->GetTag(ScriptingStringArgToStdString(tag), ScriptingBoolToBool(searchFallbacks),
                                               ScriptingStringArgToStdString(defaultValue));
    return CreateScriptingStringFromStdString(value);
}

/// The material's live sheet, built first when it has none.
Tintora::PropertySheet* BuiltSheet(Material& material)
{
    // Builds just when there is no sheet, so values already in a live sheet are not built over.
    if (material.GetProperties() == nullptr)
        material.BuildProperties();
    // Read again after the build, which may still have left no sheet; the caller has to test for
    // null.
    return material.GetProperties();
}

// Blends the properties of start and end into the receiver. All three materials and all three
// sheets must be there before anything is blended; otherwise the receiver's values are not
// interpolated.
void Material_Lerp(ScriptingRaise& raise, MonoObject* self, MonoObject* start, MonoObject* end, float t)
{
    // The three lookups are chained so that at most one of them raises, in the order start, end,
    // receiver. With both start and end missing, the script hears about start.
    Material* from = ScriptingObjectToObjectOrThrow<Material>(start, raise);
    Material* to = from != nullptr ? ScriptingObjectToObjectOrThrow<Material>(end, raise) : nullptr;
    Material* material = to != nullptr ? SelfMaterial(self, raise) : nullptr;
    if (material == nullptr)
        return;
    // Start and end are not const here because reading them may first build their sheets. Nothing
    // stops a script from passing the receiver as start or end too, and then two of these pointers
    // are the same sheet.
    Tintora::PropertySheet* fromSheet = BuiltSheet(*from);
    Tintora::PropertySheet* toSheet = BuiltSheet(*to);
    Tintora::PropertySheet* sheet = BuiltSheet(*material);
    if (fromSheet == nullptr || toSheet == nullptr || sheet == nullptr)
        return;
    // Reached only when the blend will really happen. The sheet pointers taken above are used
    // again after this call, so it must not free or replace a sheet.
    material->OnPropertySheetChanged();
    // The weight is held to the range 0 to 1: a t of 1.5 gives the values of end and a t of -0.2
    // those of start, with no extrapolation.
    Tintora::PropertySheet::Lerp(*sheet, *fromSheet, *toSheet, std::clamp(t, 0.0f, 1.0f));
}

int Material_get_passCount(ScriptingRaise& raise, MonoObject* self)
{
    const Material* material = SelfMaterial(self, raise);
    return material != nullptr ? material->GetPassCount() : 0;
}

// Makes the pass current for the script's own draws and records what those draws need in the
// shared ScriptPassState. It answers true only if the material delivered channels; a script should
// not draw after false. The GUI flush comes before all the pass checks, so it happens even when
// the pass is then refused.
MonoBoolean Material_SetPass(ScriptingRaise& raise, MonoObject* self, int pass)
{
    Material* material = SelfMaterial(self, raise);
    if (material == nullptr)
        return false;
    // What a script draws with its pass comes after the GUI's waiting draws.
    FlushGUIDrawBatch();
    // Read once, so the range test and the error text agree on the number.
    const int passCount = material->GetPassCount();
    // With 2 passes, 0 and 1 are valid, while -1 and 2 are refused. A material with no passes
    // refuses every index.
    if (pass < 0 || pass >= passCount)
    {
        ErrorString(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                 pass, material->GetName(), passCount));
        return false;
    }
    // Refused passes leave the state of the last pass set for later draws.
    if (!QualityAllowsPass(*material, pass))
        return false;
    // Tested after the quality check, so a pass that quality refuses returns false quietly even
    // without a device.
    if (!IsGfxDeviceCreated())
    {
        ErrorString("Material.SetPass needs a graphics device");
        return false;
    }
    // From here on the old state is replaced. The shader is noted along with the channels so that
    // both describe the same pass; changing one without the other would leave later draws with a
    // mismatched pair.
    ScriptPassState& state = GetScriptPassState();
    state.shader = material->GetShaderPPtr();
    state.channels = material->SetPass(pass, 0);
    // Null channels mean that the pass was not set, although the shared state has been overwritten
    // by then.
    return state.channels != nullptr;
}

// Reports the queue in effect, which need not be the number last given to set_renderQueue; that
// setter writes the custom queue.
int Material_get_renderQueue(ScriptingRaise& raise, MonoObject* self)
{
    const Material* material = SelfMaterial(self, raise);
    return material != nullptr ? material->GetActualRenderQueue() : 0;
}

void Material_set_renderQueue(ScriptingRaise& raise, MonoObject* self, int queue)
{
    if (Material* material = SelfMaterial(self, raise))
        material->SetCustomRenderQueue(queue);
}

// A null source logs an error and raises nothing, but a missing receiver raises. With both
// missing, just the error is logged.
void Material_CopyPropertiesFromMaterial(ScriptingRaise& raise, MonoObject* self, MonoObject* sourceWrapper)
{
    // The source is tested before the receiver: a null source is only reported.
    Material* source = ScriptingObjectToObject<Material>(sourceWrapper);
    if (source == nullptr)
    {
        ErrorString("Trying to copy properties from null material.");
        return;
    }
    if (Material* material = SelfMaterial(self, raise))
        material->CopyPropertiesFromMaterial(*source);
}

// Acts on this material's keywords alone; the global ones are switched by Shader.EnableKeyword.
void Material_EnableKeyword(ScriptingRaise& raise, MonoObject* self, MonoString* keyword)
{
    if (Material* material = SelfMaterial(self, raise))
        material->EnableKeyword(ScriptingStringArgToStdString(keyword));
}

void Material_DisableKeyword(ScriptingRaise& raise, MonoObject* self, MonoString* keyword)
{
    if (Material* material = SelfMaterial(self, raise))
        material->DisableKeyword(ScriptingStringArgToStdString(keyword));
}

// Builds a fresh managed array per call, so a script that changes an element does not change the
// material. It has to hand the array to set_shaderKeywords for that.
MonoArray* Material_get_shaderKeywords(ScriptingRaise& raise, MonoObject* self)
{
    const Material* material = SelfMaterial(self, raise);
    const CommonScriptingClasses* common = GetCommonScriptingClassesOrNull();
    // The string class is needed to create the array, so null is returned while the common classes
    // are not available, in that case without an exception.
    if (material == nullptr || common == nullptr)
        return nullptr;
    const std::vector<std::string>& keywords = material->GetShaderKeywords();
    // Sized from the list up front: no keywords give an empty array, not null, and the loop fills
    // each slot once.
    MonoArray* array = CreateScriptingArray(common->string, keywords.size());
    for (size_t i = 0; i < keywords.size(); ++i)
        SetScriptingArrayElementObject(array, i, reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(keywords[i])));
    return array;
}

// Replaces the whole list in one step instead of adding to it, so an empty array leaves an empty
// list.
void Material_set_shaderKeywords(ScriptingRaise& raise, MonoObject* self, MonoArray* names)
{
    Material* material = SelfMaterial(self, raise);
    if (material == nullptr)
        return;
    // Gathered in full before the material is touched. Order and duplicates are passed on as the
    // script gave them.
    std::vector<std::string> keywords;
    for (uintptr_t i = 0; i < GetScriptingArraySize(names); ++i)
        keywords.push_back(ScriptingStringArgToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(names, i))));
    material->SetShaderKeywords(keywords);
}
} // namespace

void RegisterMaterialInternalCalls(InternalCallRegistrar registrar)
{
// Adjacent string literals are joined by the compiler, so member must be a literal: "SetPass"
// becomes "VeltoEngine.Material::SetPass". The result has to match the managed declaration letter
// for letter, or the runtime cannot link the call.
#define VELTO_MATERIAL_ICALL(member, ...) registrar("VeltoEngine.Material::" member, __VA_ARGS__)
    VELTO_MATERIAL_ICALL("get_shader", InternalCall<&Material_get_shader>());
    VELTO_MATERIAL_ICALL("set_shader", InternalCall<&Material_set_shader>());
    // The INTERNAL_CALL_ names belong to the setters that receive a struct by pointer; the prefix
    // is part of the name that is looked up.
    VELTO_MATERIAL_ICALL("INTERNAL_CALL_SetColor", InternalCall<&Material_INTERNAL_CALL_SetColor>());
    VELTO_MATERIAL_ICALL("GetColor", InternalCall<&Material_GetColor>());
    VELTO_MATERIAL_ICALL("SetTexture", InternalCall<&Material_SetTexture>());
    VELTO_MATERIAL_ICALL("GetTexture", InternalCall<&Material_GetTexture>());
    VELTO_MATERIAL_ICALL("Internal_GetTextureOffset", InternalCall<&Material_Internal_GetTextureOffset>());
    VELTO_MATERIAL_ICALL("Internal_GetTextureScale", InternalCall<&Material_Internal_GetTextureScale>());
    VELTO_MATERIAL_ICALL("INTERNAL_CALL_SetTextureOffset", InternalCall<&Material_INTERNAL_CALL_SetTextureOffset>());
    VELTO_MATERIAL_ICALL("INTERNAL_CALL_SetTextureScale", InternalCall<&Material_INTERNAL_CALL_SetTextureScale>());
    VELTO_MATERIAL_ICALL("INTERNAL_CALL_SetMatrix", InternalCall<&Material_INTERNAL_CALL_SetMatrix>());
    VELTO_MATERIAL_ICALL("GetMatrix", InternalCall<&Material_GetMatrix>());
    VELTO_MATERIAL_ICALL("SetFloat", InternalCall<&Material_SetFloat>());
    VELTO_MATERIAL_ICALL("GetFloat", InternalCall<&Material_GetFloat>());
    VELTO_MATERIAL_ICALL("SetBuffer", InternalCall<&Material_SetBuffer>());
    VELTO_MATERIAL_ICALL("HasProperty", InternalCall<&Material_HasProperty>());
    VELTO_MATERIAL_ICALL("GetTag", InternalCall<&Material_GetTag>());
    VELTO_MATERIAL_ICALL("Lerp", InternalCall<&Material_Lerp>());
    VELTO_MATERIAL_ICALL("get_passCount", InternalCall<&Material_get_passCount>());
    VELTO_MATERIAL_ICALL("SetPass", InternalCall<&Material_SetPass>());
    VELTO_MATERIAL_ICALL("get_renderQueue", InternalCall<&Material_get_renderQueue>());
    VELTO_MATERIAL_ICALL("set_renderQueue", InternalCall<&Material_set_renderQueue>());
    VELTO_MATERIAL_ICALL("Internal_CreateWithString", InternalCall<&Material_Internal_CreateWithString>());
    VELTO_MATERIAL_ICALL("Internal_CreateWithShader", InternalCall<&Material_Internal_CreateWithShader>());
    VELTO_MATERIAL_ICALL("Internal_CreateWithMaterial", InternalCall<&Material_Internal_CreateWithMaterial>());
    VELTO_MATERIAL_ICALL("CopyPropertiesFromMaterial", InternalCall<&Material_CopyPropertiesFromMaterial>());
    VELTO_MATERIAL_ICALL("EnableKeyword", InternalCall<&Material_EnableKeyword>());
    VELTO_MATERIAL_ICALL("DisableKeyword", InternalCall<&Material_DisableKeyword>());
    VELTO_MATERIAL_ICALL("get_shaderKeywords", InternalCall<&Material_get_shaderKeywords>());
    VELTO_MATERIAL_ICALL("set_shaderKeywords", InternalCall<&Material_set_shaderKeywords>());
#undef VELTO_MATERIAL_ICALL
}
