#pragma once
// The arguments of one engine-to-script call: up to ten typed values. Value
// arguments are kept inline and handed to the runtime by address; reference
// arguments (strings, objects, arrays) are kept in GC handles, because the
// collector moves objects, and are read out only when the call is made.

#include "Runtime/Mono/runtime/ScriptingGCHandle.h"

#include <cstdint>
#include <cstring>

struct ScriptingMethod;

class ScriptingArguments
{
public:
    static constexpr int kMaxArguments = 10;

    enum Kind
    {
        kBoolean = 0,
        kInt = 1,
        kFloat = 2,
        kString = 3,
        kObject = 4,
        kArray = 6,
    };

    /// No arguments. The handles start empty, and nothing past the count is
    /// ever read: a per-frame call on the stack pays for no more than it adds.
    ScriptingArguments() : m_Count(0) {}
    ScriptingArguments(const ScriptingArguments&) = delete;
    ScriptingArguments& operator=(const ScriptingArguments&) = delete;

    /// No arguments; the handles of reference arguments are freed.
    void Clear();

    // Each adds one argument. An eleventh is refused with an error.
    void AddBoolean(bool value) { AddValue(kBoolean, value ? 1u : 0u); }
    void AddInt(int value) { AddValue(kInt, static_cast<std::uint32_t>(value)); }
    void AddFloat(float value)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof(bits));
        AddValue(kFloat, bits);
    }
    /// A managed string of the UTF-8 text (the empty string for invalid UTF-8).
    void AddString(const char* utf8);
    void AddObject(MonoObject* object);
    void AddArray(MonoArray* array);

    /// What the runtime receives: per argument the address of its inline value
    /// or the reference itself. Valid until the next call that may allocate.
    void** InMonoFormat()
    {
        for (int i = 0; i < m_Count; ++i)
            m_Pointers[i] = IsValueKind(m_Kinds[i]) ? static_cast<void*>(&m_Values[i]) : m_References[i].Get();
        return m_Pointers;
    }
    /// The count becomes the method's parameter count when that is smaller.
    void AdjustArgumentCount(const ScriptingMethod& method);
    /// True when the count equals the parameter count and every non-null
    /// object argument is an instance of its parameter's class (interfaces are
    /// not considered); other kinds are not checked.
    bool CheckArgumentTypes(const ScriptingMethod& method) const;

    int GetCount() const { return m_Count; }
    int GetKind(int index) const { return m_Kinds[index]; }
    /// The reference of argument index; null for value kinds.
    MonoObject* GetReference(int index) const { return m_References[index].Get(); }

private:
    static bool IsValueKind(int kind) { return kind == kBoolean || kind == kInt || kind == kFloat; }
    /// Reports the refused argument when the block is full.
    bool HasRoom()
    {
        if (m_Count < kMaxArguments)
            return true;
        ReportFull();
        return false;
    }
    void ReportFull();
    void AddValue(Kind kind, std::uint32_t bits)
    {
        if (!HasRoom())
            return;
        m_Values[m_Count] = bits;
        m_Kinds[m_Count] = kind;
        ++m_Count;
    }
    void AddReference(Kind kind, MonoObject* reference);

    // Booleans as 0 or 1, ints, float bits.
    std::uint32_t m_Values[kMaxArguments];
    void* m_Pointers[kMaxArguments];
    ScriptingObjectHandle m_References[kMaxArguments];
    int m_Kinds[kMaxArguments];
    int m_Count;
};
