#pragma once
// The textures module's entry in the engine's module list.

/// Registers the texture classes and fills the hooks of the modules below:
/// the preload step's upload of queued textures and the device's reload of
/// textures and render textures.
void InitializeTextures();
void CleanupTextures();
