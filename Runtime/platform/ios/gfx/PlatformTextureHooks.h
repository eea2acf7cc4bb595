#pragma once
// Joins the textures module to the player: the built-in textures once the
// engine's graphics exist, the quality settings' anisotropy and master
// texture limit, the screen's pending resolution each frame and the
// project's colour space.

/// Installs the hooks; the shell calls it with the screen manager's.
void InstallTextureHooks();
