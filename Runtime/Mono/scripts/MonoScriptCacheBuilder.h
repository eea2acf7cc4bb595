#pragma once
// Fills a script cache: when it is made, classifies its class and registers
// its remote calls; on its first read, collects the methods by name and
// builds the script method table, checking every method against what the
// engine will pass it. Each method that does not fit is left out with one
// script error (mode flags 2052) against the context object; the rest of
// the table is still built.

#include "Runtime/Mono/scripts/MonoScriptCache.h"

#include <string>
#include <vector>

struct CommonScriptingClasses;
struct MessageDescriptor;

class MonoScriptCacheBuilder
{
public:
    MonoScriptCacheBuilder(MonoScriptCache& cache, int contextInstanceID);
    /// What a new cache needs at once: its script type and its remote calls.
    void Build();
    /// The name index and the method table; the script errors found are
    /// added to errors for the caller to report.
    void BuildMethods(std::vector<std::string>& errors);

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
    bool FitsParameters(ScriptingMethod* method, MonoClass* const* expected, int count);
    void AddError(std::string text);
    const char* ClassName() const;

    MonoScriptCache& m_Cache;
    int m_Context;
    const CommonScriptingClasses* m_Common;
    std::vector<std::string>* m_Errors = nullptr;
};
