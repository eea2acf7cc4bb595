#pragma once
// The navigation module's registration in the module list.

void InitializeNavigation();
void CleanupNavigation();
