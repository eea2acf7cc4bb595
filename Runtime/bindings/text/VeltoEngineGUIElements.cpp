// The internal calls of VeltoEngine.GUIElement, GUILayer, GUITexture and
// GUIText: hit tests and screen rects against a camera's pixel viewport (the
// window without a camera), and the elements' fields. Alignment and anchor
// keep 16 bits; a text's colour is four bytes.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/Mono/serialization/RectOffset.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/text/TextBindings.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/gui/elements/GUILayer.h"
#include "Runtime/gui/elements/GUIText.h"
#include "Runtime/gui/elements/GUITexture.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/textures/base/Texture.h"

namespace
{
// Picks the viewport that hit tests and screen rects are measured against. The lookup does not
// raise, so a null camera is a normal argument that selects the window.
Rectf CameraRect(MonoObject* cameraWrapper)
{
    if (Camera* camera = ScriptingObjectToObject<Camera>(cameraWrapper))
        return GUILayer::GetCameraPixelRect(*camera);
    const Rectf& window = GetRenderManager().GetWindowRect();
    // The window's own position is dropped: a window rect at (100, 50) of 800 by 600 becomes (0,
    // 0, 800, 600), since element coordinates start at the window's corner.
    return Rectf(0, 0, window.width, window.height);
}

MonoBoolean GUIElement_INTERNAL_CALL_HitTest(ScriptingRaise& raise, MonoObject* self, const Vector3f* position,
                                             MonoObject* camera)
{
    GUIElement* element = ScriptingObjectToObjectOrThrow<GUIElement>(self, raise);
    // Just x and y of the position count; z is ignored. The null test comes first, so the camera
    // is not looked up for a missing element.
    return element != nullptr && element->HitTest(Vector2f(position->x, position->y), CameraRect(camera));
}

void GUIElement_INTERNAL_CALL_GetScreenRect(ScriptingRaise& raise, MonoObject* self, MonoObject* camera, Rectf* result)
{
    // The result is written just when the element exists. Otherwise the caller's rect keeps its
    // value and the raised error tells script why.
    if (GUIElement* element = ScriptingObjectToObjectOrThrow<GUIElement>(self, raise))
        *result = element->GetScreenRect(CameraRect(camera));
}

MonoObject* GUILayer_INTERNAL_CALL_HitTest(ScriptingRaise& raise, MonoObject* self, const Vector3f* position)
{
    GUILayer* layer = ScriptingObjectToObjectOrThrow<GUILayer>(self, raise);
    // Unlike the element's test, this one takes no camera. It hands back the element that was hit,
    // as a managed object.
    return layer != nullptr ? ObjectToScriptingObject(layer->HitTest(Vector2f(position->x, position->y))) : nullptr;
}

// GUITexture.

GUITexture* TextureSelf(MonoObject* self, ScriptingRaise& raise)
{
    // Shared entry of the GUITexture calls: a missing element is reported through raise and
    // returned as null, upon which the caller does nothing more.
    return ScriptingObjectToObjectOrThrow<GUITexture>(self, raise);
}

void GUITexture_INTERNAL_get_color(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    // Colours and rects cross the boundary by pointer, so on failure the getter leaves the managed
    // caller's variable untouched.
    if (GUITexture* element = TextureSelf(self, raise))
        *value = element->GetColor();
}

void GUITexture_INTERNAL_set_color(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (GUITexture* element = TextureSelf(self, raise))
        element->SetColor(*value);
}

MonoObject* GUITexture_get_texture(ScriptingRaise& raise, MonoObject* self)
{
    GUITexture* element = TextureSelf(self, raise);
    return element != nullptr ? ObjectToScriptingObject(element->GetTexture()) : nullptr;
}

void GUITexture_set_texture(ScriptingRaise& raise, MonoObject* self, MonoObject* texture)
{
    // Self is looked up with the raising conversion, the argument with the plain one, so script
    // can pass null to take the texture away.
    if (GUITexture* element = TextureSelf(self, raise))
        element->SetTexture(ScriptingObjectToObject<Texture>(texture));
}

void GUITexture_INTERNAL_get_pixelInset(ScriptingRaise& raise, MonoObject* self, Rectf* value)
{
    if (GUITexture* element = TextureSelf(self, raise))
        *value = element->GetPixelInset();
}

void GUITexture_INTERNAL_set_pixelInset(ScriptingRaise& raise, MonoObject* self, const Rectf* value)
{
    if (GUITexture* element = TextureSelf(self, raise))
        element->SetPixelInset(*value);
}

/// Fills a new managed offset (made by the managed getter) with the borders.
void GUITexture_Internal_GetBorder(ScriptingRaise& raise, MonoObject* self, MonoObject* offset)
{
    GUITexture* element = TextureSelf(self, raise);
    RectOffset* native = GetWrappedNative<RectOffset>(offset);
    // The element is tested before the offset. If both are missing, script gets the error about
    // the element and not a second one on top.
    if (element == nullptr)
        return;
    if (native == nullptr)
    {
        // The offset is a managed object around a native RectOffset; one without its native part
        // is an error here and not an empty border.
        RaiseNullException(raise, "GetRef");
        return;
    }
    // Filled in place: the managed getter holds on to the offset it made and reads the four values
    // after the call.
    native->left = element->GetLeftBorder();
    native->right = element->GetRightBorder();
    native->top = element->GetTopBorder();
    native->bottom = element->GetBottomBorder();
}

void GUITexture_set_border(ScriptingRaise& raise, MonoObject* self, MonoObject* offset)
{
    GUITexture* element = TextureSelf(self, raise);
    if (element == nullptr)
        return;
    RectOffset* native = GetWrappedNative<RectOffset>(offset);
    if (native == nullptr)
    {
        RaiseNullException(raise, "GetRef");
        return;
    }
    // The order is left, right, top, bottom, not clockwise. All four have the same type, so the
    // compiler would not catch a mix-up.
    element->SetBorders(native->left, native->right, native->top, native->bottom);
}

// GUIText.

GUIText* TextSelf(MonoObject* self, ScriptingRaise& raise)
{
    // The counterpart of TextureSelf for GUIText, with the same contract: null means the error is
    // already in raise.
    return ScriptingObjectToObjectOrThrow<GUIText>(self, raise);
}

MonoString* GUIText_get_text(ScriptingRaise& raise, MonoObject* self)
{
    GUIText* text = TextSelf(self, raise);
    // A new managed string is made on each read, so script never holds a view into the element's
    // own text.
    return text != nullptr ? CreateScriptingStringFromStdString(text->GetText()) : nullptr;
}

void GUIText_set_text(ScriptingRaise& raise, MonoObject* self, MonoString* value)
{
    if (GUIText* text = TextSelf(self, raise))
        text->SetText(ScriptingStringArgToStdString(value));
}

// Reading the material has a side effect: the text can end up with an instance of its own, so that
// changes made by script do not show on others sharing the material.
MonoObject* GUIText_get_material(ScriptingRaise& raise, MonoObject* self)
{
    GUIText* text = TextSelf(self, raise);
    if (text == nullptr)
        return nullptr;
    Material* material = text->GetMaterial();
    // A text without a material falls back to the built-in font material, and the instance is then
    // made from that. If the resource is missing too, script gets null without an exception.
    if (material == nullptr)
        material = GetBuiltinResourceManager().GetResource<Material>("Font.mat");
    if (material == nullptr)
        return nullptr;
    // The text's instance ID names the owner of the instance, which lets the call tell a material
    // that already belongs to this text from a shared one.
    Material* instance = Material::GetInstantiatedMaterial(material, text->GetInstanceID(), true);
    // Stored back just when a different material came out. If the text already had its own, the
    // same one is returned and the setter is not called.
    if (instance != nullptr && instance != material)
        text->SetMaterial(instance);
    return ObjectToScriptingObject(instance);
}

void GUIText_set_material(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    // Assigns the given material as it is; an instance is made at the first read through the
    // getter, not here.
    if (GUIText* text = TextSelf(self, raise))
        text->SetMaterial(ScriptingObjectToObject<Material>(material));
}

void GUIText_Internal_GetPixelOffset(ScriptingRaise& raise, MonoObject* self, Vector2f* value)
{
    if (GUIText* text = TextSelf(self, raise))
        *value = text->GetPixelOffset();
}

void GUIText_INTERNAL_CALL_Internal_SetPixelOffset(ScriptingRaise& raise, MonoObject* self, const Vector2f* value)
{
    // The offset comes in by pointer, like the other struct arguments, and is copied out before
    // the call returns to script.
    if (GUIText* text = TextSelf(self, raise))
        text->SetPixelOffset(*value);
}

MonoObject* GUIText_get_font(ScriptingRaise& raise, MonoObject* self)
{
    GUIText* text = TextSelf(self, raise);
    return text != nullptr ? ObjectToScriptingObject(text->GetFont()) : nullptr;
}

void GUIText_set_font(ScriptingRaise& raise, MonoObject* self, MonoObject* font)
{
    // Any instance ID is stored; one of another class reads as no font.
    if (GUIText* text = TextSelf(self, raise))
        text->SetFont(PPtr<Font>::FromInstanceID(GetInstanceIDFromScriptingWrapper(font)));
}

// The accessor is a template argument and not a runtime value, so each property becomes a plain
// function of its own that InternalCall can wrap. GetInt with GUIText::GetFontSize, for instance,
// is the whole body of get_fontSize.
template <int (GUIText::*Getter)() const>
int GetInt(ScriptingRaise& raise, MonoObject* self)
{
    GUIText* text = TextSelf(self, raise);
    // The 0 is a filler for the failed case; the error itself is in raise, so script does not
    // mistake it for a real value.
    return text != nullptr ? (text->*Getter)() : 0;
}

// Passes the integer on unchecked; any limit on the range is up to the setter it is instantiated
// with.
template <void (GUIText::*Setter)(int)>
void SetInt(ScriptingRaise& raise, MonoObject* self, int value)
{
    if (GUIText* text = TextSelf(self, raise))
        (text->*Setter)(value);
}

// Same scheme as GetInt. The return type is part of the signature script calls, so floats need a
// template of their own.
template <float (GUIText::*Getter)() const>
float GetFloat(ScriptingRaise& raise, MonoObject* self)
{
    GUIText* text = TextSelf(self, raise);
    return text != nullptr ? (text->*Getter)() : 0.0f;
}

// Float counterpart of SetInt; a missing element is reported by TextSelf and the value is dropped.
template <void (GUIText::*Setter)(float)>
void SetFloat(ScriptingRaise& raise, MonoObject* self, float value)
{
    if (GUIText* text = TextSelf(self, raise))
        (text->*Setter)(value);
}

MonoBoolean GUIText_get_richText(ScriptingRaise& raise, MonoObject* self)
{
    GUIText* text = TextSelf(self, raise);
    return text != nullptr && text->GetRichText();
}

void GUIText_set_richText(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    // The managed flag is a byte, so it is turned into a real bool before it reaches the element.
    if (GUIText* text = TextSelf(self, raise))
        text->SetRichText(ScriptingBoolToBool(value));
}

void GUIText_INTERNAL_get_color(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    // The text stores four bytes and script expects floats, so the colour is widened on the way
    // out.
    if (GUIText* text = TextSelf(self, raise))
        *value = ColorRGBAf(text->GetColor());
}

void GUIText_INTERNAL_set_color(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    // Narrowing to bytes loses precision: 0.5 falls between 127/255 and 128/255, so script reads
    // back a value near 0.5 and not exactly that. GUITexture has no such step and passes its float
    // colour straight through.
    if (GUIText* text = TextSelf(self, raise))
        text->SetColor(value->ToColorRGBA32());
}
} // namespace

