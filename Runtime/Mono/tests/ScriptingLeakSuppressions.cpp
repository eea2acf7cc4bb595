// The runtime keeps its metadata until the process ends and frees little of
// it at shutdown; the leak checker of sanitized builds is told so. Leaks of
// the engine's own allocations are still reported. One copy per program.
// These are the runtime's entries of the project's suppression file
// (tools/sanitizers/lsan.supp), which CTest hands to every test: compiled
// in, they also hold for a program run by hand.
//
// A suppression matches any frame of a leaked block's stack, so it names the
// runtime's allocation functions (its C library layer, the monoeg_ family,
// through which its own blocks are allocated) and not the runtime's library:
// an engine allocation made under a script call has the library's frames
// further down its stack, and naming the library hid its leak
// (ScriptingLeakCheck shows it is reported). What this still passes over is
// memory the runtime allocated and handed to the engine to free, such as a
// string of mono_string_to_utf8 never given to mono_free.
//
// The runtime's compiler also leaks the message of each InvalidProgramException
// it raises (a script method whose code it refuses), formatted by the C
// library's vasprintf. That function keeps no frame pointer, so the leak
// checker's fast stack of the message ends inside it and never reaches the
// runtime's library. The engine formats with its own helpers and never calls
// vasprintf, so what leaks from it is a dependency's.
//
// A coroutine a script starts is handed to its managed wrapper, whose
// finalizer frees it; the runtime runs no finalizers when the process ends,
// and the wrapper lives in the collector's heap, which the leak checker does
// not scan. A coroutine the engine starts by name is still checked. A
// script's material property block is freed the same way, by its wrapper's
// finalizer through the main thread's release queue; a block whose wrapper
// the collector still sees (a stale stack word) at the end is never freed.
// That blocks are released is checked by their live count (GcStress). A
// script's Gradient is the same case: its wrapper's finalizer queues it for
// the main thread, and a wrapper still alive at exit keeps it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:monoeg_\n"
           "leak:__vasprintf_internal\n"
           "leak:StartCoroutineManaged\n"
           "leak:MaterialPropertyBlock_InitBlock\n"
           "leak:Gradient_Init\n";
}

// The leak checker is told not to follow loaded libraries' thread-local
// blocks, as CTest's environment tells every test (the top CMakeLists.txt
// says why), so that a player run by hand does not die at exit when the heap
// puts its GL driver's block 16 bytes past a page start.
extern "C" const char* __lsan_default_options()
{
    return "intercept_tls_get_addr=0";
}
