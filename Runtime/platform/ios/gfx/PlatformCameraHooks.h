#pragma once
// Joins the cameras to the player: the temporary render texture pool made at
// graphics start, aged every frame and ended at shutdown, and what the
// camera setup reads of the clock, the quality level and the screen.

/// Installs the hooks; the shell calls it with the shader hooks.
void InstallCameraHooks();