// Registers the calls of four managed classes. Each name must match the managed declaration letter
// for letter, as the string is what ties the two sides together.
void RegisterGUIElementInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.GUIElement::INTERNAL_CALL_HitTest", InternalCall<&GUIElement_INTERNAL_CALL_HitTest>());
    registrar("VeltoEngine.GUIElement::INTERNAL_CALL_GetScreenRect",
              InternalCall<&GUIElement_INTERNAL_CALL_GetScreenRect>());
    registrar("VeltoEngine.GUILayer::INTERNAL_CALL_HitTest", InternalCall<&GUILayer_INTERNAL_CALL_HitTest>());

// Prefixes the class name by joining literals, and is undefined again after the block so that it
// cannot be used for the next class by mistake.
#define VELTO_TEXTURE_ICALL(member, ...) registrar("VeltoEngine.GUITexture::" member, __VA_ARGS__)
    VELTO_TEXTURE_ICALL("INTERNAL_get_color", InternalCall<&GUITexture_INTERNAL_get_color>());
    VELTO_TEXTURE_ICALL("INTERNAL_set_color", InternalCall<&GUITexture_INTERNAL_set_color>());
    VELTO_TEXTURE_ICALL("get_texture", InternalCall<&GUITexture_get_texture>());
    VELTO_TEXTURE_ICALL("set_texture", InternalCall<&GUITexture_set_texture>());
    VELTO_TEXTURE_ICALL("INTERNAL_get_pixelInset", InternalCall<&GUITexture_INTERNAL_get_pixelInset>());
    VELTO_TEXTURE_ICALL("INTERNAL_set_pixelInset", InternalCall<&GUITexture_INTERNAL_set_pixelInset>());
    VELTO_TEXTURE_ICALL("Internal_GetBorder", InternalCall<&GUITexture_Internal_GetBorder>());
    // The managed name differs from that of the native function; the string is the one that
    // counts.
    VELTO_TEXTURE_ICALL("Internal_SetBorder", InternalCall<&GUITexture_set_border>());
