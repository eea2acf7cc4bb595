/*
 * Hands a script's release of a coroutine record to the main thread's queue.
 */
#include "Runtime/bindings/VeltoEngineCoroutine.h"

#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/InternalCall.h"
#include "Runtime/Mono/MainThreadReleaseQueue.h"

namespace
{
void ReleaseRecordFromManaged(void* record)
{
    Coroutine::ReleaseFromManaged(static_cast<Coroutine*>(record));
}
} // namespace

void Coroutine_ReleaseCoroutine(ScriptingRaise&, void* record)
{
    // Only the pointer is queued, so the record must stay valid until ReleaseRecordFromManaged
    // receives it.
    QueueReleaseOnMainThread(&ReleaseRecordFromManaged, record);
}

void RegisterCoroutineInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Coroutine::ReleaseCoroutine", InternalCall<&Coroutine_ReleaseCoroutine>());
}
