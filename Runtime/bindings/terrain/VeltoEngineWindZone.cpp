/*
 * Binds the properties of the managed WindZone to the native component. There is no function body
 * for a single property: each entry pairs a full managed method name with a Get or Set template
 * instance, built at compile time from a WindZone member function. Scripts therefore reach the
 * native getters and setters through the shared accessor templates alone.
 */
#include "Runtime/bindings/terrain/VeltoEngineWindZone.h"

#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/renderers/wind/WindZone.h"

using namespace componentbindings;

// Each setting is stored as given: a zone takes any value, as in its serialized form.
void RegisterWindZoneInternalCalls(InternalCallRegistrar registrar)
{
    // The getter template needs just the member function, while the setter below also names its
    // value type. The mode crosses as a plain int and the other settings as float.
    registrar("VeltoEngine.WindZone::get_mode", InternalCall<&Get<WindZone, &WindZone::GetMode>>());
    registrar("VeltoEngine.WindZone::set_mode", InternalCall<&Set<WindZone, int, &WindZone::SetMode>>());
    registrar("VeltoEngine.WindZone::get_radius", InternalCall<&Get<WindZone, &WindZone::GetRadius>>());
    registrar("VeltoEngine.WindZone::set_radius", InternalCall<&Set<WindZone, float, &WindZone::SetRadius>>());
    registrar("VeltoEngine.WindZone::get_windMain", InternalCall<&Get<WindZone, &WindZone::GetWindMain>>());
    registrar("VeltoEngine.WindZone::set_windMain", InternalCall<&Set<WindZone, float, &WindZone::SetWindMain>>());
    registrar("VeltoEngine.WindZone::get_windTurbulence", InternalCall<&Get<WindZone, &WindZone::GetWindTurbulence>>());
    registrar("VeltoEngine.WindZone::set_windTurbulence", InternalCall<&Set<WindZone, float, &WindZone::SetWindTurbulence>>());
    registrar("VeltoEngine.WindZone::get_windPulseMagnitude", InternalCall<&Get<WindZone, &WindZone::GetWindPulseMagnitude>>());
    registrar("VeltoEngine.WindZone::set_windPulseMagnitude", InternalCall<&Set<WindZone, float, &WindZone::SetWindPulseMagnitude>>());
    registrar("VeltoEngine.WindZone::get_windPulseFrequency", InternalCall<&Get<WindZone, &WindZone::GetWindPulseFrequency>>());
    registrar("VeltoEngine.WindZone::set_windPulseFrequency", InternalCall<&Set<WindZone, float, &WindZone::SetWindPulseFrequency>>());
}
