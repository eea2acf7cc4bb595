// The internal calls of VeltoEngine.ProceduralMaterial. Input names cross as
// UTF-8 engine strings; the single-input calls take the inputs lock inside
// the material, because the procedural worker reads the inputs while it
// computes.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/procedural/material/ProceduralMaterial.h"
#include "Runtime/procedural/system/SubstanceSystem.h"
#include "Runtime/procedural/texture/ProceduralTexture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Every per-material call below goes through this lookup. It takes the raise object to report a
// bad wrapper, yet control still comes back here with null, so each caller must test the pointer
// before using it and return a neutral value of its own.
ProceduralMaterial* SelfProceduralMaterial(MonoObject* self, ScriptingRaise& raise)
{
    // The class check is part of the lookup: a wrapper for some other kind of object does not come
    // back as a ProceduralMaterial.
    return ScriptingObjectToObjectOrThrow<ProceduralMaterial>(self, raise);
}

/// Sets the named reference field of the object; the runtime's store keeps the write barrier.
void SetObjectField(MonoObject* object, MonoClass* klass, const char* name, MonoObject* value)
{
    // Mono returns null for a name the class lacks, and the write is then skipped without an
    // error. The names passed in must therefore match the managed fields letter for letter, or the
    // script sees the field's default. For a reference field, mono_field_set_value takes the
    // object pointer itself, not the address of a variable that holds it.
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, value);
}

// Counterpart of SetObjectField for plain values. T has to be as wide as the managed field,
// because Mono copies the field's own size from the address it is given. The callers spell T out
// for that reason, so the argument is converted first: the flag test, a C++ bool, becomes a
// MonoBoolean before its address is taken.
template <class T>
void SetValueField(MonoObject* object, MonoClass* klass, const char* name, T value)
{
    // Value fields are passed by address, unlike reference fields. The parameter is a local copy,
    // which lives long enough because Mono copies the bytes during the call.
    if (MonoClassField* field = mono_class_get_field_from_name(klass, name))
        mono_field_set_value(object, field, &value);
}

// Builds one managed description for each input, in the order of the material's list, so element i
// describes input i. The result is null when the material cannot be found or the description class
// is not available; a material without inputs asks for an array of length 0 instead.
MonoArray* ProceduralMaterial_GetProceduralPropertyDescriptions(ScriptingRaise& raise, MonoObject* self)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    // The class table may be absent and the description class in it may be null. Both are tested
    // before anything is allocated, and neither case is raised to the script here.
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (material == nullptr || classes == nullptr || classes->proceduralPropertyDescription == nullptr)
        return nullptr;
    MonoClass* klass = classes->proceduralPropertyDescription;
    // A copy: what follows allocates, and the list is read without the inputs lock.
    const std::vector<SubstanceInput> inputs = material->GetInputs();
    // Sized from the copied list, which the loop also walks, so the length and the indexes agree
    // even if the material's own inputs change meanwhile.
    MonoArray* array = CreateScriptingArray(klass, inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const SubstanceInput& input = inputs[i];
        // The new object goes into the array before its fields are filled, so the array keeps it
        // reachable while the strings below are allocated. mono_object_new runs no constructor: a
        // field that is not set below stays zero or null.
        SetScriptingArrayElementObject(array, i, mono_object_new(mono_domain_get(), klass));
        // The element is read again after every allocation: the collector may have moved it.
        auto element = [&] { return GetScriptingArrayObjectElement(array, i); };
        // A managed string begins with the same header as any managed object, which is what makes
        // these casts to MonoObject valid.
        SetObjectField(element(), klass, "name", reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(input.name)));
        SetObjectField(element(), klass, "label", reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(input.label)));
        SetObjectField(element(), klass, "group", reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(input.group)));
        SetValueField<int>(element(), klass, "type", input.type);
        // The comparison with 0 matters because MonoBoolean is one byte wide. A raw mask result
        // such as 256 would be cut to 0 and read as false; compared first, it becomes 1. Other
        // flag bits have no influence.
        SetValueField<MonoBoolean>(element(), klass, "hasRange", (input.flags & kSubstanceInputClamp) != 0);
        // The limits and the step are copied whether or not hasRange was set, so a script has to
        // look at hasRange before it relies on them.
        SetValueField<float>(element(), klass, "minimum", input.minimum);
        SetValueField<float>(element(), klass, "maximum", input.maximum);
        SetValueField<float>(element(), klass, "step", input.step);
        // Declared inside the loop so that each input starts with an empty list; otherwise the
        // options of one input would run on into the next.
        std::vector<std::string> options;
        // Only the text of an item crosses to the script, in list order. An input with no enum
        // values passes an empty list on.
        for (const SubstanceEnumItem& item : input.enumValues)
            options.push_back(item.text);
        SetObjectField(element(), klass, "enumOptions", reinterpret_cast<MonoObject*>(CreateScriptingStringArray(options)));
        SetObjectField(element(), klass, "componentLabels", reinterpret_cast<MonoObject*>(CreateScriptingStringArray(input.componentLabels)));
    }
    return array;
}

