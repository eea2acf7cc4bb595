#pragma once
// The shader system's process-wide name tables: property names, tag texts and
// keyword names. Cleaning them up runs when the module is cleaned up at
// shutdown and from the shader runtime's own clean-up; it may run any number
// of times.

namespace Tintora
{
void CleanupNameTables();
} // namespace Tintora
