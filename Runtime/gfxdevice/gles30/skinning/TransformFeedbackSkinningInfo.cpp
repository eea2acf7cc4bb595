/*
 * Skins meshes on the GPU by drawing their vertices as points through a skinning vertex program
 * and capturing the outputs in the destination VBO's buffer. UpdateSourceData must run before the
 * first UpdateSourceBones, because the vertex array that the latter builds refers to the source
 * buffer. UpdateSourceBones picks the bone method, uploads the matrices and finds the program.
 * SkinMesh then adds the object to a queue shared by all instances, and a call with lastThisFrame
 * set draws the whole queue.
 */
#include "Runtime/gfxdevice/gles30/skinning/TransformFeedbackSkinningInfo.h"

#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace
{
using PendingKey = std::pair<const TransformFeedbackProgram*, GLuint>;

// Keyed by program first, so a run visits the skins of one program next to each other. The
// pointers are not owned; the destructor of each info takes its own entries out.
struct PendingSkins
{
    std::map<PendingKey, TransformFeedbackSkinningInfo*> entries;
    int count = 0;
};

PendingSkins& Pending()
{
    static PendingSkins pending;
    return pending;
}

std::optional<TFMethodLimits>& LimitsOverride()
{
    static std::optional<TFMethodLimits> limits;
    return limits;
}

// The result is part of the program key, so steps of eight limit the number of distinct programs:
// 1 to 8 give 8, 9 gives 16, and zero or less gives 0.
int RoundUpToEight(int count)
{
    return (std::max(count, 0) + 7) / 8 * 8;
}
} // namespace

TransformFeedbackSkinningInfo::TransformFeedbackSkinningInfo(const TransformFeedbackDeviceHooks& hooks)
    : m_Hooks(hooks)
{
}

TransformFeedbackSkinningInfo::~TransformFeedbackSkinningInfo()
{
    // A queued pointer to this object would dangle when RunPending reaches it, so its entries go
    // first. erase returns the following entry, which keeps the loop valid.
    PendingSkins& pending = Pending();
    for (auto entry = pending.entries.begin(); entry != pending.entries.end();)
    {
        if (entry->second == this)
        {
            entry = pending.entries.erase(entry);
            --pending.count;
        }
        else
            ++entry;
    }
    if (m_SourceBuffer != 0)
        GLESBufferBindings::DeleteBuffers(1, &m_SourceBuffer);
    if (m_VertexArray != 0)
        GLESBufferBindings::DeleteVertexArrays(1, &m_VertexArray);
    if (m_TransformFeedback != 0)
        glDeleteTransformFeedbacks(1, &m_TransformFeedback);
}

int TransformFeedbackSkinningInfo::WordsPerVertex() const
{
    // In words of four bytes: one index for one bone, two weights and two indices for two, four of
    // each otherwise. A stride of 40 with four bones gives 10 + 8 = 18 words, or 72 bytes per
    // vertex.
    const int bone = m_BonesPerVertex == 1 ? 1 : (m_BonesPerVertex == 2 ? 4 : 8);
    return m_Stride / 4 + bone;
}

