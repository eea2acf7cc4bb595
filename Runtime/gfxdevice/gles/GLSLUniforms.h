#pragma once
// Reading a linked program's uniforms into its parameter list: names become
// property IDs (a few GL-style names stand for the engine's built-in ones),
// uniforms inside uniform blocks become constant-buffer members, and
// samplers can be given texture units in the order they are found. The
// program must be current.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

class GpuProgramParameters;
struct ShaderPropertyNameSet;

/// The engine's name for a uniform name of the alias table (gl_ModelViewMatrix,
/// _glesLightSource[0].diffuse, ...), or null.
const char* FindGLSLUniformAlias(const char* name);

void ScanProgramUniforms(GLuint program, GpuProgramParameters& params, ShaderPropertyNameSet* propertyNames,
                         bool assignTextureUnits);
