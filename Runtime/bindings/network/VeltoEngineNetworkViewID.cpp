// The internal calls of VeltoEngine.NetworkViewID; the managed value is the
// engine's three fields, passed by reference.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/network/manager/NetworkManager.h"

using networkbindings::Manager;

// The calls below use the managed value's memory directly as a NetworkViewID, without marshalling.
// Three fields of 4 bytes make 12; with any other size, a write through these pointers could run
// past the managed value or leave part of it unset. The check covers the size, not the order of
// the fields.
static_assert(sizeof(NetworkViewID) == 12, "the managed NetworkViewID holds three 32-bit fields");

namespace
{
void NetworkViewID_get_unassigned(ScriptingRaise&, NetworkViewID* value)
{
    *value = NetworkViewID::GetUnassigned();
}

MonoBoolean NetworkViewID_INTERNAL_CALL_Internal_IsMine(ScriptingRaise&, const NetworkViewID* value)
{
    // Ownership is not read from the ID alone: the manager decides, as it does for the owner
    // below.
    return Manager().IsViewIDMine(*value);
}

void NetworkViewID_INTERNAL_CALL_Internal_GetOwner(ScriptingRaise&, const NetworkViewID* value, int* player)
{
    *player = Manager().GetOwnerOfViewID(*value);
}

MonoString* NetworkViewID_INTERNAL_CALL_Internal_GetString(ScriptingRaise&, const NetworkViewID* value)
{
    return CreateScriptingStringFromStdString(value->ToString());
}

MonoBoolean NetworkViewID_INTERNAL_CALL_Internal_Compare(ScriptingRaise&, const NetworkViewID* a, const NetworkViewID* b)
{
    // Equality is the engine's own operator, so scripts and native code agree on when two IDs are
    // the same.
    return *a == *b;
}
} // namespace

void RegisterNetworkViewIDInternalCalls(InternalCallRegistrar registrar)
{
// The INTERNAL_CALL_ prefix is part of the member and so of the registered name.
#define VELTO_NETWORKVIEWID_ICALL(member) \
    registrar("VeltoEngine.NetworkViewID::" #member, InternalCall<&NetworkViewID_##member>())
    VELTO_NETWORKVIEWID_ICALL(get_unassigned);
    VELTO_NETWORKVIEWID_ICALL(INTERNAL_CALL_Internal_IsMine);
    VELTO_NETWORKVIEWID_ICALL(INTERNAL_CALL_Internal_GetOwner);
    VELTO_NETWORKVIEWID_ICALL(INTERNAL_CALL_Internal_GetString);
    VELTO_NETWORKVIEWID_ICALL(INTERNAL_CALL_Internal_Compare);
#undef VELTO_NETWORKVIEWID_ICALL
}
