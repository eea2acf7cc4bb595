/*
 * Links a vertex and a fragment shader into a program once, then feeds it built-in values on each
 * Apply. The constructor scans the linked program's uniforms into m_Params and sizes m_Cache from
 * them; Apply makes the program current and walks that list, passing each value through the cache.
 * UploadBuiltinProgramParams stands apart from the class, so another parameter list with its own
 * cache can use it, provided the program they belong to is current.
 */
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"
#include "Runtime/gfxdevice/gles/ConstantBuffersGLES.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"
#include "Runtime/gfxdevice/gles/GLSLAttributes.h"
#include "Runtime/gfxdevice/gles/GLSLCompile.h"
#include "Runtime/gfxdevice/gles/GLSLUniforms.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"

#include <algorithm>
#include <string>

FFProgramGLES::FFProgramGLES(GLuint vertexShader, GLuint fragmentShader)
    : m_VertexShader(vertexShader), m_FragmentShader(fragmentShader)
{
    m_Program = glCreateProgram();
    // Attribute locations take effect when the program is linked, so they are bound before
    // glLinkProgram.
    BindAllAttributes(m_Program);
    glAttachShader(m_Program, vertexShader);
    glAttachShader(m_Program, fragmentShader);
    glLinkProgram(m_Program);
    GLint linked = GL_FALSE;
    glGetProgramiv(m_Program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE)
    {
        PrintProgramInfoLog(m_Program);
        glDeleteProgram(m_Program);
        m_Program = 0;
        return;
    }
    // glUniform1i below writes to the current program, so this one has to be current first.
    GetGLProgramState().SetCurrentProgram(m_Program);
    ScanProgramUniforms(m_Program, m_Params, nullptr, false);
    for (int unit = 0; unit < 8; ++unit)
    {
        // Sampler N reads texture unit N. GL keeps the value with the program, so setting it once
        // is enough; -1 means the linked program has no such active sampler.
        const GLint location = glGetUniformLocation(m_Program, ("u_sampler" + std::to_string(unit)).c_str());
        if (location != -1)
            glUniform1i(location, unit);
    }
    if (IsGfxDeviceCreated())
    {
        for (const GpuProgramParameters::ConstantBuffer& cb : m_Params.GetConstantBuffers())
            GetGfxDevice().RegisterConstantBuffer(cb.m_Name, cb.m_Size);
    }
    m_Params.MakeReady();
    // Locations count from 0, so the largest plus one gives room for each of them.
    m_Cache.Create(m_Params.GetLargestLocation() + 1);
}

FFProgramGLES::~FFProgramGLES()
{
    if (m_Program != 0)
    {
        // GL may reuse the name for a later program. If the tracked state still held it, that
        // program could be taken for current without having been made so.
        if (GetGLProgramState().GetCurrentProgram() == m_Program)
            GetGLProgramState().Invalidate();
        glDeleteProgram(m_Program);
    }
}

void FFProgramGLES::Apply(const BuiltinShaderParamValues& values, ConstantBuffersGLES* constantBuffers)
{
    GetGLProgramState().SetCurrentProgram(m_Program);
    if (constantBuffers != nullptr && GetGraphicsCaps().gles.useUniformBuffers)
        constantBuffers->ResetBindings();
    UploadBuiltinProgramParams(m_Params, values, m_Cache);
}

void UploadBuiltinProgramParams(const GpuProgramParameters& params, const BuiltinShaderParamValues& values,
                                UniformCacheGLES& cache)
{
    for (const GpuProgramParameters::ValueParameter& param : params.GetValueParams())
    {
        const int index = GetPropertyIDIndex(param.m_Name);
        switch (GetPropertyIDTag(param.m_Name))
        {
        case kPropertyTagVector:
            if (param.IsSingleVector() && index < kBuiltinVectorCount)
                cache.Set(param.m_Type != kShaderParamFloat, param.m_Index, values.GetVectorParam(index).GetPtr(),
                          param.m_ColCount);
            break;
        case kPropertyTagMatrix:
            if (index < kBuiltinMatrixCount)
            {
                const float* matrix = values.GetMatrixParam(index).GetPtr();
                if (param.m_RowCount == 3)
                {
                    // The matrix is 16 floats in columns of four. Leaving out 3, 7 and 11 drops
                    // the fourth row, and stopping at 10 drops the fourth column, which holds the
                    // translation: what remains is the upper 3x3 part.
                    const float block[9] = {matrix[0], matrix[1], matrix[2], matrix[4], matrix[5],
                                            matrix[6], matrix[8], matrix[9], matrix[10]};
                    cache.SetMatrix(param.m_Index, 3, block);
                }
                else
                    cache.SetMatrix(param.m_Index, 4, matrix);
            }
            break;
        // A name that carries neither tag is passed over, and its uniform keeps the value it had.
        default: break;
        }
    }
}
