// The internal calls of VeltoEngine.LODGroup. SetLODS replaces the group's
// levels as a whole or not at all; the managed LOD values are read with the
// runtime's own element size and field offsets.

#include "Runtime/bindings/rendering/RenderBindings.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ScriptingValueArrays.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/renderers/base/Renderer.h"

#include <algorithm>
#include <vector>

namespace
{
// The most levels SetLODS takes from a managed array; the ones past it are dropped with a warning.
constexpr int kMaximumLODs = 8;

// Resolves the receiver for the calls below. They test the result for null and then leave the
// group alone, returning 0 or false where a value is due.
LODGroup* SelfLODGroup(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<LODGroup>(self, raise);
}

/// Where the height and the renderer array sit in one managed LOD element.
struct LODElementLayout
{
    // Distance in bytes from one LOD element to the next in the managed array, padding included.
    size_t elementSize = 0;
    // Both offsets count from the start of an element. The value -1 marks an offset not yet looked
    // up, since 0 is a valid place for a first field.
    int heightOffset = -1;
    int renderersOffset = -1;
};

// Asks the runtime for the layout by field name, so the native side needs no struct that mirrors
// the managed one. Both fields must be found before anything is written; on false the layout keeps
// its defaults.
bool GetLODElementLayout(MonoArray* lods, LODElementLayout& layout)
{
    // The element class is taken from the array itself, so the array must exist. SetLODS keeps to
    // this by asking only when the count is above 0.
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(lods));
    MonoClass* lodClass = mono_class_get_element_class(arrayClass);
    // These two names must match the managed fields letter for letter. After a rename on the
    // managed side the lookup fails and SetLODS returns without changing the group.
    MonoClassField* height = mono_class_get_field_from_name(lodClass, "screenRelativeTransitionHeight");
    MonoClassField* renderers = mono_class_get_field_from_name(lodClass, "renderers");
    if (height == nullptr || renderers == nullptr)
        return false;
    // Offsets of a value type's fields count the object header it does not have in an array.
    layout.elementSize = static_cast<size_t>(mono_array_element_size(arrayClass));
    // On a 64-bit runtime the header is two pointers, 16 bytes: a field reported at offset 16 lies
    // at 0 in the element, and one reported at 24 lies at 8.
    layout.heightOffset = static_cast<int>(mono_field_get_offset(height)) - static_cast<int>(sizeof(MonoObject));
    layout.renderersOffset = static_cast<int>(mono_field_get_offset(renderers)) - static_cast<int>(sizeof(MonoObject));
    return true;
}

void LODGroup_INTERNAL_get_localReferencePoint(ScriptingRaise& raise, MonoObject* self, Vector3f* value)
{
    if (const LODGroup* group = SelfLODGroup(self, raise))
        *value = group->m_LocalReferencePoint;
}

void LODGroup_INTERNAL_set_localReferencePoint(ScriptingRaise& raise, MonoObject* self, const Vector3f* value)
{
    // The read takes the member directly, but the write goes through the setter, so the group can
    // react to the change.
    if (LODGroup* group = SelfLODGroup(self, raise))
        group->SetLocalReferencePoint(*value);
}

float LODGroup_get_size(ScriptingRaise& raise, MonoObject* self)
{
    const LODGroup* group = SelfLODGroup(self, raise);
    return group != nullptr ? group->m_Size : 0.0f;
}

void LODGroup_set_size(ScriptingRaise& raise, MonoObject* self, float size)
{
    if (LODGroup* group = SelfLODGroup(self, raise))
        group->SetSize(size);
}

// Counts the levels the group holds now, which can be fewer than a script passed to SetLODS,
// because that call keeps at most eight.
int LODGroup_get_lodCount(ScriptingRaise& raise, MonoObject* self)
{
    const LODGroup* group = SelfLODGroup(self, raise);
    return group != nullptr ? static_cast<int>(group->GetLODs().size()) : 0;
}

MonoBoolean LODGroup_get_enabled(ScriptingRaise& raise, MonoObject* self)
{
    const LODGroup* group = SelfLODGroup(self, raise);
    return group != nullptr && group->GetEnabled();
}

void LODGroup_set_enabled(ScriptingRaise& raise, MonoObject* self, MonoBoolean enabled)
{
    LODGroup* group = SelfLODGroup(self, raise);
    // An unchanged value leaves the group's registration, and so a forced level, alone.
    if (group != nullptr && group->GetEnabled() != ScriptingBoolToBool(enabled))
        group->SetEnabled(ScriptingBoolToBool(enabled));
}

void LODGroup_RecalculateBounds(ScriptingRaise& raise, MonoObject* self)
{
    if (LODGroup* group = SelfLODGroup(self, raise))
        group->RecalculateBounds();
}

