/*
 * Carries bone rows to a skinning program by uniforms, a uniform buffer or a texture, behind one
 * interface. A skin calls MapBones, writes its floats, then calls UnmapBones, Bind, draws and
 * calls Unbind. The buffer fallback and the texture method stage their rows in one shared array,
 * so one skin must be unmapped before the next is mapped. The choice among the three depends on
 * the bone count and the context's limits.
 */
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackMethods.h"

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles30/DataBufferGLES30.h"

namespace
{
/// The bone rows of the methods that stage them on the CPU share one array.
std::vector<float>& SharedRows(int floatCount)
{
    // Grows and never shrinks, so SharedRows(0) returns the array untouched; UnmapBones uses that
    // to read back what was written after MapBones.
    static std::vector<float> rows;
    if (rows.size() < static_cast<size_t>(floatCount))
        rows.resize(static_cast<size_t>(floatCount));
    return rows;
}

// Keeps its own rows until Bind, where glUniform4fv writes them to the program in use; the
// skinning program must therefore be current by then.
class UniformTFMethod : public TFMethod
{
public:
    explicit UniformTFMethod(const TFMethodLimits& limits) : TFMethod(kUniform), m_Limits(limits) {}
    float* MapBones(int floatCount) override
    {
        // The size must match exactly, since Bind derives the vector count from it: 20 bones are
        // 240 floats, hence 60 vectors.
        if (m_Rows.size() != static_cast<size_t>(floatCount))
            m_Rows.resize(static_cast<size_t>(floatCount));
        return m_Rows.data();
    }
    void UnmapBones() override {}
    void Bind(GLint location) override
    {
        glUniform4fv(location, static_cast<GLsizei>(m_Rows.size() / 4), m_Rows.data());
    }
    void Unbind() override {}
    bool CanHold(int boneCount) const override { return TFMethodCanHold(kUniform, boneCount, m_Limits); }

private:
    TFMethodLimits m_Limits;
    std::vector<float> m_Rows;
};

class UniformBufferTFMethod : public TFMethod
{
public:
    explicit UniformBufferTFMethod(const TFMethodLimits& limits) : TFMethod(kUniformBuffer), m_Limits(limits) {}
    ~UniformBufferTFMethod() override { ReleaseBuffer(); }
    float* MapBones(int floatCount) override
    {
        // Gives back a buffer left from a mapping that never reached Unbind, before the pointer is
        // overwritten.
        ReleaseBuffer();
        m_Size = floatCount * 4;
        m_Buffer = DataBufferPoolGLES30::Get().AcquireBuffer(m_Size, kDataBufferDynamicUniform);
        m_Mapped = GetGraphicsCaps().gles.useMapBufferForWrites;
        if (m_Mapped)
        {
            void* memory = m_Buffer->Map(0, m_Size, GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_WRITE_BIT);
            if (memory != nullptr)
                return static_cast<float*>(memory);
            // A failed mapping falls back to the shared array, and clearing the flag makes
            // UnmapBones upload instead of unmapping.
            m_Mapped = false;
        }
        return SharedRows(floatCount).data();
    }
    void UnmapBones() override
    {
        if (m_Buffer == nullptr)
            return;
        if (m_Mapped)
            m_Buffer->Unmap();
        else
            m_Buffer->Upload(0, m_Size, SharedRows(0).data());
        m_Buffer->MarkUpdated();
    }
    void Bind(GLint) override
    {
        // Binding point 0 is the one the programs assign to their MtxBlock, so the location is not
        // needed.
        if (m_Buffer != nullptr)
            glBindBufferBase(GL_UNIFORM_BUFFER, 0, m_Buffer->GetName());
    }
    void Unbind() override
    {
        if (m_Buffer == nullptr)
            return;
        // Marked before the release, which clears the pointer.
        m_Buffer->MarkRendered();
        ReleaseBuffer();
    }
    bool CanHold(int boneCount) const override { return TFMethodCanHold(kUniformBuffer, boneCount, m_Limits); }

private:
    void ReleaseBuffer()
    {
        if (m_Buffer != nullptr)
            m_Buffer->Release();
        m_Buffer = nullptr;
    }

