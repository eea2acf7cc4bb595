#pragma once
// The navigation module's registration in the module list: its classes.

/// The navigation classes with the class registry.
void RegisterNavigationClasses();
void InitializeNavigation();
void CleanupNavigation();
