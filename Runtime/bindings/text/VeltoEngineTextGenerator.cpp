// The internal calls of VeltoEngine.TextGenerator: its native block (made
// by Init, freed by Dispose, also from the finalizer thread) holds the last
// generation's vertices, characters and lines, copied word for word into
// the managed arrays.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/bindings/text/TextBindings.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/generation/TextGeneration.h"
#include "Runtime/text/unicode/UTF16String.h"

#include <mono/metadata/object.h>

#include <algorithm>
#include <cstring>

namespace
{
// Fetches the native block behind a managed generator. On a missing block it raises the null
// exception and still returns null, so callers test the result and return a neutral value of their
// own.
TextGenerationOutput* Block(MonoObject* self, ScriptingRaise& raise)
{
    TextGenerationOutput* block = GetWrappedNative<TextGenerationOutput>(self);
    if (block == nullptr)
        RaiseNullException(raise, "GetRef");
    return block;
}

// Allocates the block under kMemDynamicArray. Dispose passes the same label to free it, so the two
// must change together.
void TextGenerator_Init(ScriptingRaise&, MonoObject* self)
{
    InitWrappedNative<TextGenerationOutput>(self, kMemDynamicArray);
}

void TextGenerator_Dispose(ScriptingRaise&, MonoObject* self)
{
    // A null self is skipped quietly. This path does not go through Block, so it raises no null
    // exception itself.
    if (self != nullptr)
        CleanupWrappedNative<TextGenerationOutput>(self, kMemDynamicArray);
}

// Gathers the managed arguments into a TextGenerationSettings and runs the generation into the
// block, replacing what the getters below report. color, extents and pivot arrive by reference and
// must point at values.
MonoBoolean TextGenerator_INTERNAL_CALL_Populate_Internal(ScriptingRaise& raise, MonoObject* self, MonoString* text,
                                                          MonoObject* font, const ColorRGBAf* color, int fontSize,
                                                          int fontStyle, MonoBoolean richText, int wrapMode,
                                                          int anchor, const Vector2f* extents, const Vector2f* pivot)
{
    TextGenerationOutput* block = Block(self, raise);
    if (block == nullptr)
        return false;
    // Stays empty for a null string, which is then generated as text of length 0. It has to
    // outlive the PopulateTextGeneration call, because settings.text points into it.
    UTF16String units;
    if (text != nullptr)
        units = UTF16String(reinterpret_cast<const UInt16*>(mono_string_chars(text)),
                            static_cast<size_t>(mono_string_length(text)));
    TextGenerationSettings settings;
    settings.text = units.data();
    // Counted in UTF-16 units, so a character outside the basic plane counts as two.
    settings.length = static_cast<int>(units.length());
    settings.font = ScriptingObjectToObject<Font>(font);
    settings.color = color->ToColorRGBA32();
    settings.fontSize = fontSize;
    settings.fontStyle = fontStyle;
    settings.richText = ScriptingBoolToBool(richText);
    settings.fitMode = wrapMode;
    settings.anchor = anchor;
    settings.extents = *extents;
    settings.pivot = *pivot;
    PopulateTextGeneration(*block, settings);
    // The flag stays in the block, and the count getters read it again later.
    return block->success;
}

// Reports the extents kept in the block as a rectangle at the origin: extents of 200 by 50 give
// (0, 0, 200, 50). When Block raises, value is left unwritten.
void TextGenerator_INTERNAL_get_rectExtents(ScriptingRaise& raise, MonoObject* self, Rectf* value)
{
    if (TextGenerationOutput* block = Block(self, raise))
        *value = Rectf(0, 0, block->extents.x, block->extents.y);
}

// Reads the block's own vertexCount field, while the character and line counts come from the size
// of their arrays. A failed generation counts as 0, whatever the block still holds.
int TextGenerator_get_vertexCount(ScriptingRaise& raise, MonoObject* self)
{
    TextGenerationOutput* block = Block(self, raise);
    return block != nullptr && block->success ? block->vertexCount : 0;
}

int TextGenerator_get_characterCount(ScriptingRaise& raise, MonoObject* self)
{
    TextGenerationOutput* block = Block(self, raise);
    // The success test hides characters left in the block when the generation failed.
    return block != nullptr && block->success ? static_cast<int>(block->characters.size()) : 0;
}

// Follows the same rule as the character count: 0 without a block or after a failed generation.
int TextGenerator_get_lineCount(ScriptingRaise& raise, MonoObject* self)
{
    TextGenerationOutput* block = Block(self, raise);
    return block != nullptr && block->success ? static_cast<int>(block->lines.size()) : 0;
}

/// Copies min(count, length) records, re-reading the block for each.
template <class Record, dynamic_array<Record> TextGenerationOutput::*Records>
void CopyRecords(ScriptingRaise& raise, MonoObject* self, MonoArray* array, int count)
{
    // A null array gets length 0, so nothing is copied and nothing is raised for it.
    const std::uintptr_t length = array != nullptr ? GetScriptingArraySize(array) : 0;
    // A negative count becomes 0 before the cast; cast directly, -1 would turn into a huge
    // unsigned number and the array's length would win. With an array of 10 and a count of 4, n is
    // 4.
    const std::uintptr_t n = std::min<std::uintptr_t>(length, count > 0 ? static_cast<std::uintptr_t>(count) : 0);
    for (std::uintptr_t i = 0; i < n; ++i)
    {
        TextGenerationOutput* block = Block(self, raise);
        // Stops early if the block has gone or holds fewer records than the count promised,
        // leaving the rest of the array as it was.
        if (block == nullptr || i >= (block->*Records).size())
            return;
        // A raw copy: the managed element must have the size and field layout of Record, and
        // sizeof(Record) is also the stride in the array.
        std::memcpy(GetScriptingArrayElementAddress(array, i, sizeof(Record)), &(block->*Records)[i], sizeof(Record));
    }
}

// The count getter runs first and raises if the block is missing. It then returns 0, so the copy
// loop never starts and the exception is raised once.
void TextGenerator_GetVerts(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    CopyRecords<TextVertex, &TextGenerationOutput::vertices>(raise, self, array,
                                                             TextGenerator_get_vertexCount(raise, self));
}

void TextGenerator_GetCharacters(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    CopyRecords<UICharInfo, &TextGenerationOutput::characters>(raise, self, array,
                                                               TextGenerator_get_characterCount(raise, self));
}

// The record type and the member pointer must belong together; the template ties them, so a
// mismatched pair does not compile.
void TextGenerator_GetLines(ScriptingRaise& raise, MonoObject* self, MonoArray* array)
{
    CopyRecords<UILineInfo, &TextGenerationOutput::lines>(raise, self, array,
                                                          TextGenerator_get_lineCount(raise, self));
}
} // namespace

