// The runtime keeps its metadata until the process ends and frees little of
// it at shutdown; the leak checker of sanitized builds is told so. Leaks of
// the engine's own allocations are still reported. One copy per program.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libmonosgen-2.0.so\n";
}
