#pragma once
// The one list of the engine's module registrations. Every module that
// registers something (classes, internal calls, player-loop steps, level
// hooks) has one Register<Module>.cpp with Initialize<Module>() and
// Cleanup<Module>(); the build writes this list's definition from the
// modules it contains, so no module names another one's registration and an
// absent module registers nothing.

/// Runs every module's Initialize<Module>(), bottom layer first. Main thread,
/// once, before the engine starts.
void InitializeModules();
/// Runs every module's Cleanup<Module>(), top layer first.
void CleanupModules();
