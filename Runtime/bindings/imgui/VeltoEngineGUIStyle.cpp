// The internal calls of VeltoEngine.GUIStyle and GUIStyleState: the native
// records' creation, copies and release, their settings, and the style's
// drawing and measuring. Calls on a managed style check it and its record
// ("GetRef"); those passed the record's address trust the managed side,
// which hands over only the record of a live style.

#include "Runtime/Mono/liveness/LivenessState.h"
#include "Runtime/Mono/liveness/ManagedAssetReferences.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/serialization/GUIStyle.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/imgui/IMGUIBindings.h"
#include "Runtime/imgui/controls/GUIContent.h"
#include "Runtime/imgui/manager/GUIManager.h"
#include "Runtime/imgui/state/GUIState.h"
#include "Runtime/imgui/style/GUIStyleDraw.h"
#include "Runtime/imgui/style/GUIStyleFont.h"
#include "Runtime/imgui/style/GUIStyleMeasure.h"
#include "Runtime/imgui/style/GUIStyleTextField.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/textures/texture2d/Texture2D.h"

namespace
{
// Filled by the managed caller and read here through a pointer, so the order and types of the
// fields have to match the managed struct; a field added or moved on one side alone shifts what
// the later ones are read as.
struct DrawArguments
{
    // The address of the style's native record, not the managed style. Internal_Draw dereferences
    // it without a null check.
    GUIStyle* target;
    Rectf position;
    // This flag and the three after it arrive as four-byte ints, not one-byte managed bools, and
    // count as set when they are not 0.
    int isHover;
    int isActive;
    int on;
    int hasKeyboardFocus;
};

// Like DrawArguments, a layout shared with the managed caller. It is unpacked field by field into
// a TextSelectionDraw, so a new field needs a change in the managed struct, here and in
// Internal_DrawWithTextSelection.
struct DrawWithTextSelectionArguments
{
    GUIStyle* target;
    Rectf position;
    int firstPos;
    int lastPos;
    ColorRGBAf cursorColor;
    ColorRGBAf selectionColor;
    int isHover;
    int isActive;
    int on;
    int hasKeyboardFocus;
    int drawSelectionAsComposition;
};

/// The content of a prefix label stays until the next one (process-wide).
GUIContent& PrefixLabelContent()
{
    // Built on first use and handed out by reference, so callers write into the one shared object
    // instead of getting a copy.
    static GUIContent content;
    return content;
}

// Gets the native record behind a managed object, for styles and style states alike. When there is
// none it raises and still returns null, so a caller has to test the result and leave without
// touching the record.
template <class Native>
Native* RecordOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    Native* native = GetWrappedNative<Native>(self);
    if (native == nullptr)
        RaiseNullException(raise, "GetRef");
    return native;
}

GUIStyle* StyleOrThrow(MonoObject* self, ScriptingRaise& raise)
{
    return RecordOrThrow<GUIStyle>(self, raise);
}

// One getter body for the plain settings: the member is a template argument, so each registration
// below makes its own function. When the style has no record the exception is already raised and
// the zero value only fills the return slot.
template <class Value, Value GUIStyle::*Member>
Value GetSetting(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    return style != nullptr ? style->*Member : Value();
}

// Stores the value as it comes, with no clamping or range check, so a negative width or an int
// outside the managed enum is kept and read back unchanged.
template <class Value, Value GUIStyle::*Member>
void SetSetting(ScriptingRaise& raise, MonoObject* self, Value value)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->*Member = value;
}

// The vector goes back through the caller's pointer instead of the return value. If the style has
// no record, *value is left as it was, so it means nothing once the exception is raised.
template <Vector2f GUIStyle::*Member>
void GetVector(ScriptingRaise& raise, MonoObject* self, Vector2f* value)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        *value = style->*Member;
}

template <Vector2f GUIStyle::*Member>
void SetVector(ScriptingRaise& raise, MonoObject* self, const Vector2f* value)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->*Member = *value;
}

/// Managed bools are one byte; the style keeps 0 or 1.
template <UInt8 GUIStyle::*Member>
MonoBoolean GetFlag(ScriptingRaise& raise, MonoObject* self)
{
    // The stored byte is compared with 0 and not returned as it is, so the managed side receives 0
    // or 1 even if the record holds another value.
    GUIStyle* style = StyleOrThrow(self, raise);
    return style != nullptr && style->*Member != 0;
}

