#pragma once
// The networking bindings' registration in the module list.

void InitializeNetworkBindings();
void CleanupNetworkBindings();
