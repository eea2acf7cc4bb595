#pragma once
// The text bindings' registration in the module list: their internal calls
// and the managed font callback.

void InitializeTextBindings();
void CleanupTextBindings();
