/*
 * Carries the stateful half of the recording device: chunk memory for the dynamic VBO,
 * registration as the current device, and the caches and lists behind the Create calls.
 * Constructing a device makes it current, and destroying it deletes the VBOs still in its list
 * before giving up that place. State objects and listed VBOs belong to the device, so pointers to
 * them must not outlive it.
 */
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"

#include <algorithm>

namespace GfxDeviceTests
{
// The request is noted before the refusal check, so a test can also inspect a chunk that was
// refused. On refusal the out pointers and the previous chunk's memory stay untouched.
bool RecordingDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind,
                                   void** outVertices, void** outIndices)
{
    chunkMask = channelMask;
    chunkMaxVertices = maxVertices;
    chunkMaxIndices = maxIndices;
    chunkKind = kind;
    if (refuseChunks)
        return false;
    // Sized in bytes: a stride of 24 and 4 vertices give 96. The non-zero fill makes bytes the
    // caller never wrote stand out. Refilling may move the storage, so pointers from an earlier
    // chunk end here.
    vertices.assign(static_cast<size_t>(GetChunkStride(channelMask)) * maxVertices, 0xCD);
    indices.assign(maxIndices, 0xCDCD);
    *outVertices = vertices.data();
    // Callers that draw without indices pass no index pointer.
    if (outIndices != nullptr)
        *outIndices = indices.data();
    return true;
}

RecordingGfxDevice::RecordingGfxDevice(int renderer)
{
    SetRenderer(renderer);
    m_IsThreadable = true;
    m_UsesGLClipSpace = true;
    m_UsesHalfTexelOffset = false;
    SetGfxDevice(this);
}

RecordingGfxDevice::~RecordingGfxDevice()
{
    // Fetches the first entry anew each round, so the loop ends only because a deleted VBO leaves
    // the list.
    while (VBO* vbo = GetVBOList().GetFirst())
        delete vbo;
    // A device constructed later may have become current; it then stays so.
    if (IsGfxDeviceCreated() && &GetGfxDevice() == this)
        SetGfxDevice(nullptr);
}

int RecordingGfxDevice::CountCalls(const std::string& name) const
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), name));
}

DeviceBlendState* RecordingGfxDevice::CreateBlendState(const GfxBlendStateDesc& desc)
{
    // Indexing the map inserts an empty pointer for a new descriptor, which is filled once; an
    // equal descriptor later gets the same object back.
    std::unique_ptr<DeviceBlendState>& state = m_BlendStates[desc];
    if (state == nullptr)
        state = std::make_unique<DeviceBlendState>(DeviceBlendState{desc});
    return state.get();
}

DeviceDepthState* RecordingGfxDevice::CreateDepthState(const GfxDepthStateDesc& desc)
{
    std::unique_ptr<DeviceDepthState>& state = m_DepthStates[desc];
    if (state == nullptr)
        state = std::make_unique<DeviceDepthState>(DeviceDepthState{desc});
    return state.get();
}

DeviceStencilState* RecordingGfxDevice::CreateStencilState(const GfxStencilStateDesc& desc)
{
    std::unique_ptr<DeviceStencilState>& state = m_StencilStates[desc];
    if (state == nullptr)
        state = std::make_unique<DeviceStencilState>(DeviceStencilState{desc});
    return state.get();
}

DeviceRasterState* RecordingGfxDevice::CreateRasterState(const GfxRasterStateDesc& desc)
{
    std::unique_ptr<DeviceRasterState>& state = m_RasterStates[desc];
    if (state == nullptr)
        state = std::make_unique<DeviceRasterState>(DeviceRasterState{desc});
    return state.get();
}

void RecordingGfxDevice::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_View = matrix;
    // The matrix is kept twice: the member answers the getters, the built-in parameter is what
    // programs read.
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixView, matrix);
}

void RecordingGfxDevice::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_Projection = matrix;
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixProjection, matrix);
}

void RecordingGfxDevice::SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                             const float matrix[16])
{
    float values[16];
    std::copy(matrix, matrix + 16, values);
    transforms.push_back({unit, dimension, texGen, identity, Matrix4x4f(values)});
}

void RecordingGfxDevice::RegisterConstantBuffer(int nameID, int size)
{
    constantBuffers.emplace_back(nameID, size);
}

VBO* RecordingGfxDevice::CreateVBO()
{
    RecordingVBO* vbo = new RecordingVBO();
    GetWritableVBOList().PushBack(*vbo);
    return vbo;
}
} // namespace GfxDeviceTests