template <UInt8 GUIStyle::*Member>
void SetFlag(ScriptingRaise& raise, MonoObject* self, MonoBoolean value)
{
    // Reduces any non-zero byte to 1: a managed bool that arrives as 255 is stored as 1, which
    // keeps the member at 0 or 1.
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->*Member = value != 0 ? 1 : 0;
}

void GUIStyle_Init(ScriptingRaise&, MonoObject* self)
{
    // The memory label has to be the one GUIStyle_Cleanup passes, because the record is allocated
    // under it here and released under it there.
    InitWrappedNative<GUIStyle>(self, kMemMono);
}

// Makes the new style's record and then assigns the other's over it, so the two styles own
// separate records and later changes to the settings of one don't show in the other.
void GUIStyle_InitCopy(ScriptingRaise& raise, MonoObject* self, MonoObject* other)
{
    // The source is checked before anything is created: if it has no record, the call raises and
    // self is left without a new one. The exception is about other, not self.
    const GUIStyle* source = StyleOrThrow(other, raise);
    if (source == nullptr)
        return;
    *InitWrappedNative<GUIStyle>(self, kMemMono) = *source;
}

void GUIStyle_Cleanup(ScriptingRaise&, MonoObject* self)
{
    // A null self is skipped without raising, unlike in the settings calls, so releasing nothing
    // is not an error.
    if (self != nullptr)
        CleanupWrappedNative<GUIStyle>(self, kMemMono);
}

// Enrols the style with the asset collection, whose walk hands tagged objects to
// ReportStyleAssets. That handler reads the object as a GUIStyle, so objects of another kind must
// not be registered through this call.
void GUIStyle_RegisterObjectForAssetGarbageCollection(ScriptingRaise&, MonoObject* self)
{
    RegisterClassForAssetCollection(self);
}

MonoString* GUIStyle_get_name(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    return style != nullptr ? CreateScriptingStringFromStdString(style->m_Name) : nullptr;
}

// The managed string is converted into the record's own std::string, so the style doesn't depend
// on the managed string staying alive.
void GUIStyle_set_name(ScriptingRaise& raise, MonoObject* self, MonoString* name)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
        style->m_Name = ScriptingStringToStdString(name);
}

// Maps the managed side's index to one of the four offsets: 0 border, 1 margin, 2 padding, 3
// overflow. The numbers are a contract with the managed callers, so reordering the cases would
// silently swap offsets. Another index gives null, which the caller turns into the range
// exception.
RectOffset* OffsetAt(GUIStyle& style, int index)
{
    switch (index)
    {
        case 0: return &style.m_Border;
        case 1: return &style.m_Margin;
        case 2: return &style.m_Padding;
        case 3: return &style.m_Overflow;
        default: return nullptr;
    }
}

// An index outside the record would reach past it: raised, not trusted.
void* GUIStyle_GetStyleStatePtr(ScriptingRaise& raise, MonoObject* self, int index)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    if (style == nullptr)
        return nullptr;
    // Valid indices run from 0 to kStateCount - 1. The index is signed, so the lower bound needs
    // its own test: -1 would pass the upper one and address memory in front of the array.
    if (index < 0 || index >= GUIStyle::kStateCount)
    {
        RaiseOutOfRangeException(raise, "style state %d", index);
        return nullptr;
    }
    // The address points into the style's record and is no allocation of its own. It is good only
    // while that record lives and must never be released separately.
    return &style->m_States[index];
}

// Copies a whole state into the style's slot, so the source can be changed or released afterwards
// without altering the slot itself.
void GUIStyle_AssignStyleState(ScriptingRaise& raise, MonoObject* self, int index, const GUIStyleState* source)
{
    // Reusing the pointer call brings its checks along: a style without a record or a bad index
    // has already raised by the time target is null, so nothing more is reported here.
    GUIStyleState* target = static_cast<GUIStyleState*>(GUIStyle_GetStyleStatePtr(raise, self, index));
    // A null source is ignored without an exception and the slot keeps its values. A bad index
    // raises even then, since the target is looked up first.
    if (target != nullptr && source != nullptr)
        *target = *source;
}

