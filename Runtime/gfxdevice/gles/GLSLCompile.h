#pragma once
// Compiling one GLSL stage and printing what the driver says about a failed
// compile or link, shared by the programs of shaders and the generated
// fixed-function programs. Main thread, with the context current.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>
#include <string>

/// Sets the source and compiles; false (the info log printed) when the driver
/// refuses it. stage is GL_VERTEX_SHADER or GL_FRAGMENT_SHADER.
bool CompileShader(GLuint shader, GLenum stage, const std::string& source);
/// Prints the shader's or program's info log (up to 4096 characters) under
/// the shader's name; nothing for an empty log. For a shader, the kind
/// ("vertex program", "fragment shader") and its source go first.
void PrintShaderInfoLog(GLuint object, const char* kind, const std::string& source);
/// The same for a program that failed to link.
void PrintProgramInfoLog(GLuint program);

/// Stages compiled by CompileShader since start (or the last reset); the
/// program-binary cache is measured by it.
uint64_t GetGLSLCompileCount();
void ResetGLSLCompileCount();

/// The name of the shader whose programs are being made, for the messages;
/// the shader loader sets it. Empty when unset.
const char* GetCurrentLoadingShaderName();
void SetCurrentLoadingShaderName(const char* name);
