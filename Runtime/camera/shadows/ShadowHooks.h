#pragma once
// The shadow code's entries in the forward and pre-pass loops' shadow
// hooks. Installed with the cameras module, removed at its clean-up. Main
// thread.

void InstallShadowHooks();
void RemoveShadowHooks();
