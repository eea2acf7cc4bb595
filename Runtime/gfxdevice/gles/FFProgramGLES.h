#pragma once
// A generated fixed-function program: the GL program linked from a generated
// vertex and fragment shader, its uniforms (all built-in values) and their
// cache. The devices keep one per key for their lifetime. Main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles/UniformCacheGLES.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"

class BuiltinShaderParamValues;
class ConstantBuffersGLES;

class FFProgramGLES
{
public:
    /// Links the two compiled shaders with every fixed attribute bound; on
    /// failure (the log printed) there is no program.
    FFProgramGLES(GLuint vertexShader, GLuint fragmentShader);
    ~FFProgramGLES();
    FFProgramGLES(const FFProgramGLES&) = delete;
    FFProgramGLES& operator=(const FFProgramGLES&) = delete;

    /// Makes the program current (the device's uniform-buffer bindings
    /// cleared when it uses uniform buffers) and uploads its uniforms from
    /// the built-in values.
    void Apply(const BuiltinShaderParamValues& values, ConstantBuffersGLES* constantBuffers = nullptr);

    GLuint GetGLProgram() const { return m_Program; }
    /// The shaders it was linked from; the device's shader caches own them.
    GLuint GetVertexShader() const { return m_VertexShader; }
    GLuint GetFragmentShader() const { return m_FragmentShader; }
    bool IsValid() const { return m_Program != 0; }
    const GpuProgramParameters& GetParams() const { return m_Params; }
    const UniformCacheGLES& GetUniformCache() const { return m_Cache; }

private:
    UniformCacheGLES m_Cache;
    GLuint m_Program = 0;
    GLuint m_VertexShader;
    GLuint m_FragmentShader;
    GpuProgramParameters m_Params;
};

/// Uploads a parameter list whose every value is built in from the values:
/// tagged vectors through the cache, tagged matrices directly.
void UploadBuiltinProgramParams(const GpuProgramParameters& params, const BuiltinShaderParamValues& values,
                                UniformCacheGLES& cache);