// False has two sources: the material has no such input, or the wrapper led to no material. In the
// second case the && stops early and the name is never converted.
MonoBoolean ProceduralMaterial_HasProceduralProperty(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr && material->HasProceduralProperty(ScriptingStringArgToStdString(name));
}

// The false returned for a missing material looks the same as a stored false.
// HasProceduralProperty is the call that tells whether the name exists.
MonoBoolean ProceduralMaterial_GetProceduralBoolean(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr && material->GetProceduralBoolean(ScriptingStringArgToStdString(name));
}

// The managed flag arrives as a byte and is turned into a C++ bool before the material sees it.
// With no material the call does nothing.
void ProceduralMaterial_SetProceduralBoolean(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoBoolean value)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetProceduralBoolean(ScriptingStringArgToStdString(name), ScriptingBoolToBool(value));
}

// Falls back to 0 when there is no material, a value that an input can also hold.
float ProceduralMaterial_GetProceduralFloat(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr ? material->GetProceduralFloat(ScriptingStringArgToStdString(name)) : 0.0f;
}

void ProceduralMaterial_SetProceduralFloat(ScriptingRaise& raise, MonoObject* self, MonoString* name, float value)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetProceduralFloat(ScriptingStringArgToStdString(name), value);
}

// Reads through a local buffer of four floats.
Vector4f ProceduralMaterial_GetProceduralVector(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    // Zeroed first because the buffer is returned on every path. Without a material the result is
    // (0, 0, 0, 0), and a component the material does not write also reads as 0.
    float value[4] = {0, 0, 0, 0};
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->GetProceduralVector(ScriptingStringArgToStdString(name), value);
    return Vector4f(value[0], value[1], value[2], value[3]);
}

// The vector arrives by pointer rather than by value, unlike the result of the matching getter. It
// is read only after the material has been found.
void ProceduralMaterial_INTERNAL_CALL_SetProceduralVector(ScriptingRaise& raise, MonoObject* self, MonoString* name,
                                                          const Vector4f* value)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetProceduralVector(ScriptingStringArgToStdString(name), value->GetPtr());
}

// Colors have no storage call of their own here: they use the material's vector access, with x, y,
// z, w read as r, g, b, a. A stored (0.2, 0.4, 0.6, 1) comes back as r 0.2, g 0.4, b 0.6 and a 1.
// Without a material the result is transparent black.
ColorRGBAf ProceduralMaterial_GetProceduralColor(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    float value[4] = {0, 0, 0, 0};
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->GetProceduralVector(ScriptingStringArgToStdString(name), value);
    return ColorRGBAf(value[0], value[1], value[2], value[3]);
}

void ProceduralMaterial_INTERNAL_CALL_SetProceduralColor(ScriptingRaise& raise, MonoObject* self, MonoString* name,
                                                         const ColorRGBAf* value)
{
    // Laid out in the order that ProceduralMaterial_GetProceduralColor reads back; changing one
    // side alone would swap channels. The color is read before the material is looked up, so the
    // pointer must be valid even when self is not.
    const float components[4] = {value->r, value->g, value->b, value->a};
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetProceduralVector(ScriptingStringArgToStdString(name), components);
}

// Answers -1 without a material, where the other numeric getters answer 0, so that a failed lookup
// cannot be taken for index 0.
int ProceduralMaterial_GetProceduralEnum(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr ? material->GetProceduralEnum(ScriptingStringArgToStdString(name)) : -1;
}

// The index is handed on exactly as the script gave it; negative or large values are left to the
// material.
void ProceduralMaterial_SetProceduralEnum(ScriptingRaise& raise, MonoObject* self, MonoString* name, int index)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetProceduralEnum(ScriptingStringArgToStdString(name), index);
}

