// The internal calls of VeltoEngine.NetworkView. Every one but Find raises a
// NullReferenceException without message once the view is destroyed.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/views/NetworkView.h"

using networkbindings::Manager;

namespace
{
// Turns the managed object into its native view. On failure the exception is left in raise and
// null comes back, so control returns to the caller, and each caller has to test the result before
// using it.
NetworkView* Self(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<NetworkView>(self, raise);
}

void NetworkView_Internal_RPC(ScriptingRaise& raise, MonoObject* self, MonoString* name, int mode, MonoArray* arguments)
{
    // The name is converted only once the view is known to exist; the arguments stay a managed
    // array, which RPCCall receives as it is.
    if (NetworkView* view = Self(self, raise))
        view->RPCCall(ScriptingStringArgToStdString(name), mode, arguments);
}

// Differs from Internal_RPC in its third argument: an int naming one target in place of a mode.
// Both are plain ints, so the compiler would not notice them being swapped.
void NetworkView_Internal_RPC_Target(ScriptingRaise& raise, MonoObject* self, MonoString* name, int target,
                                     MonoArray* arguments)
{
    if (NetworkView* view = Self(self, raise))
        view->RPCCallSpecificTarget(ScriptingStringArgToStdString(name), target, arguments);
}

MonoObject* NetworkView_get_observed(ScriptingRaise& raise, MonoObject* self)
{
    const NetworkView* view = Self(self, raise);
    // Null comes back for a destroyed view, but then an exception is pending too.
    return view != nullptr ? ObjectToScriptingObject(view->GetObserved()) : nullptr;
}

void NetworkView_set_observed(ScriptingRaise& raise, MonoObject* self, MonoObject* value)
{
    // Only self goes through the raising conversion; the value uses the variant that takes no
    // raise, so a bad value cannot raise from here.
    if (NetworkView* view = Self(self, raise))
        view->SetObserved(ScriptingObjectToObject<Component>(value));
}

int NetworkView_get_stateSynchronization(ScriptingRaise& raise, MonoObject* self)
{
    const NetworkView* view = Self(self, raise);
    // The 0 only fills the return value while the exception is pending; it is not a state read
    // from a view.
    return view != nullptr ? view->GetStateSynchronization() : 0;
}

void NetworkView_set_stateSynchronization(ScriptingRaise& raise, MonoObject* self, int mode)
{
    if (NetworkView* view = Self(self, raise))
        view->SetStateSynchronization(mode);
}

void NetworkView_Internal_GetViewID(ScriptingRaise& raise, MonoObject* self, NetworkViewID* viewID)
{
    // The ID is returned through the pointer and is written on both paths, so the caller's value
    // is set to the unassigned ID even when the view is gone.
    const NetworkView* view = Self(self, raise);
    *viewID = view != nullptr ? view->GetViewID() : NetworkViewID::GetUnassigned();
}

void NetworkView_INTERNAL_CALL_Internal_SetViewID(ScriptingRaise& raise, MonoObject* self,
                                                  const NetworkViewID* viewID)
{
    if (NetworkView* view = Self(self, raise))
        view->SetViewID(*viewID);
}

int NetworkView_get_group(ScriptingRaise& raise, MonoObject* self)
{
    const NetworkView* view = Self(self, raise);
    // As with the synchronization mode, 0 here accompanies the exception and does not mean that
    // the view is in group 0.
    return view != nullptr ? view->GetGroup() : 0;
}

void NetworkView_set_group(ScriptingRaise& raise, MonoObject* self, int group)
{
    if (NetworkView* view = Self(self, raise))
        view->SetGroup(group);
}

MonoBoolean NetworkView_SetScope(ScriptingRaise& raise, MonoObject* self, int player, MonoBoolean relevant)
{
    NetworkView* view = Self(self, raise);
    // The && keeps SetScope from being called without a view, and the answer is then false.
    // Comparing with 0 turns the managed byte into a C++ bool.
    return view != nullptr && view->SetScope(player, relevant != 0);
}

// Has no self, so there is no view to check and raise stays unnamed; the manager looks the ID up.
MonoObject* NetworkView_INTERNAL_CALL_Find(ScriptingRaise&, const NetworkViewID* viewID)
{
    return ObjectToScriptingObject(Manager().LookUpView(*viewID));
}
} // namespace

void RegisterNetworkViewInternalCalls(InternalCallRegistrar registrar)
{
// The member is pasted into both names, so property accessors keep their get_ and set_ prefixes in
// the registered name.
#define VELTO_NETWORKVIEW_ICALL(member) \
    registrar("VeltoEngine.NetworkView::" #member, InternalCall<&NetworkView_##member>())
    VELTO_NETWORKVIEW_ICALL(Internal_RPC);
    VELTO_NETWORKVIEW_ICALL(Internal_RPC_Target);
    VELTO_NETWORKVIEW_ICALL(get_observed);
    VELTO_NETWORKVIEW_ICALL(set_observed);
    VELTO_NETWORKVIEW_ICALL(get_stateSynchronization);
    VELTO_NETWORKVIEW_ICALL(set_stateSynchronization);
    VELTO_NETWORKVIEW_ICALL(Internal_GetViewID);
    VELTO_NETWORKVIEW_ICALL(INTERNAL_CALL_Internal_SetViewID);
    VELTO_NETWORKVIEW_ICALL(get_group);
    VELTO_NETWORKVIEW_ICALL(set_group);
    VELTO_NETWORKVIEW_ICALL(SetScope);
    VELTO_NETWORKVIEW_ICALL(INTERNAL_CALL_Find);
#undef VELTO_NETWORKVIEW_ICALL
}
