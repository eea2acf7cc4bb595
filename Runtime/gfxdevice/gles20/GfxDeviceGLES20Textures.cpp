// The OpenGL ES 2 device's texture units, texture combiners and user programs.

#include "Runtime/core/memory/AllocationRecord.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles/GlslGpuProgramGLES.h"
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"
#include "Runtime/gfxdevice/gles20/TextureFormatsGLES20.h"
#include "Runtime/gfxdevice/programs/GpuProgramParameters.h"
#include "Runtime/gfxdevice/programs/ShaderPropertyLookup.h"
#include "Runtime/gfxdevice/programs/TextureRecordBinding.h"

#include <algorithm>
#include <cstring>

namespace
{
// A header and its bindings share one allocation: the array is declared with one element, but
// CreateTextureCombiners reserves room for count of them. Such an object must not be copied by
// value, as that would take the first binding only.
struct TextureCombinersGLES20
{
    int count;
    TextureCombinerBinding bindings[1];
};

// Keeps one bit per unit in each mask, set or cleared to match the unit's state. Unit 2 owns bit
// value 4, and the other units' bits stay as they are. Callers must update the state first.
void RefreshUnitMasks(uint32_t& positionMask, uint32_t& normalMask, int unit, const TextureUnitStateGLES& state)
{
    const uint32_t bit = 1u << unit;
    positionMask = state.texGenUsesPosition ? (positionMask | bit) : (positionMask & ~bit);
    normalMask = state.texGenUsesNormal ? (normalMask | bit) : (normalMask & ~bit);
}
} // namespace

// Makes the GL name on first use and stores it in the shared name table, so later calls return the
// same one. An invalid ID without a name gives 0. SetTexture only looks names up, so code that
// edits a texture calls this before BindTextureToEdit.
GLuint GfxDeviceGLES20::EnsureTextureName(TextureID texture)
{
    TextureNameTable& table = GetTextureNameTable();
    GLuint name = static_cast<GLuint>(table.Get(texture));
    if (name == 0 && texture.IsValid())
    {
        glGenTextures(1, &name);
        table.Set(texture, name);
    }
    return name;
}

void GfxDeviceGLES20::SetTexture(int, int unit, int, TextureID texture, int dimension, float)
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    // A texture without a name yields 0, and binding 0 unbinds the target.
    const GLuint name = static_cast<GLuint>(GetTextureNameTable().Get(texture));
    TextureUnitStateGLES& state = m_Units[unit];
    // A unit that holds the texture needs neither its selection nor a bind.
    if (unit < m_UnitsInUse && state.textureName == static_cast<int>(name))
        return;
    // glBindTexture acts on the active unit, so the selection must come before the bind.
    ActivateUnit(unit);
    if (dimension == kTextureDimensionCube)
        glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    else if (dimension == kTextureDimension2D)
        glBindTexture(GL_TEXTURE_2D, name);
    // The texture matrices sent with a draw depend on the units in use and
    // their coordinate generation, not on which texture a unit holds.
    if (unit >= m_UnitsInUse || state.texGen < 0)
        ++m_InstanceGeneration;
    // Raised only after the test above, which needs the old count. With one unit in use, setting
    // unit 2 makes the count 3.
    m_UnitsInUse = std::max(m_UnitsInUse, unit + 1);
    state.textureName = static_cast<int>(name);
    state.dimension = dimension;
    // A negative texGen marks a unit whose coordinate generation was never set; it starts out
    // disabled.
    if (state.texGen < 0)
        TexGenUsage(state, kTexGenDisabled);
    RefreshUnitMasks(m_TexGenPositionMask, m_TexGenNormalMask, unit, state);
}

// m_ActiveUnit mirrors GL's selected unit and saves redundant calls. Code that calls
// glActiveTexture itself must update it too, or a later selection is skipped wrongly.
void GfxDeviceGLES20::ActivateUnit(int unit)
{
    if (m_ActiveUnit == unit)
        return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    m_ActiveUnit = unit;
}

void GfxDeviceGLES20::BindTextureToEdit(TextureID texture, int dimension)
{
    // SetTexture returns early when unit 0 already holds the texture and then leaves another unit
    // selected. The explicit activation makes the following glTex calls reach unit 0 in either
    // case.
    SetTexture(kShaderStageFragment, 0, 0, texture, dimension, 0.0f);
    ActivateUnit(0);
}

void GfxDeviceGLES20::SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                       bool hasMipMap)
{
    // The name must exist before the bind, or the parameters would go to texture 0.
    EnsureTextureName(texture);
    BindTextureToEdit(texture, dimension);
    const GLenum target = dimension == kTextureDimensionCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The level is kept between 1 and the limit: a request of 0 gives 1, and 16 with a limit of 8
    // gives 8.
    if (caps.gles.hasAnisoFilter)
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        static_cast<float>(std::min(std::max(anisoLevel, 1), caps.gles.maxAnisoLevel)));
    // Wrap value 1 clamps to the edge; other values repeat.
    const GLint wrapMode = wrap == 1 ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(target, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, wrapMode);
    // Filter 2 blends between mip levels, so without mips it falls back to bilinear.
    if (!hasMipMap && filter == 2)
        filter = 1;
    const GLint magnification = filter >= 1 ? GL_LINEAR : GL_NEAREST;
    static const GLint kMipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    // Filter 1 gives GL_LINEAR_MIPMAP_NEAREST with mips and plain GL_LINEAR without. A mipmapped
    // minification filter on a texture that lacks its levels would make it incomplete, and GL
    // would not sample it.
    const GLint minification = hasMipMap ? kMipFilters[std::clamp(filter, 0, 2)] : magnification;
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
    BindTextureToEdit(TextureID(), kTextureDimension2D);
}