// Returns an address inside the style's record, with the same lifetime as the states: it dies with
// the style and is not to be freed by whoever receives it.
void* GUIStyle_GetRectOffsetPtr(ScriptingRaise& raise, MonoObject* self, int index)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    if (style == nullptr)
        return nullptr;
    RectOffset* offset = OffsetAt(*style, index);
    // A null offset can only mean an unknown index here, because a missing style has already
    // returned above.
    if (offset == nullptr)
        RaiseOutOfRangeException(raise, "rect offset %d", index);
    return offset;
}

// Follows AssignStyleState: the lookup raises for a missing style or an index outside 0 to 3, and
// a null source leaves the offset unchanged.
void GUIStyle_AssignRectOffset(ScriptingRaise& raise, MonoObject* self, int index, const RectOffset* source)
{
    RectOffset* target = static_cast<RectOffset*>(GUIStyle_GetRectOffsetPtr(raise, self, index));
    if (target != nullptr && source != nullptr)
        *target = *source;
}

void GUIStyle_SetFontInternal(ScriptingRaise& raise, MonoObject* self, MonoObject* font)
{
    if (GUIStyle* style = StyleOrThrow(self, raise))
    {
        Font* native = ScriptingObjectToObject<Font>(font);
        // The style keeps the font's instance ID, not a pointer, so it holds no address that could
        // go stale when the font is destroyed. 0 stands for no font of its own, and
        // GetFontInternal tests for it.
        style->m_Font = native != nullptr ? native->GetInstanceID() : 0;
    }
}

MonoObject* GUIStyle_GetFontInternal(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyle* style = StyleOrThrow(self, raise);
    // Two cases share the null result: a style without a record, where an exception is pending,
    // and a style with no font set, which is an ordinary answer.
    if (style == nullptr || style->m_Font == 0)
        return nullptr;
    // The ID is resolved on each call, so the answer reflects what the ID refers to now and not
    // what it did when the font was set.
    return ObjectToScriptingObject(PPtr<Font>::FromInstanceID(style->m_Font).Resolve());
}

// Takes the record's address instead of the managed style, so no exception can be raised for a
// missing record: the pointer is dereferenced at once and must not be null.
float GUIStyle_Internal_GetLineHeight(ScriptingRaise&, const GUIStyle* style)
{
    return GetStyleLineHeight(*style);
}

void GUIStyle_Internal_Draw(ScriptingRaise&, MonoObject* content, const DrawArguments* arguments)
{
    GUIState* state = GetGUIState();
    // Without a GUI state there is nothing to draw into, so the call ends quietly before the
    // content is converted. The other drawing calls do the same.
    if (state == nullptr)
        return;
    DrawGUIStyle(*state, *arguments->target, arguments->position, GUIContentFromScripting(content),
                 arguments->isHover != 0, arguments->isActive != 0, arguments->on != 0,
                 arguments->hasKeyboardFocus != 0);
}

// Passes a control ID where Internal_Draw passes ready hover, active and focus flags, so those are
// left to DrawGUIStyleControl. Only the on flag still comes from the caller.
void GUIStyle_Internal_Draw2(ScriptingRaise&, const GUIStyle* style, const Rectf* position, MonoObject* content,
                             int controlID, MonoBoolean on)
{
    if (GUIState* state = GetGUIState())
        DrawGUIStyleControl(*state, *style, *position, GUIContentFromScripting(content), controlID, on != 0);
}

void GUIStyle_Internal_DrawPrefixLabel(ScriptingRaise&, const GUIStyle* style, const Rectf* position,
                                       MonoObject* content, int controlID, MonoBoolean on)
{
    GUIState* state = GetGUIState();
    if (state == nullptr)
        return;
    // The two-argument conversion writes into the shared content instead of returning one. It has
    // to come before the draw, which reads that same object; when there is no GUI state neither
    // happens and the earlier label stays in place.
    GUIContentFromScripting(content, PrefixLabelContent());
    DrawGUIStyleControl(*state, *style, *position, PrefixLabelContent(), controlID, on != 0);
}

// What comes back is the time of the last input event, not a difference. The managed caller can
// subtract it from the current time to start the cursor's blinking anew at each input. Without a
// manager the result is 0.
float GUIStyle_Internal_GetCursorFlashOffset(ScriptingRaise&)
{
    const GUIManager* manager = GetGUIManagerPtr();
    return manager != nullptr ? manager->GetLastInputEventTime() : 0.0f;
}

