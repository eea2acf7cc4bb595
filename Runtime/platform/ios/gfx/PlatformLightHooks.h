#pragma once
// Joins the lights to the player: the current quality level's shadow
// resolution for lights that follow it.

/// Installs the hooks; the shell calls it with the shader hooks.
void InstallLightHooks();