void TransformFeedbackSkinningInfo::UpdateSourceData(const void* vertices, const void* influences, bool dirty)
{
    const int words = WordsPerVertex();
    const size_t size = static_cast<size_t>(words) * 4 * static_cast<size_t>(std::max(m_VertexCount, 0));
    bool remade = false;
    if (m_SourceBuffer == 0)
    {
        glGenBuffers(1, &m_SourceBuffer);
        remade = true;
    }
    glBindBuffer(GL_UNIFORM_BUFFER, m_SourceBuffer);
    // Growing reallocates storage under the same buffer name, so a vertex array that already
    // refers to it stays valid. New storage has no contents, hence remade forces the upload below
    // even when dirty is false.
    if (m_SourceCapacity < size)
    {
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(size), nullptr, GL_STATIC_DRAW);
        m_SourceCapacity = size;
        remade = true;
    }
    if (!remade && !dirty)
    {
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        return;
    }
    // The caller's vertex words, then the influences: one index, or the
    // weights followed by the indices.
    const int vertexWords = m_Stride / 4;
    const int influenceBytes = m_BonesPerVertex == 1 ? 4 : (m_BonesPerVertex == 2 ? 16 : 32);
    std::vector<uint32_t> data(static_cast<size_t>(words) * static_cast<size_t>(std::max(m_VertexCount, 0)));
    const uint8_t* source = static_cast<const uint8_t*>(vertices);
    const uint8_t* skin = static_cast<const uint8_t*>(influences);
    for (int vertex = 0; vertex < m_VertexCount; ++vertex)
    {
        uint32_t* out = data.data() + static_cast<size_t>(vertex) * words;
        std::memcpy(out, source + static_cast<size_t>(vertex) * m_Stride, static_cast<size_t>(vertexWords) * 4);
        std::memcpy(out + vertexWords, skin + static_cast<size_t>(vertex) * influenceBytes,
                    static_cast<size_t>(influenceBytes));
    }
    if (GetGraphicsCaps().gles.preferBufferDataUploads)
        glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(size), data.data(), GL_STATIC_DRAW);
    else
        glBufferSubData(GL_UNIFORM_BUFFER, 0, static_cast<GLsizeiptr>(size), data.data());
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
}

void TransformFeedbackSkinningInfo::UpdateSourceBones(int count, const Matrix4x4f* matrices)
{
    const int rounded = RoundUpToEight(count);
    // The program is keyed by the rounded count, so a new count needs another program and vertex
    // array; going from 5 to 7 bones stays at 8 and keeps both. The method survives if it can hold
    // the new count.
    if (rounded != m_BoneCount && m_Method != nullptr)
    {
        if (!m_Method->CanHold(rounded))
            m_Method.reset();
        // Its program changes with the count.
        if (m_VertexArray != 0)
            GLESBufferBindings::DeleteVertexArrays(1, &m_VertexArray);
        m_VertexArray = 0;
    }
    m_BoneCount = rounded;
    if (m_Method == nullptr)
    {
        const TFMethodLimits limits = LimitsOverride() ? *LimitsOverride() : TFMethodLimits::FromCurrentContext();
        m_Method = ChooseTFMethod(rounded, limits, m_Hooks.bindUnitZeroTexture, m_Hooks.device);
    }
    float* rows = m_Method->MapBones(rounded * 12);
    if (rows != nullptr)
    {
        // Each matrix as its first three rows (column-major storage).
        for (int bone = 0; bone < std::min(rounded, count); ++bone)
        {
            // The fourth row is dropped, which leaves 12 floats per bone. Row 1, column 3 is read
            // from m[13] and lands in out[7].
            const float* m = matrices[bone].GetPtr();
            float* out = rows + bone * 12;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    out[row * 4 + column] = m[row + column * 4];
        }
    }
    m_Method->UnmapBones();
    if (m_VertexArray == 0)
        MakeProgramAndVertexArray();
}

