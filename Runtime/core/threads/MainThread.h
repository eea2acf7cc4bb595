#pragma once
// The record of the main thread: the thread that loads the program.

#include <pthread.h>

using PlatformThreadHandle = pthread_t;

/// The platform handle of the calling thread.
PlatformThreadHandle CurrentThreadHandle();
/// Stores the calling thread as the main thread. Runs when the program loads;
/// tests that run on another thread may call it again.
void RegisterMainThread();
/// True on the thread recorded by RegisterMainThread.
bool CurrentThreadIsMainThread();
