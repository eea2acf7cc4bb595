#pragma once
// Joins the procedural materials to the device: the procedural-texture kit
// (the stand-in in Host/ProceduralKit) behind the module's kit table, and
// the player loop's procedural-material step.

/// Installs the kit and the loop step; the shell calls it with the others.
void InstallProceduralHooks();
