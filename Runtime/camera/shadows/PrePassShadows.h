#pragma once
// The shadow code's entries in the pre-pass loop's shadow hooks: a light's
// map rendered for the light pass, read by the lighting material as it is
// for spot and point lights, and for a directional light first collected on
// the screen from the camera's depth texture (and blurred when soft).
// Installed with the forward hooks. Main thread.

void InstallPrePassShadowHooks();
void RemovePrePassShadowHooks();
/// The pre-pass collector's material (shutdown, tests).
void CleanupPrePassShadows();