    TFMethodLimits m_Limits;
    DataBufferGLES30* m_Buffer = nullptr;
    int m_Size = 0;
    bool m_Mapped = false;
};

// Stores one bone per texture row, each of its three texels holding one row of four floats.
// Creation and destruction both call GL, so the context must be current for them.
class TextureTFMethod : public TFMethod
{
public:
    TextureTFMethod(const TFMethodLimits& limits, BindUnitZeroTexture bind, void* device)
        : TFMethod(kTexture), m_Limits(limits), m_BindTexture(bind), m_Device(device)
    {
        glGenTextures(3, m_Textures);
    }
    ~TextureTFMethod() override { glDeleteTextures(3, m_Textures); }
    float* MapBones(int floatCount) override
    {
        // Twelve floats make a bone: 360 floats give 30 rows.
        m_Rows = floatCount / 12;
        return SharedRows(floatCount).data();
    }
    void UnmapBones() override
    {
        m_BindTexture(m_Device, m_Textures[m_Current]);
        const float* rows = SharedRows(0).data();
        if (m_Heights[m_Current] < m_Rows)
        {
            // Nearest filtering keeps neighbouring bones from blending, and 32-bit float textures
            // are not filterable in plain ES 3.0. Limiting the levels to 0 makes the texture
            // complete without mipmaps.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, m_Rows, 0, GL_RGBA, GL_FLOAT, rows);
        }
        else
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 3, m_Rows, GL_RGBA, GL_FLOAT, rows);
        m_Heights[m_Current] = m_Rows;
    }
    void Bind(GLint) override { m_BindTexture(m_Device, m_Textures[m_Current]); }
    void Unbind() override
    {
        m_BindTexture(m_Device, 0);
        // Advances here and not in UnmapBones, so that the upload and Bind use the same texture.
        m_Current = (m_Current + 1) % 3;
    }
    bool CanHold(int boneCount) const override { return TFMethodCanHold(kTexture, boneCount, m_Limits); }

private:
    TFMethodLimits m_Limits;
    BindUnitZeroTexture m_BindTexture;
    void* m_Device;
    GLuint m_Textures[3] = {0, 0, 0};
    int m_Heights[3] = {0, 0, 0};
    int m_Current = 0;
    int m_Rows = 0;
};
} // namespace

TFMethodLimits TFMethodLimits::FromCurrentContext()
{
    TFMethodLimits limits;
    glGetIntegerv(GL_MAX_VERTEX_UNIFORM_COMPONENTS, &limits.maxVertexUniformComponents);
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &limits.maxUniformBlockSize);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limits.maxTextureSize);
    limits.uniformBuffersAllowed = !GetGraphicsCaps().gles.isAdreno;
    return limits;
}

bool TFMethodCanHold(TFMethod::Kind kind, int boneCount, const TFMethodLimits& limits)
{
    switch (kind)
    {
    // Four components make a vector, ten vectors are held back and a bone takes three. With 1024
    // components, (256 - 10) / 3 is 82, and the strict comparison admits at most 81 bones.
    case TFMethod::kUniform: return boneCount < (limits.maxVertexUniformComponents / 4 - 10) / 3;
    case TFMethod::kUniformBuffer:
        // A bone is 12 floats, or 48 bytes, so a 16384-byte block holds 341 bones.
        return limits.uniformBuffersAllowed && limits.maxUniformBlockSize / 48 >= boneCount;
    default: return boneCount <= limits.maxTextureSize;
    }
}

std::unique_ptr<TFMethod> ChooseTFMethod(int boneCount, const TFMethodLimits& limits, BindUnitZeroTexture bindTexture,
                                         void* device)
{
    // The order of the tests is the preference. With 1024 uniform components and 16384-byte
    // blocks, 100 bones fail the first test and take the uniform buffer, or the texture where
    // uniform buffers are not allowed.
    if (TFMethodCanHold(TFMethod::kUniform, boneCount, limits))
        return std::make_unique<UniformTFMethod>(limits);
    if (TFMethodCanHold(TFMethod::kUniformBuffer, boneCount, limits))
        return std::make_unique<UniformBufferTFMethod>(limits);
    return std::make_unique<TextureTFMethod>(limits, bindTexture, device);
}
