#pragma once
// The skinning programs of the OpenGL ES 3 device: a vertex program per
// combination of source channels, bones per vertex, bone-upload method and
// rounded bone count, whose outputs transform feedback captures interleaved
// (position, normal, tangent); one fragment shader serves them all. Kept for
// the device's life; main thread.

#include "Runtime/gfxdevice/gles/GLESIncludes.h"

#include <cstdint>
#include <string>

/// Channel-mask bits of the skinning source.
enum SkinningChannelBits
{
    kSkinPosition = 1 << 0,
    kSkinNormal = 1 << 1,
    kSkinTangent = 1 << 5,
};

struct TransformFeedbackProgramKey
{
    uint32_t channelMask = 0;
    int bonesPerVertex = 0;
    int methodKind = 0;
    int boneCount = 0;

    bool operator<(const TransformFeedbackProgramKey& other) const;
};

struct TransformFeedbackProgram
{
    GLuint program = 0;
    GLuint vertexShader = 0;
    /// The uniform location, or the block index for the uniform-buffer method.
    GLint bonesLocation = -1;
    GLint vertexLocation = -1;
    GLint normalLocation = -1;
    GLint tangentLocation = -1;
    GLint boneIndicesLocation = -1;
    GLint boneWeightsLocation = -1;
};

/// The vertex program text of the key.
std::string TransformFeedbackVertexText(const TransformFeedbackProgramKey& key);
/// The key's program, made on first use; null when it does not compile or link (reported).
const TransformFeedbackProgram* FindOrCreateTransformFeedbackProgram(const TransformFeedbackProgramKey& key);
/// Deletes every program, their shaders and the shared fragment shader.
void ClearTransformFeedbackPrograms();
/// Programs in the cache (tests).
size_t GetTransformFeedbackProgramCount();
