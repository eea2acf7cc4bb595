#pragma once
// The shader module's entry in the engine's module list.

/// Adds the compute shader class, joins the property IDs to the device's
/// built-in names and programs, and lets the texture classes reach the
/// property sheets (global textures, and environments told when a texture
/// goes).
void InitializeShaders();
/// Empties the process-wide name tables (property names, tags, keywords).
void CleanupShaders();