void RegisterTextGeneratorInternalCalls(InternalCallRegistrar registrar)
{
// Joins adjacent string literals, so member must be a literal: "Init" becomes
// "VeltoEngine.TextGenerator::Init".
#define VELTO_GENERATOR_ICALL(member, ...) registrar("VeltoEngine.TextGenerator::" member, __VA_ARGS__)
    VELTO_GENERATOR_ICALL("Init", InternalCall<&TextGenerator_Init>());
    // The managed name differs from the function's here; the string is what the registrar is
    // given.
    VELTO_GENERATOR_ICALL("Dispose_cpp", InternalCall<&TextGenerator_Dispose>());
    VELTO_GENERATOR_ICALL("INTERNAL_CALL_Populate_Internal",
                          InternalCall<&TextGenerator_INTERNAL_CALL_Populate_Internal>());
    VELTO_GENERATOR_ICALL("INTERNAL_get_rectExtents", InternalCall<&TextGenerator_INTERNAL_get_rectExtents>());
    VELTO_GENERATOR_ICALL("get_vertexCount", InternalCall<&TextGenerator_get_vertexCount>());
    VELTO_GENERATOR_ICALL("GetVerts", InternalCall<&TextGenerator_GetVerts>());
    VELTO_GENERATOR_ICALL("get_characterCount", InternalCall<&TextGenerator_get_characterCount>());
    VELTO_GENERATOR_ICALL("GetCharacters", InternalCall<&TextGenerator_GetCharacters>());
    VELTO_GENERATOR_ICALL("get_lineCount", InternalCall<&TextGenerator_get_lineCount>());
    VELTO_GENERATOR_ICALL("GetLines", InternalCall<&TextGenerator_GetLines>());
#undef VELTO_GENERATOR_ICALL
}
