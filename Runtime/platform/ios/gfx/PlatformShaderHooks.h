#pragma once
// Joins the shaders module to the player: the shader runtime set up at
// graphics start, the error shader loaded from the built-in resources (its
// absence stops the start), and each frame's replacement of shaders whose
// programs failed at draw time.

/// Installs the hooks; the shell calls it with the texture hooks.
void InstallShaderHooks();