#undef VELTO_TEXTURE_ICALL

    using T = GUIText;
#define VELTO_TEXT_ICALL(member, ...) registrar("VeltoEngine.GUIText::" member, __VA_ARGS__)
    VELTO_TEXT_ICALL("get_text", InternalCall<&GUIText_get_text>());
    VELTO_TEXT_ICALL("set_text", InternalCall<&GUIText_set_text>());
    VELTO_TEXT_ICALL("get_material", InternalCall<&GUIText_get_material>());
    VELTO_TEXT_ICALL("set_material", InternalCall<&GUIText_set_material>());
    VELTO_TEXT_ICALL("Internal_GetPixelOffset", InternalCall<&GUIText_Internal_GetPixelOffset>());
    VELTO_TEXT_ICALL("INTERNAL_CALL_Internal_SetPixelOffset", InternalCall<&GUIText_INTERNAL_CALL_Internal_SetPixelOffset>());
    VELTO_TEXT_ICALL("get_font", InternalCall<&GUIText_get_font>());
    VELTO_TEXT_ICALL("set_font", InternalCall<&GUIText_set_font>());
    // Alignment, anchor, font size and font style all travel as int through the shared templates.
    // A getter and its setter must name the same property, which the compiler does not check.
    VELTO_TEXT_ICALL("get_alignment", InternalCall<&GetInt<&T::GetAlignment>>());
    VELTO_TEXT_ICALL("set_alignment", InternalCall<&SetInt<&T::SetAlignment>>());
    VELTO_TEXT_ICALL("get_anchor", InternalCall<&GetInt<&T::GetAnchor>>());
    VELTO_TEXT_ICALL("set_anchor", InternalCall<&SetInt<&T::SetAnchor>>());
    VELTO_TEXT_ICALL("get_lineSpacing", InternalCall<&GetFloat<&T::GetLineSpacing>>());
    VELTO_TEXT_ICALL("set_lineSpacing", InternalCall<&SetFloat<&T::SetLineSpacing>>());
    // Tab size is a float like the line spacing, so it goes through the float templates; the
    // integer ones would not accept its accessors.
    VELTO_TEXT_ICALL("get_tabSize", InternalCall<&GetFloat<&T::GetTabSize>>());
    VELTO_TEXT_ICALL("set_tabSize", InternalCall<&SetFloat<&T::SetTabSize>>());
    VELTO_TEXT_ICALL("get_fontSize", InternalCall<&GetInt<&T::GetFontSize>>());
    VELTO_TEXT_ICALL("set_fontSize", InternalCall<&SetInt<&T::SetFontSize>>());
    VELTO_TEXT_ICALL("get_fontStyle", InternalCall<&GetInt<&T::GetFontStyle>>());
    VELTO_TEXT_ICALL("set_fontStyle", InternalCall<&SetInt<&T::SetFontStyle>>());
    // The flag and the colour need a conversion on the way, so they have functions of their own
    // instead of a template.
    VELTO_TEXT_ICALL("get_richText", InternalCall<&GUIText_get_richText>());
    VELTO_TEXT_ICALL("set_richText", InternalCall<&GUIText_set_richText>());
    VELTO_TEXT_ICALL("INTERNAL_get_color", InternalCall<&GUIText_INTERNAL_get_color>());
    VELTO_TEXT_ICALL("INTERNAL_set_color", InternalCall<&GUIText_INTERNAL_set_color>());
#undef VELTO_TEXT_ICALL
}