// Returns the texture assigned to the named input as a script object. Textures that the material
// produces are reached through GetGeneratedTexture and GetGeneratedTextures instead.
MonoObject* ProceduralMaterial_GetProceduralTexture(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr ? ObjectToScriptingObject(material->GetProceduralTexture(ScriptingStringArgToStdString(name)))
                               : nullptr;
}

// Only self is looked up with the raise object. The texture uses the quiet conversion, so a
// destroyed texture or an object of another class reaches the material as null and the call still
// goes ahead.
void ProceduralMaterial_SetProceduralTexture(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoObject* texture)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetProceduralTexture(ScriptingStringArgToStdString(name), ScriptingObjectToObject<Texture2D>(texture));
}

MonoBoolean ProceduralMaterial_IsProceduralPropertyCached(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr && material->IsProceduralPropertyCached(ScriptingStringArgToStdString(name));
}

// Sets the per-input mark that IsProceduralPropertyCached reports. It is separate from ClearCache
// and the cache size, which are registered for the material as a whole.
void ProceduralMaterial_CacheProceduralProperty(ScriptingRaise& raise, MonoObject* self, MonoString* name, MonoBoolean value)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->CacheProceduralProperty(ScriptingStringArgToStdString(name), ScriptingBoolToBool(value));
}

// Adapts a member function without arguments or result to the shape of an internal call. The
// member is a template argument, so each use is a separate plain function whose address can be
// given to InternalCall, with no pointer to keep at run time.
template <void (ProceduralMaterial::*Action)()>
void Run(ScriptingRaise& raise, MonoObject* self)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        (material->*Action)();
}

// Adapts a const getter. T comes first because the getter's type depends on it, so registrations
// name both, as in Get<int, &P::GetCacheSize>. Without a material the result is T{}, which is 0
// for int.
template <class T, T (ProceduralMaterial::*Getter)() const>
T Get(ScriptingRaise& raise, MonoObject* self)
{
    const ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr ? (material->*Getter)() : T{};
}

// Adapts a setter that takes exactly T. The value is neither clamped nor checked on the way.
template <class T, void (ProceduralMaterial::*Setter)(T)>
void Set(ScriptingRaise& raise, MonoObject* self, T value)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        (material->*Setter)(value);
}

// Boolean getters have their own adapters so that the result crosses as a MonoBoolean and not as a
// C++ bool. This one takes non-const members; a const member function does not convert to this
// pointer type, which is why GetConstFlag exists beside it.
template <bool (ProceduralMaterial::*Getter)()>
MonoBoolean GetMaterialFlag(ScriptingRaise& raise, MonoObject* self)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr && (material->*Getter)();
}

// Same as GetMaterialFlag but for const members. If a getter gains or loses its const, its
// registration has to move to the other adapter or it will not compile.
template <bool (ProceduralMaterial::*Getter)() const>
MonoBoolean GetConstFlag(ScriptingRaise& raise, MonoObject* self)
{
    const ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr && (material->*Getter)();
}

// Converts the managed byte to bool before the call, which the generic Set would not do.
template <void (ProceduralMaterial::*Setter)(bool)>
void SetMaterialFlag(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        (material->*Setter)(ScriptingBoolToBool(value));
}

// A static call: it takes no material, so it is not tied to the one a script happens to hold.
void ProceduralMaterial_StopRebuilds(ScriptingRaise&)
{
    ProceduralMaterial::StopRebuilds();
}

// A constant answer that does not depend on whether a substance system exists at the moment.
MonoBoolean ProceduralMaterial_get_isSupported(ScriptingRaise&)
{
    return true;
}

// The usage belongs to the one substance system, not to a material. It reads as 0 while there is
// no system.
int ProceduralMaterial_get_substanceProcessorUsage(ScriptingRaise&)
{
    const SubstanceSystem* system = GetSubstanceSystem();
    return system != nullptr ? system->GetProcessorUsage() : 0;
}

// Without a substance system the value is dropped, not remembered for later, so the getter goes on
// returning 0.
void ProceduralMaterial_set_substanceProcessorUsage(ScriptingRaise&, int usage)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetProcessorUsage(usage);
}

// A missing material gives a null string, which a script can tell apart from an empty preset.
MonoString* ProceduralMaterial_get_preset(ScriptingRaise& raise, MonoObject* self)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr ? CreateScriptingStringFromStdString(material->GetPreset()) : nullptr;
}

