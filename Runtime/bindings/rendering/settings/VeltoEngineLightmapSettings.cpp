// The internal calls of VeltoEngine.LightmapSettings and
// VeltoEngine.LightProbes. Lightmaps travel as managed LightmapData objects
// whose two texture fields are reached through the runtime's field access,
// which keeps the collector's write barrier.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/runtime/CommonScriptingClasses.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <cstring>
#include <vector>

namespace
{
/// The managed LightmapData class and its two texture fields.
struct LightmapDataLayout
{
    // Doubles as the cache key: the two fields below belong to this class and are looked up again
    // when it changes.
    MonoClass* klass = nullptr;
    MonoClassField* lightmap = nullptr;
    MonoClassField* indirectLightmap = nullptr;
};

// Finds the class and both fields by name. The answer is null without a manager, without the
// class, or when either field is missing, so a caller that gets a layout can use all three members
// unchecked.
const LightmapDataLayout* GetLightmapDataLayout()
{
    MonoManager* manager = GetMonoManagerPtr();
    MonoClass* klass = manager != nullptr ? manager->GetEngineClass("LightmapData", false) : nullptr;
    if (klass == nullptr)
        return nullptr;
    // One layout for the whole process. The pointer handed out stays valid, but its contents are
    // rewritten when the class changes, so callers fetch it anew on each call instead of keeping
    // it.
    static LightmapDataLayout layout;
    // A class pointer other than the cached one means the cached field pointers describe another
    // class, so both are looked up again. While the class stays the same, the name lookups are
    // skipped.
    if (layout.klass != klass)
    {
        layout.klass = klass;
        layout.lightmap = mono_class_get_field_from_name(klass, "m_Lightmap");
        layout.indirectLightmap = mono_class_get_field_from_name(klass, "m_IndirectLightmap");
    }
    // Tested on every call, not just after a lookup: a layout with a missing field stays cached,
    // and must be refused each time.
    return layout.lightmap != nullptr && layout.indirectLightmap != nullptr ? &layout : nullptr;
}

// For fields of reference type only: the runtime writes one object pointer into the local. A field
// of a wider value type would write past it.
MonoObject* ReadField(MonoObject* object, MonoClassField* field)
{
    MonoObject* value = nullptr;
    mono_field_get_value(object, field, &value);
    return value;
}

/// A texture reference as stored: the Texture2D it resolves to, else none.
PPtr<Texture2D> TextureOfWrapper(MonoObject* wrapper)
{
    Texture2D* texture = ScriptingObjectToObject<Texture2D>(wrapper);
    return texture != nullptr ? PPtr<Texture2D>(texture) : PPtr<Texture2D>();
}

// Builds a new array with a new LightmapData per record, so a script that changes an element
// changes its own copy. The engine sees the change only when the array is assigned back through
// the setter.
MonoArray* LightmapSettings_get_lightmaps(ScriptingRaise&)
{
    const LightmapDataLayout* layout = GetLightmapDataLayout();
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    if (layout == nullptr)
        return nullptr;
    // Without settings the script gets an empty array; null is kept for the case where the managed
    // class could not be laid out.
    const size_t count = settings != nullptr ? settings->GetLightmaps().size() : 0;
    MonoArray* array = CreateScriptingArray(layout->klass, count);
    for (size_t i = 0; i < count; ++i)
    {
        // Made and stored before the next allocation: each may collect.
        MonoObject* data = mono_object_new(mono_domain_get(), layout->klass);
        // From here the array keeps the new object reachable, whatever the two wrapper conversions
        // below allocate.
        SetScriptingArrayElementObject(array, i, data);
        const LightmapData& record = settings->GetLightmaps()[i];
        MonoObject* lightmap = ObjectToScriptingObject(record.m_Lightmap.Resolve());
        // Read back from the array rather than reused from before the conversion, which may have
        // allocated a wrapper and so run a collection. The second field repeats the pattern for
        // the same reason: convert first, fetch the element, then store.
        data = GetScriptingArrayObjectElement(array, i);
        mono_field_set_value(data, layout->lightmap, lightmap);
        MonoObject* indirect = ObjectToScriptingObject(record.m_IndirectLightmap.Resolve());
        data = GetScriptingArrayObjectElement(array, i);
        mono_field_set_value(data, layout->indirectLightmap, indirect);
    }
    return array;
}

// Converts every element into a local list first and hands the list over in one call at the end,
// so a failure halfway leaves the engine's lightmaps as they were.
void LightmapSettings_set_lightmaps(ScriptingRaise& raise, MonoArray* lightmaps)
{
    const LightmapDataLayout* layout = GetLightmapDataLayout();
    LightmapSettings* settings = GetLightmapSettingsPtr();
    if (layout == nullptr || settings == nullptr)
        return;
    // Sized once from the managed array, so records[i] always pairs with element i and the order
    // of the lightmaps is kept. An empty array gives an empty list, which is still passed on.
    std::vector<LightmapData> records(GetScriptingArraySize(lightmaps));
    for (size_t i = 0; i < records.size(); ++i)
    {
        MonoObject* data = GetScriptingArrayObjectElement(lightmaps, i);
        // A null element fails the whole assignment: the lightmaps stay.
        if (!CheckNonNullScriptingArgument(data, raise))
            return;
        // A texture field that is null or does not resolve to a Texture2D becomes an empty
        // reference. Unlike a null element, it does not fail the assignment.
        records[i].m_Lightmap = TextureOfWrapper(ReadField(data, layout->lightmap));
        records[i].m_IndirectLightmap = TextureOfWrapper(ReadField(data, layout->indirectLightmap));
    }
    // Reached only when no element was null.
    settings->SetLightmaps(records);
}

int LightmapSettings_get_lightmapsMode(ScriptingRaise&)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

void LightmapSettings_set_lightmapsMode(ScriptingRaise& raise, int mode)
{
    // The cast folds both bounds into one comparison: -1 becomes 4294967295 and fails like 4 does,
    // while 0 to 3 pass. It runs before the settings are looked up, so a bad value raises even
    // when there are none.
    if (static_cast<unsigned>(mode) > 3u)
    {
        RaiseArgumentException(raise, "Invalid value for lightmapsmode");
        return;
    }
    if (LightmapSettings* settings = GetLightmapSettingsPtr())
        settings->SetLightmapsMode(mode);
}

// Reads the value held by the settings; the matching setter leaves it alone, so a script that
// writes the property reads the old value back.
int LightmapSettings_get_bakedColorSpace(ScriptingRaise&)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? settings->GetBakedColorSpace() : 0;
}