// Draws only the cursor at character position pos, not the text or the background, so it goes
// together with a separate draw of the style.
void GUIStyle_Internal_DrawCursor(ScriptingRaise&, const GUIStyle* style, const Rectf* position, MonoObject* content,
                                  int pos, const ColorRGBAf* cursorColor)
{
    if (GUIState* state = GetGUIState())
        DrawGUIStyleCursor(*state, *style, *position, GUIContentFromScripting(content), pos, *cursorColor);
}

void GUIStyle_Internal_DrawWithTextSelection(ScriptingRaise&, MonoObject* content,
                                             const DrawWithTextSelectionArguments* arguments)
{
    GUIState* state = GetGUIState();
    if (state == nullptr)
        return;
    // Copies the managed layout into the drawing code's own struct, so that the int flags become
    // bools and the drawing code need not depend on the managed field order.
    TextSelectionDraw draw;
    draw.isHover = arguments->isHover != 0;
    draw.isActive = arguments->isActive != 0;
    draw.on = arguments->on != 0;
    draw.hasKeyboardFocus = arguments->hasKeyboardFocus != 0;
    draw.drawSelectionAsComposition = arguments->drawSelectionAsComposition != 0;
    // The two positions are passed on in the order given, neither sorted nor checked against the
    // text's length.
    draw.firstPos = arguments->firstPos;
    draw.lastPos = arguments->lastPos;
    draw.cursorColor = arguments->cursorColor;
    draw.selectionColor = arguments->selectionColor;
    DrawGUIStyleWithTextSelection(*state, *arguments->target, arguments->position, GUIContentFromScripting(content),
                                  draw);
}

// Concerns the default shared by styles and not one style, which is why no record is looked up and
// only the font is passed.
void GUIStyle_SetDefaultFont(ScriptingRaise&, MonoObject* font)
{
    SetGUIStyleDefaultFont(ScriptingObjectToObject<Font>(font));
}

// Turns a character index into a point, the opposite direction to GetCursorStringIndex. Both need
// the same style, rectangle and content, or an index and its point won't correspond. The point is
// returned through result, which must not be null.
void GUIStyle_Internal_GetCursorPixelPosition(ScriptingRaise&, const GUIStyle* style, const Rectf* position,
                                              MonoObject* content, int index, Vector2f* result)
{
    *result = GetGUIStyleCursorPixelPosition(*style, *position, GUIContentFromScripting(content), index);
}

// Turns a point into a character index, as when a click places the cursor. Like the measuring
// calls below, it asks for no GUI state here, so it isn't skipped when there is none.
int GUIStyle_Internal_GetCursorStringIndex(ScriptingRaise&, const GUIStyle* style, const Rectf* position,
                                           MonoObject* content, const Vector2f* point)
{
    return GetGUIStyleCursorStringIndex(*style, *position, GUIContentFromScripting(content), *point);
}

int GUIStyle_Internal_GetNumCharactersThatFitWithinWidth(ScriptingRaise&, const GUIStyle* style, MonoString* text,
                                                         float width)
{
    GUIContent& scratch = PrefixLabelContent();
    UTF16StringFromScripting(text, scratch.text);
    return GetGUIStyleNumCharactersThatFitWithinWidth(*style, scratch.text, width);
}

// Measures with no width given, in contrast to CalcHeight. The size goes back through the pointer,
// as the vectors do elsewhere in these calls.
void GUIStyle_Internal_CalcSize(ScriptingRaise&, const GUIStyle* style, MonoObject* content, Vector2f* result)
{
    *result = CalcGUIStyleSize(*style, GUIContentFromScripting(content));
}

// The width is an input because wrapped text gets taller as it gets narrower; a height is only
// right for the width it was asked for.
float GUIStyle_Internal_CalcHeight(ScriptingRaise&, const GUIStyle* style, MonoObject* content, float width)
{
    return CalcGUIStyleHeight(*style, GUIContentFromScripting(content), width);
}

