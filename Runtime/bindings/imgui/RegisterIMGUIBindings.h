#pragma once
// The immediate-mode GUI bindings' registration in the module list: their
// internal calls and the styles' asset references.

void InitializeIMGUIBindings();
void CleanupIMGUIBindings();