// Works in two phases: all levels are first read and checked into a local list, and only a
// complete list is handed to the group. Any return before that point leaves the old levels in
// place.
void LODGroup_SetLODS(ScriptingRaise& raise, MonoObject* self, MonoArray* lods)
{
    LODGroup* group = SelfLODGroup(self, raise);
    if (group == nullptr)
        return;
    size_t count = GetScriptingArraySize(lods);
    if (count > kMaximumLODs)
    {
        // Too many levels is a warning and not a refusal: of 10 levels the first 8 are used and
        // the last 2 are ignored.
        ReportLogEntry(FormatString("SetLODs: Attempting to set more then the maximum number of LODS (%i) clamping",
                                    kMaximumLODs)
                           .c_str(),
                       0, "", 120, kLogModeWarning, 0, 0);
        count = kMaximumLODs;
    }
    LODElementLayout layout;
    // An empty array has no element to look into, so the layout lookup is skipped. The call then
    // goes on and gives the group an empty list of levels.
    if (count > 0 && !GetLODElementLayout(lods, layout))
        return;
    std::vector<LOD> levels(count);
    for (size_t i = 0; i < count; ++i)
    {
        // The step is the runtime's element size from the layout, so element 2 starts at twice
        // that size from the first one.
        const char* element = static_cast<const char*>(GetScriptingArrayElementAddress(lods, i, static_cast<int>(layout.elementSize)));
        // Clamping comes before the order test, so the test sees the values that would be stored.
        // Heights 1.5 and 1.2 both become 1, and the second is then refused as equal.
        const float height = std::clamp(*reinterpret_cast<const float*>(element + layout.heightOffset), 0.0f, 1.0f);
        // Heights must fall strictly from level to level: 0.6, 0.3, 0.1 pass, while 0.6, 0.6 stops
        // at the second. The first level has no predecessor, and the i >= 1 test keeps i - 1 from
        // wrapping.
        if (i >= 1 && height >= levels[i - 1].screenRelativeHeight)
        {
            ReportLogEntry("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a "
                           "higher detail LOD level.",
                           0, "", 130, kLogModeError, 0, 0);
            // Levels read so far exist only in the local list, so leaving here discards them and
            // the group is unchanged.
            return;
        }
        levels[i].screenRelativeHeight = height;
        // The element holds a reference to the renderer array, not the array itself, so the
        // address at this offset is read as a pointer to a MonoArray.
        MonoArray* renderers = *reinterpret_cast<MonoArray* const*>(element + layout.renderersOffset);
        // The native list gets the length of the managed one, so renderer r keeps its position
        // even when entries before it are none.
        levels[i].renderers.resize(GetScriptingArraySize(renderers));
        for (size_t r = 0; r < levels[i].renderers.size(); ++r)
        {
            // A missing or destroyed renderer, or an object of another class, is kept as none.
            Renderer* renderer = ScriptingObjectToObject<Renderer>(GetScriptingArrayObjectElement(renderers, r));
            // Renderers are stored by instance ID and not by pointer; 0 stands for none.
            levels[i].renderers[r].renderer.SetInstanceID(renderer != nullptr ? renderer->GetInstanceID() : 0);
        }
    }
    group->SetLODs(levels);
    // Has to follow SetLODs, because the bounds depend on the renderers that were just put in
    // place.
    group->RecalculateBounds();
}

// The index is passed on as given, with no range test at this level.
void LODGroup_ForceLOD(ScriptingRaise& raise, MonoObject* self, int index)
{
    if (LODGroup* group = SelfLODGroup(self, raise))
        group->ForceLOD(index);
}
} // namespace

void RegisterLODGroupInternalCalls(InternalCallRegistrar registrar)
{
// Joins the class prefix to the member name at compile time and is undefined after the list, so it
// stays local to this function.
#define VELTO_LODGROUP_ICALL(member, ...) registrar("VeltoEngine.LODGroup::" member, __VA_ARGS__)
    VELTO_LODGROUP_ICALL("INTERNAL_get_localReferencePoint", InternalCall<&LODGroup_INTERNAL_get_localReferencePoint>());
    VELTO_LODGROUP_ICALL("INTERNAL_set_localReferencePoint", InternalCall<&LODGroup_INTERNAL_set_localReferencePoint>());
    VELTO_LODGROUP_ICALL("get_size", InternalCall<&LODGroup_get_size>());
    VELTO_LODGROUP_ICALL("set_size", InternalCall<&LODGroup_set_size>());
    VELTO_LODGROUP_ICALL("get_lodCount", InternalCall<&LODGroup_get_lodCount>());
    VELTO_LODGROUP_ICALL("get_enabled", InternalCall<&LODGroup_get_enabled>());
    VELTO_LODGROUP_ICALL("set_enabled", InternalCall<&LODGroup_set_enabled>());
    VELTO_LODGROUP_ICALL("RecalculateBounds", InternalCall<&LODGroup_RecalculateBounds>());
    // The managed name is spelled SetLODS, with a capital S at the end, while the native group
    // method is SetLODs. The string has to keep the managed spelling.
    VELTO_LODGROUP_ICALL("SetLODS", InternalCall<&LODGroup_SetLODS>());
    VELTO_LODGROUP_ICALL("ForceLOD", InternalCall<&LODGroup_ForceLOD>());
#undef VELTO_LODGROUP_ICALL
}
