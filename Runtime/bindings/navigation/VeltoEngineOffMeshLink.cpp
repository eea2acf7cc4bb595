// The internal calls of VeltoEngine.OffMeshLink: its switches, cost, layer,
// ends and rebuild.

#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/core/ComponentPropertyAccessors.h"
#include "Runtime/bindings/navigation/NavigationBindings.h"
#include "Runtime/navigation/components/OffMeshLink.h"

using namespace componentbindings;

namespace
{
// A failed lookup returns 0 with an exception set on raise. As 0 can also be a real layer index,
// the value alone does not show the failure.
int OffMeshLink_get_navMeshLayer(ScriptingRaise& raise, MonoObject* self)
{
    const OffMeshLink* link = ScriptingObjectToObjectOrThrow<OffMeshLink>(self, raise);
    return link != nullptr ? int(link->GetNavMeshLayer()) : 0;
}

// The cast hands the layer on unsigned, so -1 from a script arrives as 4294967295. No range is
// tested at this point.
void OffMeshLink_set_navMeshLayer(ScriptingRaise& raise, MonoObject* self, int layer)
{
    if (OffMeshLink* link = ScriptingObjectToObjectOrThrow<OffMeshLink>(self, raise))
        link->SetNavMeshLayer(uint32_t(layer));
}

// One body serves both ends. The getter is a template argument, so GetEnd<&L::GetStart> and
// GetEnd<&L::GetEnd> are separate functions with the plain signature that InternalCall needs.
template <Transform* (OffMeshLink::*End)() const>
MonoObject* GetEnd(ScriptingRaise& raise, MonoObject* self)
{
    const OffMeshLink* link = ScriptingObjectToObjectOrThrow<OffMeshLink>(self, raise);
    Transform* end = link != nullptr ? (link->*End)() : nullptr;
    // An end that has not been set is an ordinary state: the script gets null and no exception,
    // whereas a bad link raises.
    return end != nullptr ? ObjectToScriptingObject(end) : nullptr;
}

// Only the reference is stored: nothing is rebuilt until the link asks.
template <void (OffMeshLink::*SetEnd)(Transform*)>
void SetEndTransform(ScriptingRaise& raise, MonoObject* self, MonoObject* transform)
{
    // The link is looked up with the raising form, the transform with the plain one, so an
    // unusable transform does not raise here and the link is given the result of the conversion.
    if (OffMeshLink* link = ScriptingObjectToObjectOrThrow<OffMeshLink>(self, raise))
        (link->*SetEnd)(ScriptingObjectToObject<Transform>(transform));
}
} // namespace

void RegisterOffMeshLinkInternalCalls(InternalCallRegistrar registrar)
{
    using L = OffMeshLink;
    // Simple properties go through the accessor templates, with SetBool for the boolean ones; the
    // layer and the two ends need the functions above.
    registrar("VeltoEngine.OffMeshLink::get_activated", InternalCall<&Get<L, &L::GetActivated>>());
    registrar("VeltoEngine.OffMeshLink::set_activated", InternalCall<&SetBool<L, &L::SetActivated>>());
    // Has no setter, so scripts can read whether the link is occupied but cannot change it.
    registrar("VeltoEngine.OffMeshLink::get_occupied", InternalCall<&Get<L, &L::GetOccupied>>());
    registrar("VeltoEngine.OffMeshLink::get_costOverride", InternalCall<&Get<L, &L::GetCostOverride>>());
    registrar("VeltoEngine.OffMeshLink::set_costOverride", InternalCall<&Set<L, float, &L::SetCostOverride>>());
    registrar("VeltoEngine.OffMeshLink::get_biDirectional", InternalCall<&Get<L, &L::GetBiDirectional>>());
    registrar("VeltoEngine.OffMeshLink::set_biDirectional", InternalCall<&SetBool<L, &L::SetBiDirectional>>());
    // Lets a script ask for the update itself, for instance after it has set a new start or end.
    registrar("VeltoEngine.OffMeshLink::UpdatePositions", InternalCall<&Call<L, &L::UpdatePositions>>());
    registrar("VeltoEngine.OffMeshLink::get_navMeshLayer", InternalCall<&OffMeshLink_get_navMeshLayer>());
    registrar("VeltoEngine.OffMeshLink::set_navMeshLayer", InternalCall<&OffMeshLink_set_navMeshLayer>());
    registrar("VeltoEngine.OffMeshLink::get_autoUpdatePositions",
              InternalCall<&Get<L, &L::GetAutoUpdatePositions>>());
    registrar("VeltoEngine.OffMeshLink::set_autoUpdatePositions",
              InternalCall<&SetBool<L, &L::SetAutoUpdatePositions>>());
    registrar("VeltoEngine.OffMeshLink::get_startTransform", InternalCall<&GetEnd<&L::GetStart>>());
    registrar("VeltoEngine.OffMeshLink::set_startTransform", InternalCall<&SetEndTransform<&L::SetStart>>());
    registrar("VeltoEngine.OffMeshLink::get_endTransform", InternalCall<&GetEnd<&L::GetEnd>>());
    registrar("VeltoEngine.OffMeshLink::set_endTransform", InternalCall<&SetEndTransform<&L::SetEnd>>());
}
