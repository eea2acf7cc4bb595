#pragma once
// The script method the main thread is inside, for a watchdog that must say
// what a stuck main thread runs (the player's Ctrl-C). The invocation marks
// every call; another thread reads the mark without stopping the main thread
// and names it only from the runtime's metadata, which stays loaded for the
// life of the runtime.

#include "Runtime/Mono/runtime/MonoIncludes.h"

#include <string>

/// Marks the main thread inside method for its scope (the innermost call
/// wins); other threads' calls are not marked.
class RunningScriptMethodScope
{
public:
    explicit RunningScriptMethodScope(MonoMethod* method);
    ~RunningScriptMethodScope();
    RunningScriptMethodScope(const RunningScriptMethodScope&) = delete;
    RunningScriptMethodScope& operator=(const RunningScriptMethodScope&) = delete;

private:
    bool m_Marked;
    MonoMethod* m_Previous;
};

/// "Demo.Spinner.Update" for the method the main thread is inside; empty
/// when it is in no script method. Any thread.
std::string DescribeRunningScriptMethod();
