/*
 * Gives scripts an empty list of probe positions and discards what they assign, without looking at
 * the object in either case.
 */
#include "Runtime/bindings/player/VeltoEngineLightProbeGroup.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/MonoManager.h"
#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
MonoArray* LightProbeGroup_get_probePositions(ScriptingRaise&, MonoObject*)
{
    MonoManager* manager = GetMonoManagerPtr();
    // A missing manager and a missing class both end as null here, so one check covers them.
    MonoClass* vector3 = manager != nullptr ? manager->GetCommonClasses().vector3 : nullptr;
    if (vector3 == nullptr)
    {
        ErrorString("LightProbeGroup: the managed Vector3 is missing; no positions are given");
        return nullptr;
    }
    // Length 0 but typed, so a script can read its length or loop over it without a null check.
    return CreateScriptingArray(vector3, 0);
}

// Registered although empty, so that the managed setter has a native function to call.
void LightProbeGroup_set_probePositions(ScriptingRaise&, MonoObject*, MonoArray*)
{
}
} // namespace

void RegisterLightProbeGroupInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.LightProbeGroup::get_probePositions", InternalCall<&LightProbeGroup_get_probePositions>());
    registrar("VeltoEngine.LightProbeGroup::set_probePositions", InternalCall<&LightProbeGroup_set_probePositions>());
}