void ProceduralMaterial_set_preset(ScriptingRaise& raise, MonoObject* self, MonoString* preset)
{
    // A preset applied rebuilds the textures; a text that is no preset changes nothing.
    if (ProceduralMaterial* material = SelfProceduralMaterial(self, raise))
        material->SetPreset(ScriptingStringArgToStdString(preset));
}

// Returns the outputs as an array typed with the base Texture class. The result is null if the
// material, the scripting manager or the managed class is missing.
MonoArray* ProceduralMaterial_GetGeneratedTextures(ScriptingRaise& raise, MonoObject* self)
{
    const ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    const ScriptingManager* manager = GetScriptingManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->ClassIDToScriptingClass(ClassID(Texture)) : nullptr;
    if (material == nullptr || klass == nullptr)
        return nullptr;
    // Resolved before the array exists: each wrapper made after it may collect.
    std::vector<ProceduralTexture*> textures;
    // Every reference takes a slot, including one that resolves to null, so the array has the
    // length and order of the material's list.
    for (const PPtr<ProceduralTexture>& texture : material->GetGeneratedTextures())
        textures.push_back(texture.Resolve());
    MonoArray* array = CreateScriptingArray(klass, textures.size());
    for (size_t i = 0; i < textures.size(); ++i)
        SetScriptingArrayElementObject(array, i, ObjectToScriptingObject(textures[i]));
    return array;
}

// Looks up a single output by name, where GetGeneratedTextures returns them all.
MonoObject* ProceduralMaterial_GetGeneratedTexture(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = SelfProceduralMaterial(self, raise);
    return material != nullptr ? ObjectToScriptingObject(material->GetGeneratedTexture(ScriptingStringArgToStdString(name)))
                               : nullptr;
}

// Procedural textures.

ProceduralTexture* SelfProceduralTexture(MonoObject* self, ScriptingRaise& raise)
{
    // The texture counterpart of SelfProceduralMaterial, with the same duty for callers: test for
    // null before use.
    return ScriptingObjectToObjectOrThrow<ProceduralTexture>(self, raise);
}

int ProceduralTexture_GetProceduralOutputType(ScriptingRaise& raise, MonoObject* self)
{
    const ProceduralTexture* texture = SelfProceduralTexture(self, raise);
    return texture != nullptr ? texture->GetType() : 0;
}

// Leads from a generated texture back to its material, the reverse of GetGeneratedTextures.
MonoObject* ProceduralTexture_GetProceduralMaterial(ScriptingRaise& raise, MonoObject* self)
{
    ProceduralTexture* texture = SelfProceduralTexture(self, raise);
    return texture != nullptr ? ObjectToScriptingObject(texture->GetSubstanceMaterial()) : nullptr;
}

MonoBoolean ProceduralTexture_get_hasAlpha(ScriptingRaise& raise, MonoObject* self)
{
    const ProceduralTexture* texture = SelfProceduralTexture(self, raise);
    return texture != nullptr && texture->HasAlpha();
}

// False also covers a texture that could not be found, not only one still waiting for its pixels.
MonoBoolean ProceduralTexture_HasBeenGenerated(ScriptingRaise& raise, MonoObject* self)
{
    const ProceduralTexture* texture = SelfProceduralTexture(self, raise);
    return texture != nullptr && texture->HasBeenGenerated();
}

int ProceduralTexture_get_format(ScriptingRaise& raise, MonoObject* self)
{
    ProceduralTexture* texture = SelfProceduralTexture(self, raise);
    return texture != nullptr ? texture->GetScriptFormat() : 0;
}

// Copies a block of pixels into a new managed array of exactly width times height elements. A
// request of 0 by 5 is treated as 1 by 5 and returns five pixels.
MonoArray* ProceduralTexture_GetPixels32(ScriptingRaise& raise, MonoObject* self, int x, int y, int blockWidth,
                                         int blockHeight)
{
    ProceduralTexture* texture = SelfProceduralTexture(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (texture == nullptr || classes == nullptr)
        return nullptr;
    // A zero or negative side counts as 1. The image is copied into this
    // block and never past it, however large the generated image is.
    const int width = std::max(blockWidth, 1);
    const int height = std::max(blockHeight, 1);
    // Both sides are widened before they are multiplied. 50000 by 50000 is 2,500,000,000, more
    // than a 32-bit int can hold, and the product would overflow if it were computed as int.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Filled with transparent black first, so pixels of the block that the texture does not write
    // have a defined value.
    std::vector<ColorRGBA32> pixels(count, ColorRGBA32(0, 0, 0, 0));
    // The corner goes through unchanged, while the sides are the clamped ones. They must be the
    // same values that sized the buffer, since the texture writes through a bare pointer.
    texture->GetPixels32(x, y, width, height, pixels.data());
    // The element size has to equal that of the managed color struct, because the pixels are
    // handed over as raw memory.
    return CreateScriptingValueArray(classes->color32, pixels.data(), count, sizeof(ColorRGBA32));
}
} // namespace

