#pragma once
// The shader module's entry in the engine's module list.

/// Joins the property IDs to the device's built-in names and programs, and
/// lets the texture classes reach the property sheets (global textures, and
/// environments told when a texture goes); no shader class, internal call or
/// loop step exists yet.
void InitializeShaders();
/// Empties the process-wide name tables (property names, tags, keywords).
void CleanupShaders();
