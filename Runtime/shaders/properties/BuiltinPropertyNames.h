#pragma once
// The graphics device's tables of built-in parameter names (vectors, matrices
// and texture environments it computes or keeps itself), as the property IDs
// need them. The device owns the tables and sits below this module, so it
// cannot call up here: the module's registration installs them
// (ConnectDevicePropertyNames) before the first property lookup. Without
// tables no name is built in.

namespace Tintora
{
struct BuiltinPropertyNameTables
{
    /// Builds the tables; called when the name map is created.
    void (*initialize)();
    /// Frees them; called when the name map is cleaned up.
    void (*cleanup)();
    /// (name) -> true and the name's index in its group, else false.
    bool (*findVector)(const char* name, int* index);
    bool (*findMatrix)(const char* name, int* index);
    bool (*findTexEnv)(const char* name, int* index);
    /// (index) -> the group's name, or null when the index is out of range.
    const char* (*vectorName)(int index);
    const char* (*matrixName)(int index);
    const char* (*texEnvName)(int index);
};

/// Installs the tables (null: none), which must outlive their use. Takes effect
/// when the name map is next created: call it before the first lookup, or after
/// CleanupPropertyIDs.
void SetBuiltinPropertyNameTables(const BuiltinPropertyNameTables* tables);
const BuiltinPropertyNameTables* GetBuiltinPropertyNameTables();
} // namespace Tintora
