// The runtime keeps its metadata until the process ends and frees little of
// it at shutdown; the leak checker of sanitized builds is told so. Leaks of
// the engine's own allocations are still reported. One copy per program.
//
// The runtime's compiler also leaks the message of each InvalidProgramException
// it raises (a script method whose code it refuses), formatted by the C
// library's vasprintf. That function keeps no frame pointer, so the leak
// checker's fast stack of the message ends inside it and never reaches the
// runtime's library. The engine formats with its own helpers and never calls
// vasprintf, so what leaks from it is a dependency's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\n"
           "leak:__vasprintf_internal\n";
}
