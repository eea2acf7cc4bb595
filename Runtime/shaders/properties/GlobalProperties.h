#pragma once
// The process-wide property objects: the global sheet, the last fallback of
// every lookup, and the six default texture environments (one per dimension
// 0..5) that a texture property found nowhere resolves to. The shader runtime
// creates and destroys them (InitializeRuntime, CleanupRuntime); main thread.

namespace Tintora
{
class PropertySheet;
class TexEnv;

/// Null before the runtime is set up and after its clean-up.
PropertySheet* GetGlobalProperties();
/// dimension 0..5 (others give the "any" one). Always usable: outside the
/// runtime's life it is a fresh default of that dimension.
TexEnv& GetDefaultTexEnv(int dimension);

/// Creates the global sheet (when missing) and fresh default environments.
void CreateGlobalProperties();
/// Releases the global sheet and puts the default environments back.
void DestroyGlobalProperties();
} // namespace Tintora