void TransformFeedbackSkinningInfo::MakeProgramAndVertexArray()
{
    TransformFeedbackProgramKey key;
    key.channelMask = m_ChannelMask;
    key.bonesPerVertex = m_BonesPerVertex;
    key.methodKind = m_Method->GetKind();
    key.boneCount = m_BoneCount;
    // On failure the vertex array stays 0, so SkinMesh does not queue this object and the next
    // UpdateSourceBones tries again.
    m_Program = FindOrCreateTransformFeedbackProgram(key);
    if (m_Program == nullptr)
        return;
    glGenVertexArrays(1, &m_VertexArray);
    GLESBufferBindings::BindVertexArray(m_VertexArray);
    GLESBufferBindings::BindBuffer(GL_ARRAY_BUFFER, m_SourceBuffer);
    const GLsizei stride = WordsPerVertex() * 4;
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    auto floats = [&](GLint location, GLint size, size_t offset) {
        if (location < 0)
            return;
        glVertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride, at(offset));
        glEnableVertexAttribArray(static_cast<GLuint>(location));
    };
    size_t offset = 0;
    floats(m_Program->vertexLocation, 3, offset);
    offset += 12;
    if (m_ChannelMask & kSkinNormal)
    {
        floats(m_Program->normalLocation, 3, offset);
        offset += 12;
    }
    if (m_ChannelMask & kSkinTangent)
    {
        floats(m_Program->tangentLocation, 4, offset);
        offset += 16;
    }
    // Any other vertex bytes of the caller lie between the channels and the influences.
    offset = static_cast<size_t>(m_Stride / 4) * 4;
    // With position, normal and tangent and a stride of 40, the channels start at 0, 12 and 24,
    // the four weights at 40 and the indices at 56. One bone has no weights, so its index sits
    // right at the stride.
    if (m_BonesPerVertex > 1)
    {
        floats(m_Program->boneWeightsLocation, m_BonesPerVertex, offset);
        offset += static_cast<size_t>(m_BonesPerVertex) * 4;
    }
    if (m_Program->boneIndicesLocation >= 0)
    {
        const GLuint location = static_cast<GLuint>(m_Program->boneIndicesLocation);
        glVertexAttribIPointer(location, m_BonesPerVertex, GL_INT, stride, at(offset));
        glEnableVertexAttribArray(location);
    }
    GLESBufferBindings::BindVertexArray(0);
}

void TransformFeedbackSkinningInfo::SkinMesh(bool lastThisFrame)
{
    if (m_TransformFeedback == 0)
        glGenTransformFeedbacks(1, &m_TransformFeedback);
    PendingSkins& pending = Pending();
    // Without a program (it failed to build) the stream keeps what it had.
    if (m_Program != nullptr && m_VertexArray != 0)
    {
        // Queueing the same skin twice before a run leaves one entry, and the count rises only for
        // a new one.
        if (pending.entries.emplace(PendingKey(m_Program, m_TransformFeedback), this).second)
            ++pending.count;
    }
    if (lastThisFrame)
        RunPending();
}

void TransformFeedbackSkinningInfo::RunPending()
{
    PendingSkins& pending = Pending();
    glEnable(GL_RASTERIZER_DISCARD);
    for (const auto& [key, info] : pending.entries)
    {
        const GLuint destination =
            info->m_Hooks.transformFeedbackTarget != nullptr ? info->m_Hooks.transformFeedbackTarget(info->m_DestVBO) : 0;
        // Without a stream to write to, the skin is skipped, and the clear below drops it from the
        // queue too.
        if (destination == 0)
            continue;
        // The indexed capture buffer binding belongs to the bound transform feedback object, so
        // the object is bound before its buffer.
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, info->m_TransformFeedback);
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, destination);
        GetGLProgramState().SetCurrentProgram(info->m_Program->program);
        info->m_Method->Bind(info->m_Program->bonesLocation);
        GLESBufferBindings::BindVertexArray(info->m_VertexArray);
        // With points each vertex is captured once and in source order, so the output lines up
        // with the source vertices one to one.
        glBeginTransformFeedback(GL_POINTS);
        glDrawArrays(GL_POINTS, 0, info->m_VertexCount);
        glEndTransformFeedback();
        glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
        info->m_Method->Unbind();
        glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    }
    pending.entries.clear();
    pending.count = 0;
    glDisable(GL_RASTERIZER_DISCARD);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
    GLESBufferBindings::BindVertexArray(0);
    glBindBufferBase(GL_TRANSFORM_FEEDBACK_BUFFER, 0, 0);
    glBindTransformFeedback(GL_TRANSFORM_FEEDBACK, 0);
}

int TransformFeedbackSkinningInfo::GetPendingCount()
{
    return Pending().count;
}

void TransformFeedbackSkinningInfo::OverrideMethodLimits(const TFMethodLimits* limits)
{
    // Affects methods chosen from now on; an object keeps the method it has until a new bone count
    // no longer fits it.
    if (limits != nullptr)
        LimitsOverride() = *limits;
    else
        LimitsOverride().reset();
}
