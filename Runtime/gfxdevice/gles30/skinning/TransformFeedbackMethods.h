#pragma once
// How bone matrices reach a skinning program, three rows of four floats per
// bone: plain uniforms for small rigs, a pooled uniform buffer for larger
// ones, and otherwise a float texture three texels wide, one of three used
// in turn so a queued skin never reads a texture being rewritten.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <memory>
#include <vector>

class DataBufferGLES30;

/// Binds a texture to unit 0 through the device's unit cache.
using BindUnitZeroTexture = void (*)(void* device, GLuint texture);

class TFMethod
{
public:
    enum Kind
    {
        kUniform = 0,
        kUniformBuffer = 1,
        kTexture = 2,
    };

    explicit TFMethod(Kind kind) : m_Kind(kind) {}
    virtual ~TFMethod() = default;
    /// Where the floats of the bone rows go.
    virtual float* MapBones(int floatCount) = 0;
    virtual void UnmapBones() = 0;
    virtual void Bind(GLint bonesLocation) = 0;
    virtual void Unbind() = 0;
    virtual bool CanHold(int boneCount) const = 0;
    Kind GetKind() const { return m_Kind; }

private:
    Kind m_Kind;
};

/// The driver's limits the choice reads, asked once per context.
struct TFMethodLimits
{
    int maxVertexUniformComponents = 0;
    int maxUniformBlockSize = 0;
    int maxTextureSize = 0;
    /// The uniform-buffer method is allowed (not on Adreno).
    bool uniformBuffersAllowed = true;

    static TFMethodLimits FromCurrentContext();
};

/// The cheapest method that holds the rounded bone count.
std::unique_ptr<TFMethod> ChooseTFMethod(int boneCount, const TFMethodLimits& limits, BindUnitZeroTexture bindTexture,
                                         void* device);
/// Whether a method of the kind can hold the count under the limits.
bool TFMethodCanHold(TFMethod::Kind kind, int boneCount, const TFMethodLimits& limits);
