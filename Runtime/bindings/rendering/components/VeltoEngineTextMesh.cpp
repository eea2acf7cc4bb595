// The internal calls of VeltoEngine.TextMesh. Every setter goes through the
// text mesh, which rebuilds only on a changed value; alignment and anchor
// are kept in 16 bits and the colour in four bytes. A text mesh without a
// font of its own answers the built-in font.

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/components/ScriptComponentFields.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/renderers/textmesh/TextMesh.h"

namespace
{
TextMesh* SelfTextMesh(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<TextMesh>(self, raise);
}

Object* LiveFont(int instanceID)
{
    Object* object = instanceID != 0 ? ResolveObjectInstanceID(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFromClassID(ClassID(Font)) ? object : nullptr;
}

/// The built-in font, looked up once it exists and then kept by instance ID,
/// so a font unloaded later is never reached through a stale pointer.
Object* BuiltinFont()
{
    static int s_InstanceID = 0;
    if (Object* font = LiveFont(s_InstanceID))
        return font;
    Object* font = GetBuiltinResourceManager().FindResource(ClassID(Font), "Arial.ttf");
    s_InstanceID = font != nullptr ? font->GetInstanceID() : 0;
    return font;
}

MonoString* TextMesh_get_text(ScriptingRaise& raise, MonoObject* self)
{
    const TextMesh* text = SelfTextMesh(self, raise);
    return text != nullptr ? CreateScriptingStringFromStdString(text->GetText()) : nullptr;
}

void TextMesh_set_text(ScriptingRaise& raise, MonoObject* self, MonoString* value)
{
    if (TextMesh* text = SelfTextMesh(self, raise))
        text->SetText(ScriptingStringArgToStdString(value));
}

MonoObject* TextMesh_get_font(ScriptingRaise& raise, MonoObject* self)
{
    const TextMesh* text = SelfTextMesh(self, raise);
    if (text == nullptr)
        return nullptr;
    Object* font = LiveFont(text->GetFontPPtr().GetInstanceID());
    return ObjectToScriptingObject(font != nullptr ? font : BuiltinFont());
}

void TextMesh_set_font(ScriptingRaise& raise, MonoObject* self, MonoObject* font)
{
    // Stored unresolved; a font that is gone reads back as the built-in one.
    if (TextMesh* text = SelfTextMesh(self, raise))
        text->SetFont(PPtr<Object>::FromInstanceID(GetInstanceIDFromScriptingWrapper(font)));
}

template <class Value, Value (TextMesh::*Getter)() const>
int GetInt(ScriptingRaise& raise, MonoObject* self)
{
    const TextMesh* text = SelfTextMesh(self, raise);
    return text != nullptr ? static_cast<int>((text->*Getter)()) : 0;
}

template <class Value, void (TextMesh::*Setter)(Value)>
void SetInt(ScriptingRaise& raise, MonoObject* self, int value)
{
    // Alignment and anchor keep the low 16 bits: 65537 stores 1.
    if (TextMesh* text = SelfTextMesh(self, raise))
        (text->*Setter)(static_cast<Value>(value));
}

template <float (TextMesh::*Getter)() const>
float GetFloat(ScriptingRaise& raise, MonoObject* self)
{
    const TextMesh* text = SelfTextMesh(self, raise);
    return text != nullptr ? (text->*Getter)() : 0.0f;
}

template <void (TextMesh::*Setter)(float)>
void SetFloat(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (TextMesh* text = SelfTextMesh(self, raise))
        (text->*Setter)(value);
}

MonoBoolean TextMesh_get_richText(ScriptingRaise& raise, MonoObject* self)
{
    const TextMesh* text = SelfTextMesh(self, raise);
    return text != nullptr && text->GetRichText();
}

void TextMesh_set_richText(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    if (TextMesh* text = SelfTextMesh(self, raise))
        text->SetRichText(ScriptingBoolToBool(value));
}

void TextMesh_INTERNAL_get_color(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    if (const TextMesh* text = SelfTextMesh(self, raise))
        *value = ColorRGBAf(text->GetColor());
}

void TextMesh_INTERNAL_set_color(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (TextMesh* text = SelfTextMesh(self, raise))
        text->SetColor(value->ToColorRGBA32());
}
} // namespace

void RegisterTextMeshInternalCalls(InternalCallRegistrar registrar)
{
    using T = TextMesh;
#define VELTO_TEXT_ICALL(member, ...) registrar("VeltoEngine.TextMesh::" member, InternalCall<__VA_ARGS__>())
    VELTO_TEXT_ICALL("get_text", &TextMesh_get_text);
    VELTO_TEXT_ICALL("set_text", &TextMesh_set_text);
    VELTO_TEXT_ICALL("get_font", &TextMesh_get_font);
    VELTO_TEXT_ICALL("set_font", &TextMesh_set_font);
    VELTO_TEXT_ICALL("get_fontSize", &GetInt<int, &T::GetFontSize>);
    VELTO_TEXT_ICALL("set_fontSize", &SetInt<int, &T::SetFontSize>);
    VELTO_TEXT_ICALL("get_fontStyle", &GetInt<int, &T::GetFontStyle>);
    VELTO_TEXT_ICALL("set_fontStyle", &SetInt<int, &T::SetFontStyle>);
    VELTO_TEXT_ICALL("get_offsetZ", &GetFloat<&T::GetOffsetZ>);
    VELTO_TEXT_ICALL("set_offsetZ", &SetFloat<&T::SetOffsetZ>);
    VELTO_TEXT_ICALL("get_alignment", &GetInt<SInt16, &T::GetAlignment>);
    VELTO_TEXT_ICALL("set_alignment", &SetInt<SInt16, &T::SetAlignment>);
    VELTO_TEXT_ICALL("get_anchor", &GetInt<SInt16, &T::GetAnchor>);
    VELTO_TEXT_ICALL("set_anchor", &SetInt<SInt16, &T::SetAnchor>);
    VELTO_TEXT_ICALL("get_characterSize", &GetFloat<&T::GetCharacterSize>);
    VELTO_TEXT_ICALL("set_characterSize", &SetFloat<&T::SetCharacterSize>);
    VELTO_TEXT_ICALL("get_lineSpacing", &GetFloat<&T::GetLineSpacing>);
    VELTO_TEXT_ICALL("set_lineSpacing", &SetFloat<&T::SetLineSpacing>);
    VELTO_TEXT_ICALL("get_tabSize", &GetFloat<&T::GetTabSize>);
    VELTO_TEXT_ICALL("set_tabSize", &SetFloat<&T::SetTabSize>);
    VELTO_TEXT_ICALL("get_richText", &TextMesh_get_richText);
    VELTO_TEXT_ICALL("set_richText", &TextMesh_set_richText);
    VELTO_TEXT_ICALL("INTERNAL_get_color", &TextMesh_INTERNAL_get_color);
    VELTO_TEXT_ICALL("INTERNAL_set_color", &TextMesh_INTERNAL_set_color);
#undef VELTO_TEXT_ICALL
}
