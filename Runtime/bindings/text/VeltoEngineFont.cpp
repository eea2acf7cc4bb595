// The internal calls of VeltoEngine.Font: creation, the default material,
// the names and character records (copied field by field), requests of
// characters into a dynamic font's texture and their records; and the
// engine's notice after a texture rebuild, handed to the font's managed
// callback.

#include "Runtime/Mono/invocation/ScriptingExceptionLog.h"
#include "Runtime/Mono/invocation/ScriptingInvocation.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/text/TextBindings.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/richtext/RichTextParser.h"
#include "Runtime/text/unicode/UTF16String.h"

#include <mono/metadata/object.h>

namespace
{
/// The managed CharacterInfo, field for field.
struct ScriptingCharacterInfo
{
    // The field order and types are the contract with managed code: array elements and the out
    // parameter of GetCharacterInfo are accessed through this struct directly, without
    // marshalling.
    int index;
    Rectf uv;
    Rectf vert;
    float width;
    int size;
    int style;
    MonoBoolean flipped;
};
// 4 bytes of index, two rects of 16, three 4-byte fields and the flag make 49, which alignment to
// 4 pads to 52. A field added on one side alone would shift each later array element.
static_assert(sizeof(ScriptingCharacterInfo) == 52, "the managed CharacterInfo");

Font* SelfFont(MonoObject* self, ScriptingRaise& raise)
{
    // When there is no font behind the wrapper, the error goes into raise and null comes back.
    // Callers therefore test for null and return a neutral value, leaving the exception to the
    // raise object.
    return ScriptingObjectToObjectOrThrow<Font>(self, raise);
}

void Font_Internal_CreateFont(ScriptingRaise&, MonoObject* self, MonoString* name)
{
    Font* font = ProduceObject<Font>();
    if (font == nullptr)
        return;
    // Defaults come first, so that Reset cannot overwrite the name. The wrapper is bound before
    // the awake call, so the font is named and tied to its managed object by the time it awakes.
    font->Reset();
    // A null name becomes an empty one. The temporary string lives until the end of the statement,
    // so its characters stay valid during the call.
    font->SetName(name != nullptr ? ScriptingStringToStdString(name).c_str() : "");
    if (self != nullptr)
        BindScriptingWrapper(self, *font);
    font->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

MonoObject* Font_get_material(ScriptingRaise& raise, MonoObject* self)
{
    Font* font = SelfFont(self, raise);
    return font != nullptr ? ObjectToScriptingObject(font->GetDefaultMaterial()) : nullptr;
}

void Font_set_material(ScriptingRaise& raise, MonoObject* self, MonoObject* material)
{
    // Any instance ID is stored; one of another class reads as no material.
    if (Font* font = SelfFont(self, raise))
        font->SetDefaultMaterialInstanceID(GetInstanceIDFromScriptingWrapper(material));
}

MonoBoolean Font_HasCharacter(ScriptingRaise& raise, MonoObject* self, UInt16 ch)
{
    Font* font = SelfFont(self, raise);
    // Script passes no size or style here, so both go in as 0; GetCharacterInfo below is the call
    // that takes them.
    return font != nullptr && font->HasCharacter(ch, 0, 0);
}

MonoArray* Font_get_fontNames(ScriptingRaise& raise, MonoObject* self)
{
    Font* font = SelfFont(self, raise);
    if (font == nullptr)
        return nullptr;
    const std::vector<std::string>& names = font->GetFontNames();
    // The array is allocated at its final length, so an empty name list gives an empty array; null
    // is returned just for a missing font.
    MonoArray* array = CreateScriptingArray(mono_get_string_class(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        SetScriptingArrayElementObject(array, i, reinterpret_cast<MonoObject*>(CreateScriptingStringFromStdString(names[i])));
    return array;
}

void Font_set_fontNames(ScriptingRaise& raise, MonoObject* self, MonoArray* names)
{
    Font* font = SelfFont(self, raise);
    if (font == nullptr)
        return;
    std::vector<std::string> list;
    // A null array counts as empty, so assigning null clears the names.
    const std::uintptr_t count = names != nullptr ? GetScriptingArraySize(names) : 0;
    for (std::uintptr_t i = 0; i < count; ++i)
    {
        MonoString* name = reinterpret_cast<MonoString*>(GetScriptingArrayObjectElement(names, i));
        // A null element is kept as an empty string and not skipped, so the list has as many
        // entries as the array, at the same positions.
        list.push_back(name != nullptr ? ScriptingStringToStdString(name) : std::string());
    }
    font->SetFontNames(list);
}

MonoArray* Font_get_characterInfo(ScriptingRaise& raise, MonoObject* self)
{
    Font* font = SelfFont(self, raise);
    if (font == nullptr)
        return nullptr;
    const auto& rects = font->GetCharacterRects();
    // The element class must be the managed type that ScriptingCharacterInfo mirrors, because the
    // loop writes the elements as that struct.
    MonoArray* array = CreateScriptingArray(GetScriptingManager().GetCommonClasses().characterInfo, rects.size());
    for (size_t i = 0; i < rects.size(); ++i)
    {
        const CharacterInfo& info = rects[i];
        // The native record is not copied as a block: its index is unsigned and its flag a bool,
        // so each field is converted on its own.
        GetScriptingArrayElement<ScriptingCharacterInfo>(array, i) = ScriptingCharacterInfo{
            static_cast<int>(info.index), info.uv, info.vert, info.width, info.size, info.style, info.flipped};
    }
    return array;
}

void Font_set_characterInfo(ScriptingRaise& raise, MonoObject* self, MonoArray* records)
{
    Font* font = SelfFont(self, raise);
    if (font == nullptr)
        return;
    // Temporary storage for this call. The records are gathered first and handed to the font in
    // one go, and a null array hands over an empty list.
    dynamic_array<CharacterInfo> characters(kMemTempAlloc);
    const std::uintptr_t count = records != nullptr ? GetScriptingArraySize(records) : 0;
    for (std::uintptr_t i = 0; i < count; ++i)
    {
        const ScriptingCharacterInfo& record = GetScriptingArrayElement<ScriptingCharacterInfo>(records, i);
        CharacterInfo info;
        // Undoes the signed cast of the getter, so an index survives the round trip unchanged.
        info.index = static_cast<UInt32>(record.index);
        info.uv = record.uv;
        info.vert = record.vert;
        info.width = record.width;
        info.size = record.size;
        info.style = record.style;
        // The managed flag is a byte, and any nonzero value counts as true.
        info.flipped = record.flipped != 0;
        characters.push_back(info);
    }
    font->SetCharacterInfo(characters);
}

void Font_RequestCharactersInTexture(ScriptingRaise& raise, MonoObject* self, MonoString* characters, int size,
                                     int style)
{
    Font* font = SelfFont(self, raise);
    // Null text is a quiet no-op, not an exception.
    if (font == nullptr || characters == nullptr)
        return;
    // Mono's length counts UTF-16 units, not characters: a character outside the basic plane takes
    // two. The same unit count is passed on to the font.
    const UTF16String units(reinterpret_cast<const UInt16*>(mono_string_chars(characters)),
                            static_cast<size_t>(mono_string_length(characters)));
    // The format changes are empty, so the whole text is requested in one size and style and no
    // markup is interpreted.
    font->CacheFontForText(units.data(), static_cast<int>(units.length()), size, style, FormatChanges(kMemTempAlloc));
}

MonoBoolean Font_GetCharacterInfo(ScriptingRaise& raise, MonoObject* self, UInt16 ch,
                                  ScriptingCharacterInfo* info, int size, int style)
{
    Font* font = SelfFont(self, raise);
    // Answers just for characters already in the texture at this size and style; it does not
    // request them. On false the caller's record is left as it was, so script must test the result
    // before reading it.
    if (font == nullptr || !font->HasCharacterInTexture(ch, size, style))
        return false;
    info->index = ch;
    info->size = size;
    info->style = style;
    // The font writes to a bool, while the managed field is a MonoBoolean, hence the local in
    // between.
    bool flipped = false;
    // The vertex rect is passed before the uv rect, the reverse of their order in the struct. Both
    // have the same type, so swapping them would still compile.
    font->GetCharacterRenderInfo(ch, size, style, info->vert, info->uv, flipped);
    info->flipped = flipped;
    info->width = font->GetCharacterWidth(ch, size, style);
    return true;
}

MonoBoolean Font_get_dynamic(ScriptingRaise& raise, MonoObject* self)
{
    Font* font = SelfFont(self, raise);
    return font != nullptr && font->IsDynamic();
}

// Runs when the font module reports a rebuilt texture, and passes the notice on to the managed
// Font object.
void CallManagedRebuildCallback(Font& font)
{
    MonoObject* wrapper = static_cast<MonoObject*>(font.GetManagedWrapper());
    ScriptingManager* manager = GetScriptingManagerPtr();
    // A font that script has never touched may have no wrapper, and then no managed object to
    // tell. The manager is fetched as a pointer because scripting may not be running.
    if (wrapper == nullptr || manager == nullptr)
        return;
    ScriptingMethod* method = manager->GetScriptingMethod("VeltoEngine.dll", "VeltoEngine", "Font",
                                                          "InvokeFontTextureRebuildCallback_Internal");
    if (method == nullptr)
        return;
    // The exception is collected here and logged against the font's instance ID, so an error in a
    // script callback does not travel back into the font code that sent the notice.
    MonoObject* exception = nullptr;
    ScriptingMethodInvoke(*method, wrapper, nullptr, &exception);
    if (exception != nullptr)
        LogScriptingException(exception, font.GetInstanceID(), "");
}
} // namespace

void InstallFontRebuildCallback()
{
    // There is one callback for all fonts, which is why it takes the font as its argument; passing
    // null, as the removal does, uninstalls it.
    SetFontTextureRebuiltCallback(&CallManagedRebuildCallback);
}

void RemoveFontRebuildCallback()
{
    SetFontTextureRebuiltCallback(nullptr);
}

void RegisterFontInternalCalls(InternalCallRegistrar registrar)
{
// Joins string literals, so "get_dynamic" is registered as "VeltoEngine.Font::get_dynamic"; the
// member must be a literal for that. The variadic part lets a comma inside template arguments
// through.
#define VELTO_FONT_ICALL(member, ...) registrar("VeltoEngine.Font::" member, __VA_ARGS__)
    VELTO_FONT_ICALL("Internal_CreateFont", InternalCall<&Font_Internal_CreateFont>());
    VELTO_FONT_ICALL("get_material", InternalCall<&Font_get_material>());
    VELTO_FONT_ICALL("set_material", InternalCall<&Font_set_material>());
    VELTO_FONT_ICALL("HasCharacter", InternalCall<&Font_HasCharacter>());
    VELTO_FONT_ICALL("get_fontNames", InternalCall<&Font_get_fontNames>());
    VELTO_FONT_ICALL("set_fontNames", InternalCall<&Font_set_fontNames>());
    VELTO_FONT_ICALL("get_characterInfo", InternalCall<&Font_get_characterInfo>());
    VELTO_FONT_ICALL("set_characterInfo", InternalCall<&Font_set_characterInfo>());
    VELTO_FONT_ICALL("RequestCharactersInTexture", InternalCall<&Font_RequestCharactersInTexture>());
    VELTO_FONT_ICALL("GetCharacterInfo", InternalCall<&Font_GetCharacterInfo>());
    VELTO_FONT_ICALL("get_dynamic", InternalCall<&Font_get_dynamic>());
#undef VELTO_FONT_ICALL
}
