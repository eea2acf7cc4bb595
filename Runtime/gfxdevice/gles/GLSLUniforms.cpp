/*
 * Walks the active uniforms of a linked program and turns the usable ones into vector, matrix or
 * texture parameters. Uniform blocks are registered first, because their members are then added
 * with the block's index. A uniform passes through the alias table for its engine name, through
 * FindPlace for its location or byte offset, and through the type tables for its shape. The driver
 * is asked by the program's own name, while the engine's name goes into the parameter list. The
 * alias table is built on first use and kept between calls.
 */
#include "Runtime/gfxdevice/gles/GLSLUniforms.h"

#include "Runtime/core/utilities/GLSLUtilities.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyIDs.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr GLsizei kNameLimit = 1024;
constexpr int kArrayLimit = 99;

// glName owns its text because some names are put together at run time. engineName is a bare
// pointer in a static table, so the string behind it has to stay alive as long as the table.
struct UniformAlias
{
    std::string glName;
    const char* engineName;
};

const std::vector<UniformAlias>& Aliases()
{
    static const std::vector<UniformAlias> aliases = [] {
        std::vector<UniformAlias> table = {
            {"gl_ProjectionMatrix", GetMatrixName(kBuiltinMatrixProjection)},
            {"gl_NormalMatrix", GetInstanceMatrixName(kInstanceMatrixNormalMatrix)},
            {"gl_ModelViewProjectionMatrix", GetInstanceMatrixName(kInstanceMatrixMVP)},
            {"gl_ModelViewMatrixTranspose", GetInstanceMatrixName(kInstanceMatrixTransposeMV)},
            {"gl_ModelViewMatrixInverseTranspose", GetInstanceMatrixName(kInstanceMatrixInverseTransposeMV)},
            {"gl_ModelViewMatrix", GetInstanceMatrixName(kInstanceMatrixMV)},
        };
        // Adding i to the first enumerator relies on the eight texture matrices being consecutive;
        // the light loop below relies on the same for four lights. Light 2 with "diffuse" gives
        // "_glesLightSource[2].diffuse", paired with the name of kBuiltinLightColor0 + 2.
        for (int i = 0; i < 8; ++i)
            table.push_back({"gl_TextureMatrix" + std::to_string(i), GetInstanceMatrixName(kInstanceMatrixTexture0 + i)});
        const std::pair<const char*, int> lightMembers[] = {
            {"diffuse", kBuiltinLightColor0}, {"position", kBuiltinLightPosition0},
            {"spotDirection", kBuiltinSpotDirection0}, {"atten", kBuiltinLightAtten0}};
        for (const auto& [member, first] : lightMembers)
        {
            for (int light = 0; light < 4; ++light)
                table.push_back({"_glesLightSource[" + std::to_string(light) + "]." + member, GetVectorName(first + light)});
        }
        table.push_back({"_glesLightModel.ambient", GetVectorName(kBuiltinLightModelAmbient)});
        return table;
    }();
    return aliases;
}

struct VectorType
{
    GLenum type;
    ShaderParamType kind;
    int columns;
};

const VectorType kVectorTypes[] = {
    {GL_INT, kShaderParamInt, 1},        {GL_FLOAT, kShaderParamFloat, 1},    {GL_FLOAT_VEC2, kShaderParamFloat, 2},
    {GL_FLOAT_VEC3, kShaderParamFloat, 3}, {GL_FLOAT_VEC4, kShaderParamFloat, 4}, {GL_INT_VEC2, kShaderParamInt, 2},
    {GL_INT_VEC3, kShaderParamInt, 3},   {GL_INT_VEC4, kShaderParamInt, 4},   {GL_BOOL, kShaderParamBool, 1},
    {GL_BOOL_VEC2, kShaderParamBool, 2}, {GL_BOOL_VEC3, kShaderParamBool, 3}, {GL_BOOL_VEC4, kShaderParamBool, 4},
};

// Null is an ordinary answer: the caller then tries the type as a matrix and after that as a
// sampler.
const VectorType* FindVectorType(GLenum type)
{
    for (const VectorType& entry : kVectorTypes)
    {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

// 0 marks a type that is no supported sampler, and the scan leaves such a uniform out.
int SamplerDimension(GLenum type)
{
    switch (type)
    {
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_SHADOW: return kTextureDimension2D;
    case GL_SAMPLER_3D: return kTextureDimension3D;
    case GL_SAMPLER_CUBE:
    case GL_SAMPLER_CUBE_SHADOW: return kTextureDimensionCube;
    default: return 0;
    }
}

// The capability flag alone is not enough, since the entry points are called through pointers that
// may be null. When this is false, uniforms are found by location only.
bool UsesUniformBlocks()
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    return GetGraphicsCaps().gles.useUniformBuffers && entries.glGetActiveUniformBlockiv != nullptr &&
           entries.glGetActiveUniformBlockName != nullptr && entries.glUniformBlockBinding != nullptr &&
           entries.glGetActiveUniformsiv != nullptr;
}

// The old buffers are cleared first, so scanning into the same list again does not pile up
// duplicates. Each block is bound to the binding point of its own index: block 2 reads from
// binding point 2.
void ScanUniformBlocks(GLuint program, GpuProgramParameters& params)
{
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    params.ClearConstantBuffers();
    GLint blocks = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
    for (GLint block = 0; block < blocks; ++block)
    {
        char name[kNameLimit];
        GLsizei length = 0;
        entries.glGetActiveUniformBlockName(program, static_cast<GLuint>(block), kNameLimit, &length, name);
        GLint size = 0;
        entries.glGetActiveUniformBlockiv(program, static_cast<GLuint>(block), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
        entries.glUniformBlockBinding(program, static_cast<GLuint>(block), static_cast<GLuint>(block));
        params.AddConstantBuffer(GetShaderPropertyID(name), size, block);
    }
}

/// Where one uniform lives: its location, or its block and byte offset.
struct UniformPlace
{
    int index = -1;
    // -1 means the uniform is outside any block and index is a location; otherwise index is a byte
    // offset.
    int cbIndex = -1;
    int arrayStride = 0;
};

// A block member has no location, so -1 from glGetUniformLocation is what leads to the block
// queries. With blocks off, -1 is returned as it is, and the caller gets a place with neither
// location nor block.
UniformPlace FindPlace(GLuint program, GLuint uniform, const char* name, bool blocks)
{
    UniformPlace place;
    place.index = glGetUniformLocation(program, name);
    if (place.index != -1 || !blocks)
        return place;
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    GLint block = -1;
    GLint offset = -1;
    GLint stride = 0;
    entries.glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_BLOCK_INDEX, &block);
    entries.glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_OFFSET, &offset);
    entries.glGetActiveUniformsiv(program, 1, &uniform, GL_UNIFORM_ARRAY_STRIDE, &stride);
    place.cbIndex = block;
    place.index = offset;
    place.arrayStride = stride;
    return place;
}
} // namespace

