#pragma once
// The OpenGL ES headers of the module: the ES 3 core and the declarations of
// the ES 2 extensions. Only Runtime/gfxdevice includes GL headers.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>