void LightmapSettings_set_bakedColorSpace(ScriptingRaise&, int)
{
    // The colour space the lightmaps were baked in is theirs, not a script's.
}

MonoObject* LightmapSettings_get_lightProbes(ScriptingRaise&)
{
    const LightmapSettings* settings = GetLightmapSettingsPtr();
    return settings != nullptr ? ObjectToScriptingObject(settings->GetLightProbes()) : nullptr;
}

// The argument is converted without raising, so anything that does not resolve to a LightProbes
// object reaches the settings as null.
void LightmapSettings_set_lightProbes(ScriptingRaise&, MonoObject* probes)
{
    if (LightmapSettings* settings = GetLightmapSettingsPtr())
        settings->SetLightProbes(ScriptingObjectToObject<LightProbes>(probes));
}

// Light probes.

void LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe(ScriptingRaise& raise, MonoObject* self,
                                                         const Vector3f* position, MonoObject* renderer,
                                                         MonoArray* coefficients)
{
    // The length comes first, before the receiver.
    if (GetScriptingArraySize(coefficients) != kLightProbeCoefficientCount)
    {
        // 9*3 is 27 floats, and the match is exact: an array of 26 or of 28 raises alike, and
        // nothing is written to it.
        RaiseArgumentException(raise, "Coefficients array must have 9*3 elements");
        return;
    }
    const LightProbes* probes = ScriptingObjectToObjectOrThrow<LightProbes>(self, raise);
    if (probes == nullptr)
        return;
    // The renderer is optional, so it is converted without raising, unlike the receiver above.
    // Without one, a null hint is passed.
    Renderer* hintOwner = ScriptingObjectToObject<Renderer>(renderer);
    // Starts at zero because the copy at the end runs in either case: with no cells to search, the
    // script's array is filled with zeros and does not keep its old contents.
    float result[kLightProbeCoefficientCount] = {};
    if (probes->GetCellCount() > 0)
    {
        // No hint of its own: the renderer's last cell, when there is one, starts the walk.
        int cell = -1;
        // The weights and t, like the cell, are there because the call takes them; only the result
        // goes back to the script.
        float weights[4] = {};
        float t = 0.0f;
        probes->GetInterpolatedLightProbe(*position, hintOwner != nullptr ? &hintOwner->GetLightProbeSearchHint() : nullptr,
                                          result, cell, weights, t);
    }
    // Copies the whole local array in one go. The length check at the top is what keeps this write
    // inside the managed array.
    std::memcpy(GetScriptingArrayElementAddress(coefficients, 0, sizeof(float)), result, sizeof(result));
}

