#pragma once
// Joins the shader property IDs to the graphics device below: the device's
// built-in parameter names become the map's tagged names, and the map becomes
// the one the device's programs number their parameter names by. One
// numbering for the whole process, whichever side asks first.

namespace Tintora
{
/// Installs both directions; call before the first property lookup. Any number of times.
void ConnectDevicePropertyNames();
} // namespace Tintora