void GfxDeviceGLES20::SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16])
{
    if (unit < 0 || unit >= kMaxTextureUnits)
        return;
    TextureUnitStateGLES& state = m_Units[unit];
    // Identity again for a unit already at identity changes no matrix.
    if (!(identity && state.identityMatrix && state.texGen == texGen))
        ++m_InstanceGeneration;
    TexGenUsage(state, texGen);
    state.identityMatrix = identity ? 1 : 0;
    if (identity || matrix == nullptr)
        state.matrix = Matrix4x4f::identity;
    else
        std::memcpy(state.matrix.GetPtr(), matrix, sizeof(float) * 16);
    // A 2D matrix is projective unless elements 3, 7, 11 and 15 are 0, 0, 0 and 1. With those
    // values the fourth coordinate stays 1 for an input whose own fourth coordinate is 1, and no
    // divide is needed.
    state.projected = 0;
    if (dimension == kTextureDimension2D && !identity && matrix != nullptr)
        state.projected = !(matrix[3] == 0.0f && matrix[7] == 0.0f && matrix[11] == 0.0f && matrix[15] == 1.0f);
    RefreshUnitMasks(m_TexGenPositionMask, m_TexGenNormalMask, unit, state);
}

// An empty handle tells the caller that the count cannot be served. With 16 vertex attributes, 12
// units pass because 12 + 3 is below 16, while 13 are refused.
TextureCombinersHandle GfxDeviceGLES20::CreateTextureCombiners(int count, const TextureCombinerBinding* bindings,
                                                                const ShaderPropertyLookup*, bool, bool)
{
    // Each unit takes the attribute 3 + unit.
    if (count < 0 || count + 3 >= GetGraphicsCaps().gles.maxVertexAttributes)
        return TextureCombinersHandle();
    // The struct already holds one binding, so three bindings need the struct plus two more.
    // Counts of 0 and 1 both need the struct alone.
    const size_t bytes = sizeof(TextureCombinersGLES20) + sizeof(TextureCombinerBinding) * std::max(count - 1, 0);
    TextureCombinersGLES20* combiners = static_cast<TextureCombinersGLES20*>(::operator new(bytes));
    combiners->count = count;
    // The storage is raw, so each binding is constructed in place.
    for (int i = 0; i < count; ++i)
        new (&combiners->bindings[i]) TextureCombinerBinding(bindings[i]);
    TextureCombinersHandle handle;
    handle.object = combiners;
    return handle;
}

// Pairs with the raw operator new in CreateTextureCombiners; no binding destructors run. Clearing
// the handle makes a second call harmless, since deleting null does nothing.
void GfxDeviceGLES20::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    ::operator delete(combiners.object);
    combiners.object = nullptr;
}

// Looks up the textures and colours in the sheet, then passes plain arrays on, so
// SetTextureCombinersThreadable needs no property sheet.
void GfxDeviceGLES20::SetTextureCombiners(TextureCombinersHandle handle, const ShaderPropertyLookup* sheet)
{
    const TextureCombinersGLES20* combiners = static_cast<const TextureCombinersGLES20*>(handle.object);
    if (combiners == nullptr || sheet == nullptr)
        return;
    // The arrays below have kMaxTextureUnits entries, so further bindings are left out.
    const int count = std::min(combiners->count, static_cast<int>(kMaxTextureUnits));
    TexEnvData textures[kMaxTextureUnits];
    Vector4f colors[kMaxTextureUnits];
    for (int i = 0; i < count; ++i)
    {
        const TextureCombinerBinding& binding = combiners->bindings[i];
        ShaderPropertySource source;
        const void* address = nullptr;
        textures[i] = sheet->GetTexEnvProp(binding.texturePropertyID, kTextureDimension2D, source, address);
        // A negative property ID means that the stage has no constant colour, and zeros are sent.
        colors[i] = binding.constantColorPropertyID >= 0
                        ? sheet->GetVectorProp(binding.constantColorPropertyID, source, address)
                        : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    }
    SetTextureCombinersThreadable(handle, textures, colors);
}

