/*
 * Returns a coroutine's engine record when its managed object is finalized, by queueing the work
 * rather than doing it on the spot.
 */
#include "Runtime/bindings/player/VeltoEngineCoroutine.h"

#include "Runtime/Mono/behaviours/Coroutine.h"
#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/behaviours/MainThreadReleaseQueue.h"

namespace
{
// Gives the queue the plain void* function it takes and restores the record's type when it runs.
void ReleaseRecordFromManaged(void* record)
{
    Coroutine::ReleaseFromManaged(static_cast<Coroutine*>(record));
}
} // namespace

void Coroutine_ReleaseCoroutine(ScriptingRaise&, void* record)
{
    // The record is still in use until the queue is worked off, so nothing here may free it.
    QueueReleaseOnMainThread(&ReleaseRecordFromManaged, record);
}

void RegisterCoroutineInternalCalls(InternalCallRegistrar registrar)
{
    registrar("VeltoEngine.Coroutine::ReleaseCoroutine", InternalCall<&Coroutine_ReleaseCoroutine>());
}
