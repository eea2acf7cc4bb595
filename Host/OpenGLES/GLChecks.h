#pragma once
// Whether the GL work around a present checks itself: pending error flags
// drained and reported, the presented renderbuffer's binding and size asked
// of GL. Each check is a query the driver must answer before it goes on, so
// a release frame makes none. Off unless the VELTO_GL_CHECKS setting is 1 or
// SetGLChecks turns it on (for debugging, and for the tests that read the
// reports).

namespace HostOpenGLES
{
bool GLChecksOn();
void SetGLChecks(bool on);
} // namespace HostOpenGLES
