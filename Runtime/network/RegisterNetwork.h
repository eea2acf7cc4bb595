#pragma once
// The networking module's registration in the module list: its classes and
// the player loop's network hooks.

void InitializeNetwork();
/// The module's classes alone (tests).
void RegisterNetworkClasses();
void CleanupNetwork();