void GUIStyle_Internal_CalcMinMaxWidth(ScriptingRaise&, const GUIStyle* style, MonoObject* content, float* minWidth,
                                       float* maxWidth)
{
    // Both results are passed on as references, so both pointers have to be valid even if the
    // caller wants only one of the widths.
    CalcGUIStyleMinMaxWidth(*style, GUIContentFromScripting(content), *minWidth, *maxWidth);
}

// GUIStyleState.

void GUIStyleState_Init(ScriptingRaise&, MonoObject* self)
{
    InitWrappedNative<GUIStyleState>(self, kMemMono);
}

// Releases a record made by GUIStyleState_Init. A state obtained through GetStyleStatePtr is part
// of its style's record and goes with it, so it must not be released here.
void GUIStyleState_Cleanup(ScriptingRaise&, MonoObject* self)
{
    if (self != nullptr)
        CleanupWrappedNative<GUIStyleState>(self, kMemMono);
}

void GUIStyleState_SetBackgroundInternal(ScriptingRaise& raise, MonoObject* self, MonoObject* texture)
{
    if (GUIStyleState* state = RecordOrThrow<GUIStyleState>(self, raise))
    {
        Texture2D* native = ScriptingObjectToObject<Texture2D>(texture);
        // Kept as an instance ID like the style's font, with 0 for no background. An ID alone
        // doesn't keep a texture loaded; that is what ReportStyleAssets is for.
        state->m_Background = native != nullptr ? native->GetInstanceID() : 0;
    }
}

MonoObject* GUIStyleState_GetBackgroundInternal(ScriptingRaise& raise, MonoObject* self)
{
    GUIStyleState* state = RecordOrThrow<GUIStyleState>(self, raise);
    // Looks the texture up through GetStyleStateBackground instead of resolving the ID on the
    // spot, so native and managed readers can share one lookup.
    return state != nullptr ? ObjectToScriptingObject(GetStyleStateBackground(*state)) : nullptr;
}

// On a state without a record the colour behind value is not written, so the caller must not use
// it once the exception is raised.
void GUIStyleState_INTERNAL_get_textColor(ScriptingRaise& raise, MonoObject* self, ColorRGBAf* value)
{
    if (GUIStyleState* state = RecordOrThrow<GUIStyleState>(self, raise))
        *value = state->m_TextColor;
}

void GUIStyleState_INTERNAL_set_textColor(ScriptingRaise& raise, MonoObject* self, const ColorRGBAf* value)
{
    if (GUIStyleState* state = RecordOrThrow<GUIStyleState>(self, raise))
        state->m_TextColor = *value;
}

/// A style found by the asset collection's walk keeps its textures and font.
void ReportStyleAssets(MonoObject* object, dynamic_array<int>& instanceIDs)
{
    // The plain lookup is used and not StyleOrThrow: the walk has no managed caller to raise to,
    // and a style whose record is gone or not yet made simply has nothing to report.
    GUIStyle* style = GetWrappedNative<GUIStyle>(object);
    if (style == nullptr)
        return;
    // Reference(i) has to cover each asset ID the record holds. One added to the style but not to
    // Reference and kReferenceCount goes unreported, and its asset could be unloaded while the
    // style still uses it.
    for (int i = 0; i < GUIStyle::kReferenceCount; ++i)
    {
        // An ID of 0 means no asset and is left out. Repeats are not filtered, so a texture used
        // by two states is pushed twice.
        if (const int id = style->Reference(i))
            instanceIDs.push_back(id);
    }
}
} // namespace

// Has to run before the first asset collection that meets registered styles, since styles hold
// textures and fonts only as IDs and depend on this handler to report them.
void InstallGUIStyleAssetReferences()
{
    SetTaggedAssetReferenceHandler(&ReportStyleAssets);
}

// Clears the handler without checking which one is set, so it belongs after the last collection
// that still has to see styles.
void RemoveGUIStyleAssetReferences()
{
    SetTaggedAssetReferenceHandler(nullptr);
}

