/*
 * Keeps the main thread's current script method in one atomic pointer. Scopes nest like the calls
 * they mark: when A calls B, B's scope saves A and its destructor puts A back, so the scopes must
 * end in reverse order.
 */
#include "Runtime/Mono/invocation/RunningScriptMethod.h"

#include "Runtime/core/threads/MainThread.h"

#include <atomic>

namespace
{
std::atomic<MonoMethod*> g_RunningMethod{nullptr};
} // namespace

RunningScriptMethodScope::RunningScriptMethodScope(MonoMethod* method)
    : m_Marked(CurrentThreadIsMainThread()), m_Previous(nullptr)
{
    // Only the main thread writes: a plain load and store, not a locked exchange.
    if (m_Marked)
    {
        m_Previous = g_RunningMethod.load(std::memory_order_relaxed);
        g_RunningMethod.store(method, std::memory_order_relaxed);
    }
}

RunningScriptMethodScope::~RunningScriptMethodScope()
{
    if (m_Marked)
        g_RunningMethod.store(m_Previous, std::memory_order_relaxed);
}

std::string DescribeRunningScriptMethod()
{
    // Loaded once into a local, because the main thread may change the mark between the null test
    // and the uses below.
    MonoMethod* method = g_RunningMethod.load(std::memory_order_relaxed);
    if (method == nullptr)
        return std::string();
    MonoClass* klass = mono_method_get_class(method);
    std::string name;
    if (klass != nullptr)
    {
        const char* space = mono_class_get_namespace(klass);
        // A class in the global namespace gets no leading dot, as in "Spinner.Update".
        if (space != nullptr && space[0] != '\0')
            name = std::string(space) + ".";
        name += mono_class_get_name(klass);
        name += ".";
    }
    return name + mono_method_get_name(method);
}
