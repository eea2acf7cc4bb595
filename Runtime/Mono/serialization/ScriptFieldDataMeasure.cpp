/*
 * Walks a command list over stored bytes and moves the span's position past what those commands
 * would consume, without touching a script object. Sizes come from a table for fixed forms and
 * from counts in the data for strings, curves and arrays; nested classes recurse with the child
 * commands that follow their parent. The helpers share the one span and return false as soon as a
 * count or size cannot fit, so position marks a complete measurement only after true.
 */
#include "Runtime/Mono/serialization/ScriptFieldDataMeasure.h"

#include "Runtime/objects/serialize/CacheReaderBase.h"
#include "Runtime/objects/serialize/SwapEndianBytes.h"

namespace
{
/// Bytes of one value of a fixed-size form; 0 for the others.
size_t FixedSize(ScriptFieldForm form)
{
    switch (form)
    {
        case ScriptFieldForm::kBool:
        case ScriptFieldForm::kByte: return 1;
        case ScriptFieldForm::kInt:
        case ScriptFieldForm::kFloat:
        case ScriptFieldForm::kColor32:
        case ScriptFieldForm::kLayerMask: return 4;
        case ScriptFieldForm::kDouble:
        case ScriptFieldForm::kObjectReference:
        case ScriptFieldForm::kVector2: return 8;
        case ScriptFieldForm::kVector3: return 12;
        case ScriptFieldForm::kVector4:
        case ScriptFieldForm::kRect:
        case ScriptFieldForm::kRectOffset:
        case ScriptFieldForm::kQuaternion:
        case ScriptFieldForm::kColor: return 16;
        case ScriptFieldForm::kBounds: return 24;
        case ScriptFieldForm::kMatrix4x4: return 64;
        default: return 0;
    }
}

bool IsByteForm(ScriptFieldForm form)
{
    return form == ScriptFieldForm::kBool || form == ScriptFieldForm::kByte;
}

bool Advance(ScriptFieldDataSpan& span, size_t count)
{
    // Comparing with the bytes left, rather than testing position + count, keeps a huge count from
    // wrapping around.
    if (count > span.end - span.position)
        return false;
    span.position += count;
    return true;
}

bool AdvanceElements(ScriptFieldDataSpan& span, size_t count, size_t elementSize)
{
    // Dividing avoids overflow in count * elementSize: with 100 bytes left and 12-byte elements,
    // 100 / 12 is 8, so a count of 9 is refused before the product is formed.
    if (elementSize != 0 && count > (span.end - span.position) / elementSize)
        return false;
    span.position += count * elementSize;
    return true;
}

void Align(ScriptFieldDataSpan& span)
{
    // Measured from alignmentBase: 13 bytes in, 13 & 3 is 1 and the padding is 3; 16 bytes in, the
    // outer mask turns 4 into 0.
    span.position += (4 - ((span.position - span.alignmentBase) & 3)) & 3;
}

bool ReadCount(ScriptFieldDataSpan& span, size_t& count)
{
    if (span.end - span.position < 4)
        return false;
    SInt32 value = 0;
    // Through the source's block cache: a file source would read the disk for every count.
    CacheReaderBase::ReadRange(*span.source, &value, span.position, 4);
    if (span.swapEndian)
        SwapEndianBytes(value);
    span.position += 4;
    // Checked before the cast, which would turn -1 into an enormous size_t.
    if (value < 0)
        return false;
    count = static_cast<size_t>(value);
    return true;
}

bool MeasureString(ScriptFieldDataSpan& span)
{
    size_t length = 0;
    if (!ReadCount(span, length) || !Advance(span, length))
        return false;
    Align(span);
    return true;
}

/// Eight colours, eight colour and eight alpha times, the two counts, align.
constexpr size_t kGradientBytes = 8 * 4 + 8 * 2 + 8 * 2 + 2;
constexpr size_t kKeyframeBytes = 16;

bool MeasureGradient(ScriptFieldDataSpan& span)
{
    if (!Advance(span, kGradientBytes))
        return false;
    // 66 bytes have passed, so from an aligned start the padding is 2 and a gradient takes 68.
    Align(span);
    return true;
}

/// The keys, then the two wrap modes.
bool MeasureCurve(ScriptFieldDataSpan& span)
{
    size_t keys = 0;
    return ReadCount(span, keys) && AdvanceElements(span, keys, kKeyframeBytes) && Advance(span, 8);
}

/// The name, then the states, offsets, font and settings with their alignments.
bool MeasureGUIStyle(ScriptFieldDataSpan& span)
{
    constexpr size_t kStates = 8 * (8 + 16);
    constexpr size_t kOffsetsFontAndSizes = 4 * 16 + 8 + 3 * 4;
    constexpr size_t kLayout = 2 * 4 + 8 + 2 * 4;
    // 192 + 84 + 2 = 278 bytes follow the aligned name and are padded to 280; the next 24 + 2 = 26
    // are padded to 28.
    if (!MeasureString(span) || !Advance(span, kStates + kOffsetsFontAndSizes + 2))
        return false;
    Align(span);
    if (!Advance(span, kLayout + 2))
        return false;
    Align(span);
    return true;
}

/// One value of a form whose size is not fixed.
bool MeasureVariable(const SerializationCommand& command, ScriptFieldForm form, ScriptFieldDataSpan& span)
{
    switch (form)
    {
        case ScriptFieldForm::kString: return MeasureString(span);
        case ScriptFieldForm::kGradient: return MeasureGradient(span);
        case ScriptFieldForm::kAnimationCurve: return MeasureCurve(span);
        case ScriptFieldForm::kGUIStyle: return MeasureGUIStyle(span);
        case ScriptFieldForm::kNested:
            // The children sit directly behind their parent, and an array of a nested class walks
            // the same children again for each element.
            return MeasureScriptFieldData(&command + 1, static_cast<size_t>(command.childCount), span);
        default: return false;
    }
}

bool MeasureArray(const SerializationCommand& command, ScriptFieldDataSpan& span)
{
    size_t count = 0;
    if (!ReadCount(span, count))
        return false;
    const ScriptFieldForm form = command.elementForm;
    if (const size_t size = FixedSize(form); size != 0)
    {
        if (!AdvanceElements(span, count, size))
            return false;
        // Padding comes once, after the last element: five bytes take 4 for the count, 5 for the
        // data and 3 for padding, 12 from an aligned start.
        if (IsByteForm(form))
            Align(span);
        return true;
    }
    // Every other element takes at least one byte: a count beyond the data is corrupt.
    if (count > span.end - span.position)
        return false;
    for (size_t i = 0; i < count; ++i)
    {
        if (!MeasureVariable(command, form, span))
            return false;
    }
    return true;
}
} // namespace

