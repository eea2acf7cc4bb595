#pragma once
// The extension query of the current OpenGL ES context for the shell's
// surfaces: the device's own query (GLES::QueryExtension) under the name the
// shell calls. Main thread, with the context current.

/// Whether the current context's extension string lists the name (a whole
/// word of it); false without a context.
bool VeltoGLESQueryExtension(const char* name);
