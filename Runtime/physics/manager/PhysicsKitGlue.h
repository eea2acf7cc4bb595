#pragma once
// What the kit is handed at start-up: its allocator (every byte under the
// Physics label, 16-byte aligned) and its output stream (the engine's log).
// Both are process-wide objects: the kit's Bullet keeps the allocator for
// the rest of the process.

#include "Host/PhysicsKit/include/PhysicsKit/NxFoundation.h"

class PhysicsKitAllocator : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char* fileName, int line) override;
    void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, int type) override;
    void* malloc(size_t size) override;
    void* malloc(size_t size, int type) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
};

/// Errors reach the log as errors (code 206 is dropped), warnings as
/// warnings, assertions as assertions (the kit goes on), prints as messages.
class ErrorStream : public NxUserOutputStream
{
public:
    void reportError(NxErrorCode code, const char* message, const char* file, int line) override;
    NxAssertResponse reportAssertViolation(const char* message, const char* file, int line) override;
    void print(const char* message) override;
};

PhysicsKitAllocator& GetPhysicsKitAllocator();
ErrorStream& GetPhysicsErrorStream();