void GfxDeviceGLES20::SetTextureCombinersThreadable(TextureCombinersHandle handle, const TexEnvData* textures,
                                                    const Vector4f* colors)
{
    const TextureCombinersGLES20* combiners = static_cast<const TextureCombinersGLES20*>(handle.object);
    if (combiners == nullptr)
        return;
    // The GPU may offer fewer units than the combiners ask for; the surplus stages are not
    // applied. The upper bound of 16 also keeps the unit shifts below within 32 bits.
    const int count = std::min(combiners->count, std::clamp(GetGraphicsCaps().gles.maxTextureImageUnits, 1, 16));
    if (m_UnitsInUse != count)
        ++m_InstanceGeneration;
    // Lowering the count also stops SetTexture from trusting what the units above it recorded, so
    // their next texture is bound afresh.
    m_UnitsInUse = count;
    m_FFState.textureUnitCount = std::min(count, static_cast<int>(kFFMaxTextureUnits));
    for (int unit = 0; unit < count; ++unit)
    {
        ApplyTextureRecord(unit, unit, textures[unit]);
        TextureUnitStateGLES& state = m_Units[unit];
        const Vector4f& color = colors[unit];
        state.color[0] = color.x;
        state.color[1] = color.y;
        state.color[2] = color.z;
        state.color[3] = color.w;
        // Units past the fixed-function limit get their texture and colour but no combiner.
        if (unit < kFFMaxTextureUnits)
        {
            FixedFunctionStateGLES::TextureUnit& ff = m_FFState.units[unit];
            ff.colorCombiner = combiners->bindings[unit].colorCombiner;
            ff.alphaCombiner = combiners->bindings[unit].alphaCombiner;
        }
    }
    // Units no longer in use must not keep asking for positions or normals through the masks.
    for (int unit = count; unit < 32; ++unit)
    {
        m_TexGenPositionMask &= ~(1u << unit);
        m_TexGenNormalMask &= ~(1u << unit);
    }
    // Choosing combiners drops the user program that SetShadersThreadable stored.
    m_UserProgram = nullptr;
    m_UserParams = nullptr;
    if (m_ActiveUnit != 0)
    {
        glActiveTexture(GL_TEXTURE0);
        m_ActiveUnit = 0;
    }
}

void GfxDeviceGLES20::DeleteTexture(TextureID texture)
{
    TextureNameTable& table = GetTextureNameTable();
    GLuint name = static_cast<GLuint>(table.Get(texture));
    if (name == 0)
        return;
    UnregisterAllocationRecord(TextureAllocationKey(texture));
    // Without this, a new texture that received the same ID and GL name could be sent
    // glTexSubImage2D before it has any storage.
    m_UploadedLevels.Forget(texture);
    glDeleteTextures(1, &name);
    // GL unbinds a deleted texture and may hand its name out again. A unit that still recorded the
    // name would make SetTexture skip the bind for the new owner.
    for (TextureUnitStateGLES& unit : m_Units)
    {
        if (unit.textureName == static_cast<int>(name))
            ResetTextureUnitState(unit);
    }
    // The entry goes last, as the steps above work from the ID and name it links.
    table.Erase(texture);
}

void GfxDeviceGLES20::SetShadersMainThread(GpuProgram* const programs[kShaderStageCount],
                                           const ShaderPropertyLookup* sheet)
{
    GfxThreadableDevice::SetShadersMainThread(programs, sheet);
}

void GfxDeviceGLES20::SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                                           const GpuProgramParameters* const params[kShaderStageCount],
                                           const uint8_t* const paramsBuffer[kShaderStageCount])
{
    // Only the vertex slot is examined. A GLSL program there with parameters becomes the user
    // program; anything else clears it.
    GpuProgram* vertex = programs[kShaderStageVertex];
    if (vertex != nullptr && vertex->GetKind() == kGpuProgramGLSL && params[kShaderStageVertex] != nullptr)
    {
        // The matrices go to each pass's program again: a program made in
        // place of a deleted one may carry its GL name.
        ++m_InstanceGeneration;
        m_UserProgram = static_cast<GlslGpuProgramGLES*>(vertex);
        // Only the pointer is kept, so the parameters must outlive their use here. The values are
        // copied below, which lets the caller reuse its buffer after the call.
        m_UserParams = params[kShaderStageVertex];
        const int size = m_UserParams->GetValuesSize();
        const uint8_t* buffer = paramsBuffer[kShaderStageVertex];
        // Without a buffer the values are zeros of the full size, so offsets into them remain
        // valid.
        if (buffer != nullptr)
            m_UserParamValues.assign(buffer, buffer + size);
        else
            m_UserParamValues.assign(static_cast<size_t>(size), 0);
        return;
    }
    m_UserProgram = nullptr;
    m_UserParams = nullptr;
    m_UserParamValues.clear();
}

void GfxDeviceGLES20::CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters& params)
{
    // For null or a program of another kind, params is left untouched.
    if (program == nullptr || program->GetKind() != kGpuProgramGLSL)
        return;
    static_cast<GlslGpuProgramGLES*>(program)->GetFogVariant(fogMode, params, nullptr);
}

void GfxDeviceGLES20::DestroySubProgram(GpuProgram* program)
{
    // The device's pointers are dropped before the delete, or the next draw would reach freed
    // memory.
    if (program == m_UserProgram)
    {
        m_UserProgram = nullptr;
        m_UserParams = nullptr;
    }
    delete program;
}