// Binds each function to the managed method it implements. The binding is by text, so renaming a
// method on the managed side requires the same change here, and the compiler does not notice a
// mismatch.
void RegisterProceduralMaterialInternalCalls(InternalCallRegistrar registrar)
{
    using P = ProceduralMaterial;
// Variadic because the preprocessor splits arguments at commas that are not inside parentheses:
// Get<int, &P::GetCacheSize> would otherwise count as two. The member must be a string literal,
// since it is joined to the class prefix at compile time.
#define VELTO_PROCEDURAL_ICALL(member, ...) registrar("VeltoEngine.ProceduralMaterial::" member, __VA_ARGS__)
    VELTO_PROCEDURAL_ICALL("GetProceduralPropertyDescriptions", InternalCall<&ProceduralMaterial_GetProceduralPropertyDescriptions>());
    VELTO_PROCEDURAL_ICALL("HasProceduralProperty", InternalCall<&ProceduralMaterial_HasProceduralProperty>());
    VELTO_PROCEDURAL_ICALL("GetProceduralBoolean", InternalCall<&ProceduralMaterial_GetProceduralBoolean>());
    VELTO_PROCEDURAL_ICALL("SetProceduralBoolean", InternalCall<&ProceduralMaterial_SetProceduralBoolean>());
    VELTO_PROCEDURAL_ICALL("GetProceduralFloat", InternalCall<&ProceduralMaterial_GetProceduralFloat>());
    VELTO_PROCEDURAL_ICALL("SetProceduralFloat", InternalCall<&ProceduralMaterial_SetProceduralFloat>());
    VELTO_PROCEDURAL_ICALL("GetProceduralVector", InternalCall<&ProceduralMaterial_GetProceduralVector>());
    // The INTERNAL_CALL_ prefix is part of the registered name. Both setters that take a pointer
    // to a struct carry it.
    VELTO_PROCEDURAL_ICALL("INTERNAL_CALL_SetProceduralVector", InternalCall<&ProceduralMaterial_INTERNAL_CALL_SetProceduralVector>());
    VELTO_PROCEDURAL_ICALL("GetProceduralColor", InternalCall<&ProceduralMaterial_GetProceduralColor>());
    VELTO_PROCEDURAL_ICALL("INTERNAL_CALL_SetProceduralColor", InternalCall<&ProceduralMaterial_INTERNAL_CALL_SetProceduralColor>());
    VELTO_PROCEDURAL_ICALL("GetProceduralEnum", InternalCall<&ProceduralMaterial_GetProceduralEnum>());
    VELTO_PROCEDURAL_ICALL("SetProceduralEnum", InternalCall<&ProceduralMaterial_SetProceduralEnum>());
    VELTO_PROCEDURAL_ICALL("GetProceduralTexture", InternalCall<&ProceduralMaterial_GetProceduralTexture>());
    VELTO_PROCEDURAL_ICALL("SetProceduralTexture", InternalCall<&ProceduralMaterial_SetProceduralTexture>());
    VELTO_PROCEDURAL_ICALL("IsProceduralPropertyCached", InternalCall<&ProceduralMaterial_IsProceduralPropertyCached>());
    VELTO_PROCEDURAL_ICALL("CacheProceduralProperty", InternalCall<&ProceduralMaterial_CacheProceduralProperty>());
    // Members that need no string or object conversion are registered through the adapters, with
    // no function written for each.
    VELTO_PROCEDURAL_ICALL("ClearCache", InternalCall<&Run<&P::ClearCache>>());
    VELTO_PROCEDURAL_ICALL("get_cacheSize", InternalCall<&Get<int, &P::GetCacheSize>>());
    VELTO_PROCEDURAL_ICALL("set_cacheSize", InternalCall<&Set<int, &P::SetCacheSize>>());
    VELTO_PROCEDURAL_ICALL("get_animationUpdateRate", InternalCall<&Get<int, &P::GetAnimationUpdateRate>>());
    VELTO_PROCEDURAL_ICALL("set_animationUpdateRate", InternalCall<&Set<int, &P::SetAnimationUpdateRate>>());
    VELTO_PROCEDURAL_ICALL("RebuildTextures", InternalCall<&Run<&P::RebuildTextures>>());
    VELTO_PROCEDURAL_ICALL("RebuildTexturesImmediately", InternalCall<&Run<&P::RebuildTexturesImmediately>>());
    // IsProcessing and IsCachedDataAvailable are non-const members and so use GetMaterialFlag; the
    // const ones below use GetConstFlag.
    VELTO_PROCEDURAL_ICALL("get_isProcessing", InternalCall<&GetMaterialFlag<&P::IsProcessing>>());
    VELTO_PROCEDURAL_ICALL("StopRebuilds", InternalCall<&ProceduralMaterial_StopRebuilds>());
    VELTO_PROCEDURAL_ICALL("get_isCachedDataAvailable", InternalCall<&GetMaterialFlag<&P::IsCachedDataAvailable>>());
    VELTO_PROCEDURAL_ICALL("get_isLoadTimeGenerated", InternalCall<&GetConstFlag<&P::IsLoadTimeGenerated>>());
    VELTO_PROCEDURAL_ICALL("set_isLoadTimeGenerated", InternalCall<&SetMaterialFlag<&P::SetLoadTimeGenerated>>());
    // Registered for reading only; there is no matching set_loadingBehavior entry in this list.
    VELTO_PROCEDURAL_ICALL("get_loadingBehavior", InternalCall<&Get<int, &P::GetLoadingBehavior>>());
    VELTO_PROCEDURAL_ICALL("get_isSupported", InternalCall<&ProceduralMaterial_get_isSupported>());
    VELTO_PROCEDURAL_ICALL("get_substanceProcessorUsage", InternalCall<&ProceduralMaterial_get_substanceProcessorUsage>());
    VELTO_PROCEDURAL_ICALL("set_substanceProcessorUsage", InternalCall<&ProceduralMaterial_set_substanceProcessorUsage>());
    VELTO_PROCEDURAL_ICALL("get_preset", InternalCall<&ProceduralMaterial_get_preset>());
    VELTO_PROCEDURAL_ICALL("set_preset", InternalCall<&ProceduralMaterial_set_preset>());
    VELTO_PROCEDURAL_ICALL("GetGeneratedTextures", InternalCall<&ProceduralMaterial_GetGeneratedTextures>());
    VELTO_PROCEDURAL_ICALL("GetGeneratedTexture", InternalCall<&ProceduralMaterial_GetGeneratedTexture>());
    VELTO_PROCEDURAL_ICALL("get_isReadable", InternalCall<&GetConstFlag<&P::IsReadable>>());
    VELTO_PROCEDURAL_ICALL("set_isReadable", InternalCall<&SetMaterialFlag<&P::SetReadable>>());
#undef VELTO_PROCEDURAL_ICALL
}

