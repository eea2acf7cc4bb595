#pragma once
// The shader module's entry in the engine's module list.

/// Nothing to register yet: no shader class, internal call or loop step exists.
void InitializeShaders();
/// Empties the process-wide name tables (property names, tags, keywords).
void CleanupShaders();
