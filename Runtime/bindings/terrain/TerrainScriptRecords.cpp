/*
 * Converts the terrain's splat, tree and detail prototypes between engine vectors and arrays of
 * managed record objects. Each kind has a cached layout holding its managed class and field
 * offsets, and the conversions use these to copy fields straight into or out of the objects. A
 * ToScript call returns null when the layout is unavailable, while a FromScript call raises and
 * returns false. The two array helpers do the looping, and each public function supplies a lambda
 * for one record. The order of the names given to a layout decides which index means which field,
 * so names and lambdas must change together.
 */
#include "Runtime/bindings/terrain/TerrainScriptRecords.h"

#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"
#include "Runtime/Mono/runtime/ScriptingManager.h"
#include "Runtime/Mono/runtime/ScriptingUtility.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/core/utilities/LogReport.h"

#include <cstring>
#include <initializer_list>

namespace
{
/// A managed record class with the offsets of its storage fields, read once
/// per loaded class; complete only when every field was found.
template <int N>
struct RecordLayout
{
    MonoClass* klass = nullptr;
    int offsets[N] = {};
    bool complete = false;

    // Looks up the offsets when the class differs from the cached one and otherwise answers from
    // the cache. The names must number no more than N, because offsets is written without a bounds
    // test, and their order fixes the indices used by the callers.
    bool Load(MonoClass* current, std::initializer_list<const char*> names)
    {
        if (current == nullptr)
            return false;
        if (klass != current)
        {
            // Stored before the outcome is known, so a class that lacks a field is reported once;
            // later calls find it cached and just return false.
            klass = current;
            complete = true;
            int i = 0;
            for (const char* name : names)
            {
                offsets[i] = GetValueFieldOffset(current, name);
                // A negative offset marks a field that was not found. The loop still runs on, but
                // one miss keeps complete false to the end: offsets 16, -1, 32 give false.
                complete = complete && offsets[i] >= 0;
                ++i;
            }
            if (!complete)
                ErrorString(FormatString("The managed %s lacks a field the terrain exchanges", mono_class_get_name(current)));
        }
        return complete;
    }
};

// Null while there is no scripting manager; the layout functions then return null as well.
const CommonScriptingClasses* TerrainRecordClasses()
{
    const ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// Copies sizeof(T) bytes from inside the object, so T must have the size and layout of the managed
// field. memcpy avoids any demand on alignment or aliasing.
template <class T>
T ReadRecordField(MonoObject* record, int offset)
{
    T value;
    std::memcpy(&value, reinterpret_cast<const char*>(record) + offset, sizeof(T));
    return value;
}

// For plain values only; references go through WriteRecordReference. T is deduced from the engine
// member, so changing that member's type also changes how many managed bytes are overwritten.
template <class T>
void WriteRecordField(MonoObject* record, int offset, const T& value)
{
    std::memcpy(reinterpret_cast<char*>(record) + offset, &value, sizeof(T));
}

// The field holds a managed wrapper; the engine keeps its instance ID and not a pointer to the
// object.
template <class T>
PPtr<T> ReadRecordReference(MonoObject* record, int offset)
{
    return PPtr<T>::FromInstanceID(GetInstanceIDFromScriptingWrapper(ReadRecordField<MonoObject*>(record, offset)));
}

// A reference that resolves to no object is written as a managed null. The store uses the runtime
// helper because it puts a reference into a managed object.
template <class T>
void WriteRecordReference(MonoObject* record, int offset, const PPtr<T>& reference)
{
    T* object = reference.Resolve();
    StoreScriptingReference(reinterpret_cast<char*>(record) + offset,
                            object != nullptr ? ObjectToScriptingObject(object) : nullptr);
}

/// A new array of new records, each filled by fill(record, engine record).
template <class Engine, class Fill>
MonoArray* RecordsToScript(MonoClass* klass, const std::vector<Engine>& prototypes, Fill fill)
{
    MonoArray* array = CreateScriptingArray(klass, prototypes.size());
    for (size_t i = 0; array != nullptr && i < prototypes.size(); ++i)
    {
        MonoObject* record = NewScriptingObject(klass);
        // A failed allocation ends the loop but still returns the array: the records made so far
        // stay, and the remaining elements are null.
        if (record == nullptr)
            break;
        fill(record, prototypes[i]);
        SetScriptingArrayElementObject(array, i, record);
    }
    return array;
}

// All or nothing: the records are converted into a vector of their own, and out changes only when
// every one succeeded. If the third of three is null, the call raises and out keeps its former
// contents.
template <class Engine, class ReadRecord>
bool RecordsFromScript(MonoArray* array, std::vector<Engine>& out, ScriptingRaise& raise, ReadRecord read)
{
    const std::uintptr_t count = GetScriptingArraySize(array);
    std::vector<Engine> converted(count);
    for (std::uintptr_t i = 0; i < count; ++i)
    {
        MonoObject* record = GetScriptingArrayObjectElement(array, i);
        if (record == nullptr)
        {
            RaiseNullException(raise, "(null)");
            return false;
        }
        read(record, converted[i]);
    }
    out.swap(converted);
    return true;
}

// The layout is a function static, so the returned pointer, and the offsets pointer that the
// lambdas capture, outlive the call. Load runs on each call, which picks up a changed managed
// class.
RecordLayout<4>* SplatLayout()
{
    static RecordLayout<4> layout;
    const CommonScriptingClasses* common = TerrainRecordClasses();
    return common != nullptr && layout.Load(common->splatPrototype,
                                            {"m_Texture", "m_NormalMap", "m_TileSize", "m_TileOffset"})
               ? &layout
               : nullptr;
}

RecordLayout<2>* TreeLayout()
{
    static RecordLayout<2> layout;
    const CommonScriptingClasses* common = TerrainRecordClasses();
    return common != nullptr && layout.Load(common->treePrototype, {"m_Prefab", "m_BendFactor"}) ? &layout : nullptr;
}

// Indices into the detail layout's offsets, in exactly the order of the names in DetailLayout:
// kRenderMode is 10, and the name at index 10 is m_RenderMode. The last entry is the count, 12,
// and sizes the layout; a new field goes before it and into the names at the same place.
enum DetailField
{
    kPrototype, kPrototypeTexture, kHealthyColor, kDryColor, kMinWidth, kMaxWidth, kMinHeight, kMaxHeight,
    kNoiseSpread, kBendFactor, kRenderMode, kUsePrototypeMesh, kDetailFieldCount
};

RecordLayout<kDetailFieldCount>* DetailLayout()
{
    static RecordLayout<kDetailFieldCount> layout;
    const CommonScriptingClasses* common = TerrainRecordClasses();
    return common != nullptr &&
                   layout.Load(common->detailPrototype,
                               {"m_Prototype", "m_PrototypeTexture", "m_HealthyColor", "m_DryColor", "m_MinWidth",
                                "m_MaxWidth", "m_MinHeight", "m_MaxHeight", "m_NoiseSpread", "m_BendFactor",
                                "m_RenderMode", "m_UsePrototypeMesh"})
               ? &layout
               : nullptr;
}

// Always returns false, so a FromScript function can raise and leave in one statement.
bool RecordClassMissing(ScriptingRaise& raise, const char* record)
{
    RaiseNullException(raise, "The managed %s class is not loaded", record);
    return false;
}
} // namespace

MonoArray* SplatPrototypesToScript(const std::vector<SplatPrototype>& prototypes)
{
    const RecordLayout<4>* layout = SplatLayout();
    if (layout == nullptr)
        return nullptr;
    // The indices follow the names in SplatLayout: 0 texture, 1 normal map, 2 tile size, 3 tile
    // offset. The reading function below uses the same four.
    const int* at = layout->offsets;
    return RecordsToScript(layout->klass, prototypes, [at](MonoObject* record, const SplatPrototype& splat) {
        WriteRecordReference(record, at[0], splat.texture);
        WriteRecordReference(record, at[1], splat.normalMap);
        WriteRecordField(record, at[2], splat.tileSize);
        WriteRecordField(record, at[3], splat.tileOffset);
    });
}

bool SplatPrototypesFromScript(MonoArray* array, std::vector<SplatPrototype>& out, ScriptingRaise& raise)
{
    const RecordLayout<4>* layout = SplatLayout();
    if (layout == nullptr)
        return RecordClassMissing(raise, "SplatPrototype");
    const int* at = layout->offsets;
    return RecordsFromScript(array, out, raise, [at](MonoObject* record, SplatPrototype& splat) {
        splat.texture = ReadRecordReference<Texture2D>(record, at[0]);
        splat.normalMap = ReadRecordReference<Texture2D>(record, at[1]);
        // Reads name their type explicitly, as there is no value to deduce it from; it must agree
        // with the type the writing side deduces from the member.
        splat.tileSize = ReadRecordField<Vector2f>(record, at[2]);
        splat.tileOffset = ReadRecordField<Vector2f>(record, at[3]);
    });
}

MonoArray* TreePrototypesToScript(const std::vector<TreePrototype>& prototypes)
{
    const RecordLayout<2>* layout = TreeLayout();
    if (layout == nullptr)
        return nullptr;
    const int* at = layout->offsets;
    return RecordsToScript(layout->klass, prototypes, [at](MonoObject* record, const TreePrototype& tree) {
        WriteRecordReference(record, at[0], tree.prefab);
        WriteRecordField(record, at[1], tree.bendFactor);
    });
}

bool TreePrototypesFromScript(MonoArray* array, std::vector<TreePrototype>& out, ScriptingRaise& raise)
{
    const RecordLayout<2>* layout = TreeLayout();
    if (layout == nullptr)
        return RecordClassMissing(raise, "TreePrototype");
    // Index 0 is the prefab and 1 the bend factor, as listed in TreeLayout.
    const int* at = layout->offsets;
    return RecordsFromScript(array, out, raise, [at](MonoObject* record, TreePrototype& tree) {
        tree.prefab = ReadRecordReference<GameObject>(record, at[0]);
        tree.bendFactor = ReadRecordField<float>(record, at[1]);
    });
}

MonoArray* DetailPrototypesToScript(const std::vector<DetailPrototype>& prototypes)
{
    const RecordLayout<kDetailFieldCount>* layout = DetailLayout();
    if (layout == nullptr)
        return nullptr;
    const int* at = layout->offsets;
    return RecordsToScript(layout->klass, prototypes, [at](MonoObject* record, const DetailPrototype& detail) {
        WriteRecordReference(record, at[kPrototype], detail.prototype);
        WriteRecordReference(record, at[kPrototypeTexture], detail.prototypeTexture);
        WriteRecordField(record, at[kHealthyColor], detail.healthyColor);
        WriteRecordField(record, at[kDryColor], detail.dryColor);
        WriteRecordField(record, at[kMinWidth], detail.minWidth);
        WriteRecordField(record, at[kMaxWidth], detail.maxWidth);
        WriteRecordField(record, at[kMinHeight], detail.minHeight);
        WriteRecordField(record, at[kMaxHeight], detail.maxHeight);
        WriteRecordField(record, at[kNoiseSpread], detail.noiseSpread);
        WriteRecordField(record, at[kBendFactor], detail.bendFactor);
        WriteRecordField(record, at[kRenderMode], detail.renderMode);
        WriteRecordField(record, at[kUsePrototypeMesh], detail.usePrototypeMesh);
    });
}

bool DetailPrototypesFromScript(MonoArray* array, std::vector<DetailPrototype>& out, ScriptingRaise& raise)
{
    const RecordLayout<kDetailFieldCount>* layout = DetailLayout();
    if (layout == nullptr)
        return RecordClassMissing(raise, "DetailPrototype");
    const int* at = layout->offsets;
    // Each field written by DetailPrototypesToScript is read back here; a field added to one side
    // must be added to the other, or it is lost when a script gets the array and sets it again.
    return RecordsFromScript(array, out, raise, [at](MonoObject* record, DetailPrototype& detail) {
        detail.prototype = ReadRecordReference<GameObject>(record, at[kPrototype]);
        detail.prototypeTexture = ReadRecordReference<Texture2D>(record, at[kPrototypeTexture]);
        detail.healthyColor = ReadRecordField<ColorRGBAf>(record, at[kHealthyColor]);
        detail.dryColor = ReadRecordField<ColorRGBAf>(record, at[kDryColor]);
        detail.minWidth = ReadRecordField<float>(record, at[kMinWidth]);
        detail.maxWidth = ReadRecordField<float>(record, at[kMaxWidth]);
        detail.minHeight = ReadRecordField<float>(record, at[kMinHeight]);
        detail.maxHeight = ReadRecordField<float>(record, at[kMaxHeight]);
        detail.noiseSpread = ReadRecordField<float>(record, at[kNoiseSpread]);
        detail.bendFactor = ReadRecordField<float>(record, at[kBendFactor]);
        detail.renderMode = ReadRecordField<int>(record, at[kRenderMode]);
        // The managed bool's 32-bit slot: any non-zero value is true.
        detail.usePrototypeMesh = ReadRecordField<int>(record, at[kUsePrototypeMesh]) != 0 ? 1 : 0;
    });
}