// Binds each managed method name to its native function. The names are plain strings the compiler
// can't check: they must equal the managed class and method exactly, and the function's parameters
// after the raise must follow the managed signature.
void RegisterGUIStyleInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.GUIStyle::Init", InternalCall<&GUIStyle_Init>());
    registrar("VeltoEngine.GUIStyle::InitCopy", InternalCall<&GUIStyle_InitCopy>());
    registrar("VeltoEngine.GUIStyle::Cleanup", InternalCall<&GUIStyle_Cleanup>());
    registrar("VeltoEngine.GUIStyle::RegisterObjectForAssetGarbageCollection",
              InternalCall<&GUIStyle_RegisterObjectForAssetGarbageCollection>());
    registrar("VeltoEngine.GUIStyle::get_name", InternalCall<&GUIStyle_get_name>());
    registrar("VeltoEngine.GUIStyle::set_name", InternalCall<&GUIStyle_set_name>());
    registrar("VeltoEngine.GUIStyle::GetStyleStatePtr", InternalCall<&GUIStyle_GetStyleStatePtr>());
    registrar("VeltoEngine.GUIStyle::AssignStyleState", InternalCall<&GUIStyle_AssignStyleState>());
    registrar("VeltoEngine.GUIStyle::GetRectOffsetPtr", InternalCall<&GUIStyle_GetRectOffsetPtr>());
    registrar("VeltoEngine.GUIStyle::AssignRectOffset", InternalCall<&GUIStyle_AssignRectOffset>());
    // Getters and setters from here on are template instances, so the member in the two lines of a
    // pair must be the same; a mismatch of equal type would still compile.
    registrar("VeltoEngine.GUIStyle::get_imagePosition",
              InternalCall<&GetSetting<int, &GUIStyle::m_ImagePosition>>());
    registrar("VeltoEngine.GUIStyle::set_imagePosition",
              InternalCall<&SetSetting<int, &GUIStyle::m_ImagePosition>>());
    registrar("VeltoEngine.GUIStyle::get_alignment", InternalCall<&GetSetting<int, &GUIStyle::m_Alignment>>());
    registrar("VeltoEngine.GUIStyle::set_alignment", InternalCall<&SetSetting<int, &GUIStyle::m_Alignment>>());
    registrar("VeltoEngine.GUIStyle::get_wordWrap", InternalCall<&GetFlag<&GUIStyle::m_WordWrap>>());
    registrar("VeltoEngine.GUIStyle::set_wordWrap", InternalCall<&SetFlag<&GUIStyle::m_WordWrap>>());
    registrar("VeltoEngine.GUIStyle::get_clipping", InternalCall<&GetSetting<int, &GUIStyle::m_TextClipping>>());
    registrar("VeltoEngine.GUIStyle::set_clipping", InternalCall<&SetSetting<int, &GUIStyle::m_TextClipping>>());
    // The INTERNAL_ names belong to calls that pass a struct by pointer. They are part of the
    // lookup key and can't be shortened to the property's name.
    registrar("VeltoEngine.GUIStyle::INTERNAL_get_contentOffset",
              InternalCall<&GetVector<&GUIStyle::m_ContentOffset>>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_set_contentOffset",
              InternalCall<&SetVector<&GUIStyle::m_ContentOffset>>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_get_Internal_clipOffset",
              InternalCall<&GetVector<&GUIStyle::m_ClipOffset>>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_set_Internal_clipOffset",
              InternalCall<&SetVector<&GUIStyle::m_ClipOffset>>());
    registrar("VeltoEngine.GUIStyle::get_fixedWidth", InternalCall<&GetSetting<float, &GUIStyle::m_FixedWidth>>());
    registrar("VeltoEngine.GUIStyle::set_fixedWidth", InternalCall<&SetSetting<float, &GUIStyle::m_FixedWidth>>());
    registrar("VeltoEngine.GUIStyle::get_fixedHeight", InternalCall<&GetSetting<float, &GUIStyle::m_FixedHeight>>());
    registrar("VeltoEngine.GUIStyle::set_fixedHeight", InternalCall<&SetSetting<float, &GUIStyle::m_FixedHeight>>());
    registrar("VeltoEngine.GUIStyle::get_stretchWidth", InternalCall<&GetFlag<&GUIStyle::m_StretchWidth>>());
    registrar("VeltoEngine.GUIStyle::set_stretchWidth", InternalCall<&SetFlag<&GUIStyle::m_StretchWidth>>());
    registrar("VeltoEngine.GUIStyle::get_stretchHeight", InternalCall<&GetFlag<&GUIStyle::m_StretchHeight>>());
    registrar("VeltoEngine.GUIStyle::set_stretchHeight", InternalCall<&SetFlag<&GUIStyle::m_StretchHeight>>());
    registrar("VeltoEngine.GUIStyle::get_fontSize", InternalCall<&GetSetting<int, &GUIStyle::m_FontSize>>());
    registrar("VeltoEngine.GUIStyle::set_fontSize", InternalCall<&SetSetting<int, &GUIStyle::m_FontSize>>());
    registrar("VeltoEngine.GUIStyle::get_fontStyle", InternalCall<&GetSetting<int, &GUIStyle::m_FontStyle>>());
    registrar("VeltoEngine.GUIStyle::set_fontStyle", InternalCall<&SetSetting<int, &GUIStyle::m_FontStyle>>());
    registrar("VeltoEngine.GUIStyle::get_richText", InternalCall<&GetFlag<&GUIStyle::m_RichText>>());
    registrar("VeltoEngine.GUIStyle::set_richText", InternalCall<&SetFlag<&GUIStyle::m_RichText>>());
    registrar("VeltoEngine.GUIStyle::SetFontInternal", InternalCall<&GUIStyle_SetFontInternal>());
    registrar("VeltoEngine.GUIStyle::GetFontInternal", InternalCall<&GUIStyle_GetFontInternal>());
    registrar("VeltoEngine.GUIStyle::Internal_GetLineHeight", InternalCall<&GUIStyle_Internal_GetLineHeight>());
    registrar("VeltoEngine.GUIStyle::Internal_Draw", InternalCall<&GUIStyle_Internal_Draw>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_CALL_Internal_Draw2", InternalCall<&GUIStyle_Internal_Draw2>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawPrefixLabel",
              InternalCall<&GUIStyle_Internal_DrawPrefixLabel>());
    registrar("VeltoEngine.GUIStyle::Internal_GetCursorFlashOffset",
              InternalCall<&GUIStyle_Internal_GetCursorFlashOffset>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_CALL_Internal_DrawCursor",
              InternalCall<&GUIStyle_Internal_DrawCursor>());
    registrar("VeltoEngine.GUIStyle::Internal_DrawWithTextSelection",
              InternalCall<&GUIStyle_Internal_DrawWithTextSelection>());
    registrar("VeltoEngine.GUIStyle::SetDefaultFont", InternalCall<&GUIStyle_SetDefaultFont>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorPixelPosition",
              InternalCall<&GUIStyle_Internal_GetCursorPixelPosition>());
    registrar("VeltoEngine.GUIStyle::INTERNAL_CALL_Internal_GetCursorStringIndex",
              InternalCall<&GUIStyle_Internal_GetCursorStringIndex>());
    registrar("VeltoEngine.GUIStyle::Internal_GetNumCharactersThatFitWithinWidth",
              InternalCall<&GUIStyle_Internal_GetNumCharactersThatFitWithinWidth>());
    registrar("VeltoEngine.GUIStyle::Internal_CalcSize", InternalCall<&GUIStyle_Internal_CalcSize>());
    registrar("VeltoEngine.GUIStyle::Internal_CalcHeight", InternalCall<&GUIStyle_Internal_CalcHeight>());
    registrar("VeltoEngine.GUIStyle::Internal_CalcMinMaxWidth", InternalCall<&GUIStyle_Internal_CalcMinMaxWidth>());

    // States are registered under their own class, so Init and Cleanup here don't collide with the
    // style's calls of the same name.
    registrar("VeltoEngine.GUIStyleState::Init", InternalCall<&GUIStyleState_Init>());
    registrar("VeltoEngine.GUIStyleState::Cleanup", InternalCall<&GUIStyleState_Cleanup>());
    registrar("VeltoEngine.GUIStyleState::SetBackgroundInternal",
              InternalCall<&GUIStyleState_SetBackgroundInternal>());
    registrar("VeltoEngine.GUIStyleState::GetBackgroundInternal",
              InternalCall<&GUIStyleState_GetBackgroundInternal>());
    registrar("VeltoEngine.GUIStyleState::INTERNAL_get_textColor",
              InternalCall<&GUIStyleState_INTERNAL_get_textColor>());
    registrar("VeltoEngine.GUIStyleState::INTERNAL_set_textColor",
              InternalCall<&GUIStyleState_INTERNAL_set_textColor>());
}
