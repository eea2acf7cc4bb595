#pragma once
// The procedural-materials module's entry in the engine's module list.

/// Registers SubstanceArchive, ProceduralMaterial and ProceduralTexture (the
/// archive's class callbacks create and destroy the processing system) and
/// fills the procedural entries of the preload manager's hooks and the
/// textures' reload of procedural materials.
void InitializeProcedural();
void CleanupProcedural();
