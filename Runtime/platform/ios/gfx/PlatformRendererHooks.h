#pragma once
// What the renderers need of the player: whether the build lets small
// meshes batch dynamically, the skinning settings, and the frame's
// skinning step.

/// Fills the renderers' hooks; called once at start-up by the shell.
void InstallRendererHooks();
