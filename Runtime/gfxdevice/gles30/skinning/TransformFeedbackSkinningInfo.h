#pragma once
// A mesh skinned on the GPU by transform feedback: its source vertices with
// their bone influences in a GL buffer, the bone method and program its rig
// needs, and the transform feedback object that writes position, normal and
// tangent interleaved into the first vertex stream of its VBO. Skins of a
// frame are queued and run together, sorted by program. Main thread.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackMethods.h"
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackPrograms.h"

#include <cstdint>
#include <memory>

class VBO;

/// What the skinning needs of the device that owns it.
struct TransformFeedbackDeviceHooks
{
    void* device = nullptr;
    BindUnitZeroTexture bindUnitZeroTexture = nullptr;
    /// The GL buffer the VBO's first stream is drawn from; 0 when it has none.
    GLuint (*transformFeedbackTarget)(VBO* vbo) = nullptr;
};

class TransformFeedbackSkinningInfo : public GPUSkinningInfo
{
public:
    explicit TransformFeedbackSkinningInfo(const TransformFeedbackDeviceHooks& hooks);
    ~TransformFeedbackSkinningInfo() override;

    int GetVertexCount() const { return m_VertexCount; }
    uint32_t GetChannelMap() const { return m_ChannelMask; }
    int GetStride() const { return m_Stride; }
    VBO* GetDestVBO() const { return m_DestVBO; }
    int GetBonesPerVertex() const { return m_BonesPerVertex; }
    void SetVertexCount(int count) { m_VertexCount = count; }
    void SetChannelMap(uint32_t mask) { m_ChannelMask = mask; }
    void SetStride(int stride) { m_Stride = stride; }
    void SetDestVBO(VBO* vbo) { m_DestVBO = vbo; }
    void SetBonesPerVertex(int bones) { m_BonesPerVertex = bones; }

    /// The vertices (stride bytes each) and their influences (4, 16 or 32
    /// bytes each) into the source buffer, when it was made or grown or dirty is set.
    void UpdateSourceData(const void* vertices, const void* influences, bool dirty);
    /// The bone rows of the first count matrices (rounded up to eight bones).
    void UpdateSourceBones(int count, const Matrix4x4f* matrices);
    /// Queues the skin; with lastThisFrame every queued skin runs.
    void SkinMesh(bool lastThisFrame);

    int GetRoundedBoneCount() const { return m_BoneCount; }
    const TFMethod* GetMethod() const { return m_Method.get(); }
    const TransformFeedbackProgram* GetProgram() const { return m_Program; }
    GLuint GetVertexArray() const { return m_VertexArray; }
    GLuint GetSourceBuffer() const { return m_SourceBuffer; }

    /// Skins queued and not yet run (tests).
    static int GetPendingCount();
    /// Replaces the driver's limits when choosing methods (tests); null: the driver's.
    static void OverrideMethodLimits(const TFMethodLimits* limits);

private:
    int WordsPerVertex() const;
    void MakeProgramAndVertexArray();
    /// Runs every queued skin (rasterisation off).
    static void RunPending();

    TransformFeedbackDeviceHooks m_Hooks;
    int m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int m_Stride = 0;
    VBO* m_DestVBO = nullptr;
    int m_BonesPerVertex = 4;

    GLuint m_SourceBuffer = 0;
    size_t m_SourceCapacity = 0;
    std::unique_ptr<TFMethod> m_Method;
    int m_BoneCount = 0;
    GLuint m_VertexArray = 0;
    GLuint m_TransformFeedback = 0;
    const TransformFeedbackProgram* m_Program = nullptr;
};
