// Starts the memory system the way the engine does (the main thread attaches and
// the allocators come up), runs the tests, and detaches at the end so the exit
// path runs too.

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/threads/MainThread.h"

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
// The out-of-memory tests ask for impossible sizes; the checked heap must say no
// instead of stopping the program.
extern "C" const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

int main(int argc, char** argv)
{
    RegisterMainThread();
    GetMemoryManager().AttachThread(0);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    GetMemoryManager().EndOfFrame(true);
    GetMemoryManager().DetachThread();
    return result;
}
