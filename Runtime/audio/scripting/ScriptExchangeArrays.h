#pragma once
// The managed float arrays that carry samples between the kit's threads and
// scripts: a script filter's block on the mixer thread, a script clip's PCM
// read on the main thread (samples read at creation) or the stream thread.
//
// Each array is made at the exact length asked for and kept pinned: Mono's
// collector does not allow an array's visible length to change in place, and
// a pinned array's address may be kept. So a length seen once is served
// from the cache from then on, without allocation. Filter arrays and reader
// arrays are kept apart, and reader arrays per thread, so that no two kit
// threads ever hand a script the same array. Made on first use, freed at
// audio close (when no kit thread runs).

#include "Runtime/Mono/runtime/MonoIncludes.h"
#include "Runtime/Mono/runtime/ScriptingGCHandle.h"

#include <cstddef>
#include <mutex>
#include <vector>

class ScriptExchangeArrays
{
public:
    enum Role
    {
        kFilter,
        kReaderMainThread,
        kReaderStreamThread,
        kRoleCount,
    };

    /// The filter role's arrays start with one of `filterLength` floats (a
    /// block of the kit's length and channels), made now on the main thread.
    explicit ScriptExchangeArrays(size_t filterLength);
    ~ScriptExchangeArrays();

    /// A pinned float[length] of the role; null when the runtime cannot make
    /// one. The calling thread must be attached to the runtime.
    MonoArray* Get(Role role, size_t length);
    /// The reader role of the calling thread.
    static Role ReaderRoleOfThisThread();
    /// Arrays made so far (tests: a steady mix makes none).
    size_t GetArrayCount() const;

private:
    struct Entry
    {
        size_t length;
        ScriptingObjectHandle handle;
        MonoArray* array;
    };
    mutable std::mutex m_Lock;
    std::vector<Entry> m_Entries[kRoleCount];
};