// Registered separately from the material calls, so both functions have to be run for scripts to
// get the whole procedural interface.
void RegisterProceduralTextureInternalCalls(InternalCallRegistrar registrar)
{
// Same form as the material macro, with the texture class as prefix. It is undefined again after
// the list, so it does not leak into later code.
#define VELTO_PROCEDURAL_TEXTURE_ICALL(member, ...) registrar("VeltoEngine.ProceduralTexture::" member, __VA_ARGS__)
    VELTO_PROCEDURAL_TEXTURE_ICALL("GetProceduralOutputType", InternalCall<&ProceduralTexture_GetProceduralOutputType>());
    VELTO_PROCEDURAL_TEXTURE_ICALL("GetProceduralMaterial", InternalCall<&ProceduralTexture_GetProceduralMaterial>());
    VELTO_PROCEDURAL_TEXTURE_ICALL("get_hasAlpha", InternalCall<&ProceduralTexture_get_hasAlpha>());
    VELTO_PROCEDURAL_TEXTURE_ICALL("HasBeenGenerated", InternalCall<&ProceduralTexture_HasBeenGenerated>());
    VELTO_PROCEDURAL_TEXTURE_ICALL("get_format", InternalCall<&ProceduralTexture_get_format>());
    VELTO_PROCEDURAL_TEXTURE_ICALL("GetPixels32", InternalCall<&ProceduralTexture_GetPixels32>());
#undef VELTO_PROCEDURAL_TEXTURE_ICALL
}
