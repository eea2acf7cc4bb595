#pragma once
// The shader module's entry in the engine's module list.

/// Joins the property IDs to the device's built-in names and programs; no
/// shader class, internal call or loop step exists yet.
void InitializeShaders();
/// Empties the process-wide name tables (property names, tags, keywords).
void CleanupShaders();