bool MeasureScriptFieldData(const SerializationCommand* first, size_t count, ScriptFieldDataSpan& span)
{
    if (span.source == nullptr || span.position > span.end)
        return false;
    // childCount covers deeper descendants too, so a command at index 2 with three children is
    // followed by its sibling at index 6.
    for (size_t i = 0; i < count; i += 1 + static_cast<size_t>(first[i].childCount))
    {
        const SerializationCommand& command = first[i];
        bool fits = true;
        switch (command.form)
        {
            // Callback commands store no bytes.
            case ScriptFieldForm::kBeforeSerialize:
            case ScriptFieldForm::kAfterDeserialize: break;
            case ScriptFieldForm::kString:
            case ScriptFieldForm::kGradient:
            case ScriptFieldForm::kAnimationCurve:
            case ScriptFieldForm::kGUIStyle:
            case ScriptFieldForm::kNested: fits = MeasureVariable(command, command.form, span); break;
            case ScriptFieldForm::kArray: fits = MeasureArray(command, span); break;
            default:
                fits = Advance(span, FixedSize(command.form));
                if (fits && IsByteForm(command.form))
                    Align(span);
                break;
        }
        // Align does not check the end, so padding that would run past it is caught here.
        if (!fits || span.position > span.end)
            return false;
    }
    return true;
}
