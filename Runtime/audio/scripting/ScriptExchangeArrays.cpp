/*
 * Finds a pinned array by role and exact length under one lock, and makes and keeps it on a miss.
 */
#include "Runtime/audio/scripting/ScriptExchangeArrays.h"

#include "Runtime/Mono/runtime/ScriptingArrays.h"
#include "Runtime/core/threads/MainThread.h"

ScriptExchangeArrays::ScriptExchangeArrays(size_t filterLength)
{
    if (filterLength > 0)
        Get(kFilter, filterLength);
}

ScriptExchangeArrays::~ScriptExchangeArrays() = default;

ScriptExchangeArrays::Role ScriptExchangeArrays::ReaderRoleOfThisThread()
{
    return CurrentThreadIsMainThread() ? kReaderMainThread : kReaderStreamThread;
}

MonoArray* ScriptExchangeArrays::Get(Role role, size_t length)
{
    // Held through creation too, so two threads missing on the same length cannot both add an
    // entry.
    std::lock_guard<std::mutex> lock(m_Lock);
    std::vector<Entry>& entries = m_Entries[role];
    for (const Entry& entry : entries)
        if (entry.length == length)
            return entry.array;
    MonoArray* array = CreateScriptingArray(mono_get_single_class(), length);
    if (array == nullptr)
        return nullptr;
    ScriptingObjectHandle handle(reinterpret_cast<MonoObject*>(array), ScriptingObjectHandle::kPinned);
    // Pinned: the address read now stays the array's.
    array = reinterpret_cast<MonoArray*>(handle.Get());
    // The handle moves into the entry, so the pin lasts as long as the cache does. The address was
    // read before the move, while the local handle still held it.
    entries.push_back({length, std::move(handle), array});
    return array;
}

size_t ScriptExchangeArrays::GetArrayCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    size_t count = 0;
    for (const std::vector<Entry>& entries : m_Entries)
        count += entries.size();
    return count;
}
