#pragma once
// Releases of engine state that managed finalizers ask for. The runtime runs
// finalizers on a thread of its own, while coroutine records, asynchronous
// operations and the lists they sit in belong to the main thread: a
// finalizer only queues the release here, and the main thread runs the
// queue once per frame (and at the runtime's end). A release asked on the
// main thread itself runs at once.

/// Frees engine state a managed object owned; runs on the main thread.
using MainThreadRelease = void (*)(void* state);

/// Any thread. On the main thread release(state) runs now; elsewhere it is
/// queued for the next drain. A null release or state is ignored.
void QueueReleaseOnMainThread(MainThreadRelease release, void* state);
/// Main thread: runs every queued release, in the order they were queued
/// (releases queued meanwhile included). Returns how many ran.
int RunQueuedMainThreadReleases();
/// Queued and not yet run.
int GetQueuedMainThreadReleaseCount();
