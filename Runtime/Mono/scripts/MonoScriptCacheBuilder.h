#pragma once
// Fills a new script cache: classifies its class, collects the methods by
// name and builds the script method table, checking every method against
// what the engine will pass it. Each method that does not fit is left out
// with one script error (mode flags 2052) against the context object; the
// rest of the table is still built.

#include "Runtime/Mono/scripts/MonoScriptCache.h"

#include <string>

struct CommonScriptingClasses;
struct MessageDescriptor;

class MonoScriptCacheBuilder
{
public:
    MonoScriptCacheBuilder(MonoScriptCache& cache, int contextInstanceID);
    void Build();

    /// Logs one script error against the context, identified by the scripting manager.
    static void ReportScriptError(const std::string& text, int contextInstanceID);

private:
    int Classify() const;
    void CollectMethodsByName();
    void FillFixedEntries();
    void FillMessageEntries();
    void RegisterRemoteProcedures();
    ScriptingMethod* AcceptFixedEntry(int index, ScriptingMethod* method);
    bool AcceptsMessage(ScriptingMethod* method, const MessageDescriptor& message);
    const char* ClassName() const;

    MonoScriptCache& m_Cache;
    int m_Context;
    const CommonScriptingClasses* m_Common;
};
