/*
 * Routes the kit's memory requests and its messages into the engine. The debug and typed forms of
 * malloc drop their extra arguments and end in the one-argument malloc, so alignment and label are
 * set in a single place for new blocks. The stream turns each kit code into a log mode.
 */
#include "Runtime/physics/manager/PhysicsKitGlue.h"

#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/core/utilities/LogReport.h"

namespace
{
constexpr size_t kKitAlignment = 16;
/// The kit's code for a message it sends when nothing is wrong.
constexpr int kIgnoredKitError = 206;
} // namespace

void* PhysicsKitAllocator::mallocDEBUG(size_t size, const char*, int)
{
    // Inside the class this name finds the member malloc, not the C library's, so the block can go
    // back through free below.
    return malloc(size);
}

void* PhysicsKitAllocator::mallocDEBUG(size_t size, const char*, int, const char*, int)
{
    return malloc(size);
}

void* PhysicsKitAllocator::malloc(size_t size)
{
    return VELTO_MALLOC_ALIGNED(kMemPhysics, size, kKitAlignment);
}

void* PhysicsKitAllocator::malloc(size_t size, int)
{
    return malloc(size);
}

void* PhysicsKitAllocator::realloc(void* memory, size_t size)
{
    return VELTO_REALLOC_ALIGNED(kMemPhysics, memory, size, kKitAlignment);
}

void PhysicsKitAllocator::free(void* memory)
{
    VELTO_FREE(kMemPhysics, memory);
}

void ErrorStream::reportError(NxErrorCode code, const char* message, const char* file, int line)
{
    if (static_cast<int>(code) == kIgnoredKitError)
        return;
    // A code not named below stays an error.
    int mode = kLogModeError;
    if (code == NXE_DB_WARNING)
        mode = kLogModeWarning;
    else if (code == NXE_DB_INFO || code == NXE_DB_PRINT)
        mode = kLogModeLog;
    ReportLogEntry(message, 0, file, line, mode, 0);
}

NxAssertResponse ErrorStream::reportAssertViolation(const char* message, const char* file, int line)
{
    ReportLogEntry(message, 0, file, line, kLogModeAssert, 0);
    return NX_AR_CONTINUE;
}

void ErrorStream::print(const char* message)
{
    ReportLogEntry(message, 0, "", 0, kLogModeLog, 0);
}

PhysicsKitAllocator& GetPhysicsKitAllocator()
{
    // Without state: the kit's Bullet may call it until the process ends.
    static PhysicsKitAllocator allocator;
    return allocator;
}

ErrorStream& GetPhysicsErrorStream()
{
    // Built on the first call, so the order of static initialisation across files does not matter.
    static ErrorStream stream;
    return stream;
}
