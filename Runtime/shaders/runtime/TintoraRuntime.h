#pragma once
// The set-up and clean-up of the shader runtime's process-wide objects: the
// global property sheet, the default texture environments and the global
// maximum LOD. Graphics start-up and every new shader set it up; shutdown
// cleans it up, after which the next set-up makes everything afresh (a shader
// made after shutdown never reaches freed objects). Main thread.

namespace Tintora
{
/// Does nothing when already set up.
void InitializeRuntime();
/// Frees the global sheet, resets the default environments and the name
/// tables, and clears the set-up flag. Any number of times.
void CleanupRuntime();
bool IsRuntimeInitialized();

/// The LOD above which subshaders are skipped, for every shader; 2147483647
/// at start.
int GetGlobalMaximumLOD();
void SetGlobalMaximumLOD(int lod);
} // namespace Tintora