const char* FindGLSLUniformAlias(const char* name)
{
    for (const UniformAlias& alias : Aliases())
    {
        // The whole name has to match, so gl_ModelViewMatrix is not taken for
        // gl_ModelViewMatrixTranspose and the table's order does not matter.
        if (alias.glName == name)
            return alias.engineName;
    }
    return nullptr;
}

void ScanProgramUniforms(GLuint program, GpuProgramParameters& params, ShaderPropertyNameSet* propertyNames,
                         bool assignTextureUnits)
{
    const bool blocks = UsesUniformBlocks();
    if (blocks)
        ScanUniformBlocks(program, params);

    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint uniform = 0; uniform < count; ++uniform)
    {
        char glName[kNameLimit];
        GLsizei length = 0;
        GLint arraySize = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(uniform), kNameLimit, &length, &arraySize, &type, glName);
        // The fog uniforms stay out of the list: ReadUniforms looks up their locations itself, and
        // ApplyProgram fills them from the device's fog settings instead of the value buffer.
        if (std::strcmp(glName, "_velto_FogParams") == 0 || std::strcmp(glName, "_velto_FogColor") == 0)
            continue;
        const char* alias = FindGLSLUniformAlias(glName);
        std::string name = alias != nullptr ? alias : glName;
        // A name still starting with "gl_" after the alias lookup is a GLSL built-in without an
        // engine counterpart.
        if (name.rfind("gl_", 0) == 0)
            continue;

        const UniformPlace place = FindPlace(program, static_cast<GLuint>(uniform), glName, blocks);
        bool endsWithZeroIndex = false;
        const bool isArray = IsArrayUniformName(glName, std::strlen(glName), arraySize, endsWithZeroIndex);
        // The reported size has already served the array test above, so clamping affects just the
        // element loop: of 120 elements, 0 to 98 get parameters.
        if (arraySize > kArrayLimit)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            arraySize = kArrayLimit;
        }
        std::string baseName = glName;
        // "_Colors[0]" becomes "_Colors", the stem from which the element names are built below.
        // An aliased uniform keeps its engine name.
        if (endsWithZeroIndex)
        {
            baseName.resize(baseName.size() - 3);
            if (alias == nullptr)
                name = baseName;
        }

        const VectorType* vector = FindVectorType(type);
        const int matrixSize = type == GL_FLOAT_MAT3 ? 3 : (type == GL_FLOAT_MAT4 ? 4 : 0);
        if (vector == nullptr && matrixSize == 0)
        {
            const int dimension = SamplerDimension(type);
            if (dimension != 0 && assignTextureUnits)
            {
                // Units follow the order of discovery: the first sampler gets 0, the next 1.
                // glUniform1i writes to the current program, which is why the program must be
                // current during the scan.
                const int unit = params.GetTextureParamCount();
                glUniform1i(place.index, unit);
                params.AddTextureParam(unit, -1, name.c_str(), dimension, propertyNames);
            }
            continue;
        }

        auto add = [&](int index) {
            if (vector != nullptr)
                params.AddVectorParam(index, vector->kind, vector->columns, name.c_str(), place.cbIndex, propertyNames);
            else
                params.AddMatrixParam(index, name.c_str(), matrixSize, matrixSize, place.cbIndex, propertyNames);
        };
        if (!isArray)
        {
            add(place.index);
            continue;
        }
        // Arrays go element by element, each under the array's name.
        for (int element = 0; element < arraySize; ++element)
        {
            // Inside a block an element's offset is computed: offset 64 with stride 16 puts
            // element 3 at 112. Outside a block the driver is asked for "_Colors[3]" by name,
            // since locations of neighbouring elements need not be consecutive. An element without
            // a location is still added, with index -1.
            int index = -1;
            if (place.cbIndex >= 0)
                index = place.index + element * place.arrayStride;
            else
                index = glGetUniformLocation(program, (baseName + "[" + std::to_string(element) + "]").c_str());
            add(index);
        }
    }
}
