// The internal calls of VeltoEngine.Ping: the managed object holds one
// reference to its measurement (the first field), the ping thread the other.
// Nothing here raises; a Ping without a measurement answers not done, -1 and
// the empty string.

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/bindings/network/NetworkBindings.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/network/manager/NetworkManager.h"
#include "Runtime/network/ping/PingTime.h"

using networkbindings::Manager;

namespace
{
void Ping_ctor(ScriptingRaise&, MonoObject* self, MonoString* address)
{
    if (self == nullptr)
        return;
    PingTime*& slot = WrappedNativeSlot<PingTime>(self);
    if (slot != nullptr)
        slot->Release();
    slot = VELTO_NEW(PingTime, kMemNetwork)(ScriptingStringToStdString(address));
    Manager().AddPing(*slot);
}

// Also the finalizer's: the release touches only the measurement's own lock.
void Ping_DestroyPing(ScriptingRaise&, MonoObject* self)
{
    if (self == nullptr)
        return;
    PingTime*& slot = WrappedNativeSlot<PingTime>(self);
    if (slot != nullptr)
        slot->Release();
    slot = nullptr;
}

MonoBoolean Ping_get_isDone(ScriptingRaise&, MonoObject* self)
{
    PingTime* ping = GetWrappedNative<PingTime>(self);
    return ping != nullptr && ping->GetIsDone();
}

int Ping_get_time(ScriptingRaise&, MonoObject* self)
{
    PingTime* ping = GetWrappedNative<PingTime>(self);
    return ping != nullptr ? ping->GetTime() : -1;
}

MonoString* Ping_get_ip(ScriptingRaise&, MonoObject* self)
{
    PingTime* ping = GetWrappedNative<PingTime>(self);
    return CreateScriptingStringFromStdString(ping != nullptr ? ping->GetIP() : std::string());
}
} // namespace

void RegisterPingInternalCalls(InternalCallRegistrar registrar)
{
#define VELTO_PING_ICALL(member, body) registrar("VeltoEngine.Ping::" member, InternalCall<&body>())
    VELTO_PING_ICALL(".ctor", Ping_ctor);
    VELTO_PING_ICALL("DestroyPing", Ping_DestroyPing);
    VELTO_PING_ICALL("get_isDone", Ping_get_isDone);
    VELTO_PING_ICALL("get_time", Ping_get_time);
    VELTO_PING_ICALL("get_ip", Ping_get_ip);
#undef VELTO_PING_ICALL
}
