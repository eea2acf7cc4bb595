// The internal call of VeltoEngine.NetworkMessageInfo: the view of a message
// whose view ID is unassigned, which is none.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/bindings/network/NetworkBindings.h"

namespace
{
MonoObject* NetworkMessageInfo_NullNetworkView(ScriptingRaise&, void* /*self*/)
{
    return nullptr;
}
} // namespace

void RegisterNetworkMessageInfoInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.NetworkMessageInfo::NullNetworkView", InternalCall<&NetworkMessageInfo_NullNetworkView>());
}