MonoArray* LightProbes_get_positions(ScriptingRaise& raise, MonoObject* self)
{
    const LightProbes* probes = ScriptingObjectToObjectOrThrow<LightProbes>(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (probes == nullptr || classes == nullptr)
        return nullptr;
    // Elements are taken as raw Vector3f values, so the managed Vector3 must keep the same size
    // and field order as the native type.
    return CreateScriptingValueArray(classes->vector3, probes->GetPositions().data(), probes->GetPositions().size(),
                                     sizeof(Vector3f));
}

MonoArray* LightProbes_get_coefficients(ScriptingRaise& raise, MonoObject* self)
{
    const LightProbes* probes = ScriptingObjectToObjectOrThrow<LightProbes>(self, raise);
    const CommonScriptingClasses* classes = GetCommonScriptingClassesOrNull();
    if (probes == nullptr || classes == nullptr)
        return nullptr;
    // Lets the records be read below as one flat run of floats. Padding or an extra member in
    // LightProbeCoefficients would shift every probe after the first, so it stops the build
    // instead.
    static_assert(sizeof(LightProbeCoefficients) == kLightProbeCoefficientCount * sizeof(float));
    // The length is in floats, not probes: two probes give 2 * 27 = 54 elements, with the second
    // probe's starting at index 27.
    return CreateScriptingValueArray(classes->single, probes->GetCoefficients().data(),
                                     probes->GetCoefficients().size() * kLightProbeCoefficientCount, sizeof(float));
}

void LightProbes_set_coefficients(ScriptingRaise& raise, MonoObject* self, MonoArray* coefficients)
{
    LightProbes* probes = ScriptingObjectToObjectOrThrow<LightProbes>(self, raise);
    if (probes == nullptr)
        return;
    UInt32 count = 0;
    const float* source = GetScriptingArrayValues<float>(coefficients, count);
    // The array must cover all probes exactly; a partial update is refused. With two probes only
    // 54 floats pass, and with none only a count of zero does.
    if (count != static_cast<UInt32>(probes->GetProbeCount()) * kLightProbeCoefficientCount)
    {
        RaiseArgumentException(raise, "Coefficients array must have probeCount*9*3 elements");
        return;
    }
    // The engine copies the floats before returning; no probes take no floats.
    if (source != nullptr)
        probes->SetCoefficients(source, static_cast<int>(count));
}

// The 0 returned without a native object is only a filler: the conversion has already raised, here
// and in the cell count below.
int LightProbes_get_count(ScriptingRaise& raise, MonoObject* self)
{
    const LightProbes* probes = ScriptingObjectToObjectOrThrow<LightProbes>(self, raise);
    return probes != nullptr ? probes->GetProbeCount() : 0;
}

int LightProbes_get_cellCount(ScriptingRaise& raise, MonoObject* self)
{
    const LightProbes* probes = ScriptingObjectToObjectOrThrow<LightProbes>(self, raise);
    return probes != nullptr ? probes->GetCellCount() : 0;
}
} // namespace

// Each name pairs a managed method with its native function. The names are plain strings, so a
// misspelt one still compiles and leaves the managed method without its function.
void RegisterLightmapSettingsInternalCalls(InternalCallRegistrar registrar)
{
// The class prefix and the member are joined as adjacent string literals, so the member has to be
// a literal.
#define VELTO_LIGHTMAPS_ICALL(member, ...) registrar("VeltoEngine.LightmapSettings::" member, __VA_ARGS__)
    VELTO_LIGHTMAPS_ICALL("get_lightmaps", InternalCall<&LightmapSettings_get_lightmaps>());
    VELTO_LIGHTMAPS_ICALL("set_lightmaps", InternalCall<&LightmapSettings_set_lightmaps>());
    VELTO_LIGHTMAPS_ICALL("get_lightmapsMode", InternalCall<&LightmapSettings_get_lightmapsMode>());
    VELTO_LIGHTMAPS_ICALL("set_lightmapsMode", InternalCall<&LightmapSettings_set_lightmapsMode>());
    VELTO_LIGHTMAPS_ICALL("get_bakedColorSpace", InternalCall<&LightmapSettings_get_bakedColorSpace>());
    VELTO_LIGHTMAPS_ICALL("set_bakedColorSpace", InternalCall<&LightmapSettings_set_bakedColorSpace>());
    VELTO_LIGHTMAPS_ICALL("get_lightProbes", InternalCall<&LightmapSettings_get_lightProbes>());
    VELTO_LIGHTMAPS_ICALL("set_lightProbes", InternalCall<&LightmapSettings_set_lightProbes>());
#undef VELTO_LIGHTMAPS_ICALL
}

// The same scheme for the second class; a method added to LightProbes needs its line here as well
// as its function above.
void RegisterLightProbesInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_LIGHTPROBES_ICALL(member, ...) registrar("VeltoEngine.LightProbes::" member, __VA_ARGS__)
    VELTO_LIGHTPROBES_ICALL("INTERNAL_CALL_GetInterpolatedLightProbe",
                            InternalCall<&LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe>());
    VELTO_LIGHTPROBES_ICALL("get_positions", InternalCall<&LightProbes_get_positions>());
    VELTO_LIGHTPROBES_ICALL("get_coefficients", InternalCall<&LightProbes_get_coefficients>());
    VELTO_LIGHTPROBES_ICALL("set_coefficients", InternalCall<&LightProbes_set_coefficients>());
    VELTO_LIGHTPROBES_ICALL("get_count", InternalCall<&LightProbes_get_count>());
    VELTO_LIGHTPROBES_ICALL("get_cellCount", InternalCall<&LightProbes_get_cellCount>());
#undef VELTO_LIGHTPROBES_ICALL
}
