/*
 * Stands in for a graphics device by keeping what it is told in public members that a test reads
 * back afterwards. Drawing code reaches it as the current device, obtains VBOs or the dynamic VBO
 * from it, and its arguments end up in lists, counters or last-value fields. Matrices, fog, lights
 * and state objects are really kept, since calling code reads them back; many other operations do
 * nothing or return a neutral result. The lists and counters run on for the life of the object, so
 * a test that wants a fresh count must clear them or make a new device.
 */
#pragma once
// A device for the tests of the device interface and of the code above it:
// every operation the concrete devices would implement is recorded (its name
// in a call log, and the arguments the tests look at), none talks to a GPU.
// Its VBOs and dynamic VBO keep what they were asked to draw.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/StateDescLess.h"
#include "Runtime/gfxdevice/buffers/BufferedVBO.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace GfxDeviceTests
{
/// A VBO over the base CPU copy; draws are kept.
class RecordingVBO : public BufferedVBO
{
public:
    // One DrawCustomIndexed call, with its own copy of the indices, so it stays readable after the
    // caller's array is gone.
    struct Draw
    {
        std::vector<uint16_t> indices;
        int topology;
        uint32_t firstVertex;
        uint32_t vertexRangeEnd;
        uint32_t vertexCount;
    };

    // Goes straight to the base class's CPU copy; there is no second, GPU-side buffer to keep in
    // step.
    void UploadVertexData(const VertexBufferData& data) override { UpdateVertexData(data); }
    void UploadIndexData(const uint16_t* indices, int count) override { m_Indices.assign(indices, indices + count); }
    // Leaves no trace in draws: a test that looks there sees custom indexed draws only.
    void DrawIndexed(const ChannelAssigns&, uint32_t, uint32_t, int, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const ChannelAssigns&, const uint16_t* indices, uint32_t indexCount, int topology,
                           uint32_t firstVertex, uint32_t vertexRangeEnd, uint32_t vertexCount) override
    {
        // Copies indexCount entries from the pointer, so the caller must supply at least that
        // many; a count of zero gives an entry with an empty list.
        draws.push_back({std::vector<uint16_t>(indices, indices + indexCount), topology, firstVertex, vertexRangeEnd,
                         vertexCount});
    }
    // Never reports a loss, so restores rises only when RestoreBuffers is called, not because a
    // buffer was found missing.
    bool HasLostVertexBuffer() const override { return false; }
    void RestoreBuffers() override { ++restores; }
    void ForgetBuffers() override { ++forgets; }

    std::vector<Draw> draws;
    int restores = 0;
    int forgets = 0;

private:
    std::vector<uint16_t> m_Indices;
};

/// A dynamic VBO whose chunk is plain memory; refuses chunks when told to.
class RecordingDynamicVBO : public DynamicVBO
{
public:
    bool GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int kind, void** outVertices,
                  void** outIndices) override;
    // Notes how much of the chunk was used but does not shrink it: after asking for 100 vertices
    // and releasing 24, vertices still holds 100 strides, of which the first 24 matter.
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        releasedVertices = vertexCount;
        releasedIndices = indexCount;
    }
    void DrawChunk(const ChannelAssigns&) override { ++drawCount; }
    void RecreateBuffers() override { ++recreations; }

    // Set by a test to make GetChunk return false, which exercises the caller's path for a failed
    // chunk.
    bool refuseChunks = false;
    uint32_t chunkMask = 0;
    uint32_t chunkMaxVertices = 0;
    uint32_t chunkMaxIndices = 0;
    // Stays -1 until the first GetChunk, which tells "never asked" apart from a request of kind 0.
    int chunkKind = -1;
    // Raw bytes laid out by the stride of chunkMask; a test has to step through them with that
    // stride.
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    uint32_t releasedVertices = 0;
    uint32_t releasedIndices = 0;
    int drawCount = 0;
    int recreations = 0;
};

// Only one device is current at a time, so constructing a second one takes the place of the first
// without destroying it.
class RecordingGfxDevice : public GfxThreadableDevice
{
public:
    /// Becomes the current device; renderer is the code it reports.
    explicit RecordingGfxDevice(int renderer = kGfxRendererOpenGLES20);
    ~RecordingGfxDevice() override;

    // The arguments of one SetTexture call in the order given, with nothing merged: setting the
    // same unit twice leaves two entries.
    struct SetTextureCall
    {
        int stage;
        int unit;
        int samplerUnit;
        TextureID texture;
        int dimension;
        float bias;
    };
    struct TextureTransformCall
    {
        int unit;
        int dimension;
        int texGen;
        bool identity;
        Matrix4x4f matrix;
    };

    // Names in call order, entered only by methods that go through Record. SetTexture and
    // ImmediateVertex, for example, fill their own lists instead, so counting their names here
    // gives 0.
    std::vector<std::string> calls;
    std::vector<SetTextureCall> textures;
    std::vector<TextureTransformCall> transforms;
    std::vector<Vector3f> immediateVertices;
    /// The normal current at each immediate vertex.
    std::vector<Vector3f> immediateNormals;
    // Holds until the next ImmediateNormal, also across ImmediateBegin and ImmediateEnd; a batch
    // that sets no normal inherits the last one.
    Vector3f currentNormal = Vector3f(0.0f, 0.0f, 0.0f);
    // The mode of the latest ImmediateBegin, or -1 before the first. ImmediateEnd does not reset
    // it.
    int immediateMode = -1;
    int normalizationMode = -1;
    bool backface = false;
    int invalidations = 0;
    RecordingDynamicVBO dynamicVBO;

    /// How often the name is in the call log.
    int CountCalls(const std::string& name) const;
    /// Sets the fog the programs see, as EnableFog would.
    void SetFog(const GfxFogParams& fog) { SetFogParams(fog); }

    // Counted and logged, so the counter gives the total while the log shows where the call fell
    // among the others.
    void InvalidateState() override { ++invalidations; Record("InvalidateState"); }
    void Clear(uint32_t, const float[4], float, int) override { Record("Clear"); }
    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    // The log tells that a state was set, not which one: the pointer and the blend factor are
    // dropped.
    void SetBlendState(const DeviceBlendState*, float) override { Record("SetBlendState"); }
    void SetRasterState(const DeviceRasterState*) override { Record("SetRasterState"); }
    void SetDepthState(const DeviceDepthState*) override { Record("SetDepthState"); }
    void SetStencilState(const DeviceStencilState*, int) override { Record("SetStencilState"); }
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool) override {}
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }
    // Logged, unlike the view and projection setters, and kept in the member alone without writing
    // a built-in parameter here.
    void SetWorldMatrix(const Matrix4x4f& matrix) override { m_World = matrix; Record("SetWorldMatrix"); }
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    // Multiplied afresh at each call, so it is right whichever of the two matrices was set last.
    void GetWorldViewMatrix(Matrix4x4f& out) const override { out = m_View * m_World; }
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override { return m_View; }
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    // The same matrix as the plain projection: this device makes no clip-space adjustment, so both
    // getters agree.
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    // Keeps the last values only; normalizationMode is -1 until the first call.
    void SetNormalizationBackface(int mode, bool face) override
    {
        normalizationMode = mode;
        backface = face;
    }
    void SetFFLighting(bool, bool, int) override {}
    void SetMaterial(const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, const ColorRGBAf&, float) override {}
    void SetColor(const ColorRGBAf&) override {}
    void SetViewport(int, int, int, int) override {}
    // All four values are zero whatever SetViewport was given, so code that saves and restores the
    // viewport gets an empty rectangle back.
    void GetViewport(int out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0; }
    void SetScissorRect(int, int, int, int) override {}
    void DisableScissor() override {}
    bool IsScissorEnabled() const override { return false; }
    void GetScissorRect(int out[4]) const override { out[0] = out[1] = out[2] = out[3] = 0; }
    TextureCombinersHandle CreateTextureCombiners(int, const TextureCombinerBinding*, const ShaderPropertyLookup*, bool,
                                                  bool) override
    {
        return TextureCombinersHandle();
    }
    // Resets the caller's handle to the default one, the same value CreateTextureCombiners
    // returns.
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override { combiners = TextureCombinersHandle(); }
    void SetTextureCombiners(TextureCombinersHandle, const ShaderPropertyLookup*) override {}
    void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension, float bias) override
    {
        textures.push_back({stage, unit, samplerUnit, texture, dimension, bias});
    }
    void SetTextureParams(TextureID, int, int, int, int, bool) override {}
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    void ReservedSlot50(void*) override {}
    bool IsShaderActive(int) const override { return false; }
    void DestroySubProgram(GpuProgram*) override {}
    void RegisterConstantBuffer(int nameID, int size) override;
    void DisableLights(int) override {}
    void SetLight(int light, const GfxVertexLight& data) override { SetupVertexLight(light, data); }
    void SetAmbient(const Vector4f&) override {}
    // Fog goes to the base class's parameters, the same place SetFog writes; DisableFog puts
    // default-constructed parameters there.
    void EnableFog(const GfxFogParams& fog) override { SetFogParams(fog); }
    void DisableFog() override { SetFogParams(GfxFogParams()); }
    VBO* CreateVBO() override;
    // Deletes at once. The destructor walks the same list later, so the VBO must leave it on
    // deletion or it would be deleted twice.
    void DeleteVBO(VBO* vbo) override { delete vbo; }
    // One object for the device's whole life, so a reference or a refuseChunks setting stays good
    // across calls.
    DynamicVBO& GetDynamicVBO() override { return dynamicVBO; }
    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}
    // Surface creation yields null, so code under test sees no render surface; SetRenderTargets
    // still logs its name, without its arguments.
    RenderSurfaceHandle CreateRenderColorSurface(TextureID, int, int, int, int, int, uint32_t) override
    {
        return nullptr;
    }
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID, int, int, int, int, int, uint32_t) override
    {
        return nullptr;
    }
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override { surface = nullptr; }
    void SetRenderTargets(int, RenderSurfaceHandle*, RenderSurfaceHandle, int, int) override
    {
        Record("SetRenderTargets");
    }
    void ResolveColorSurface(RenderSurfaceHandle, RenderSurfaceHandle) override {}
    void DiscardContents(RenderSurfaceHandle&) override {}
    RenderSurfaceHandle GetActiveRenderColorSurface(int) override { return nullptr; }
    RenderSurfaceHandle GetActiveRenderDepthSurface() override { return nullptr; }
    void ReservedSlot100(int) override {}
    void UploadTexture2D(TextureID, int, const uint8_t*, int, int, int, TextureFormat, int, uint32_t, int, int,
                         int) override
    {
    }
    void UploadTextureSubData2D(TextureID, const uint8_t*, int, int, int, int, int, int, TextureFormat, int) override {}
    void UploadTextureCube(TextureID, const uint8_t*, int, int, int, TextureFormat, int, uint32_t, int) override {}
    void UploadTexture3D(TextureID, const uint8_t*, int, int, int, int, TextureFormat, int, uint32_t) override {}
    void DeleteTexture(TextureID) override {}
    bool ManagesFrameStats() const override { return true; }
    // Begin and end only flip the base class's frame flag and are not logged; PresentFrame is the
    // one of the three that shows up in calls.
    void BeginFrame() override { m_InsideFrame = true; }
    void EndFrame() override { m_InsideFrame = false; }
    void PresentFrame() override { Record("PresentFrame"); }
    bool IsValidState() override { return true; }
    void FinishRendering() override {}
    // Pushes to both lists together, so entry i of one belongs to entry i of the other. One
    // ImmediateNormal(0, 0, -1) followed by two vertices gives two vertices and two copies of that
    // normal.
    void ImmediateVertex(float x, float y, float z) override
    {
        immediateVertices.emplace_back(x, y, z);
        immediateNormals.push_back(currentNormal);
    }
    void ImmediateNormal(float x, float y, float z) override
    {
        Record("ImmediateNormal");
        currentNormal = Vector3f(x, y, z);
    }
    void ImmediateColor(float, float, float, float) override {}
    void ImmediateTexCoordAll(float, float, float) override {}
    void ImmediateTexCoord(int, float, float, float) override {}
    // Does not empty the vertex lists: two batches of 4 vertices leave 8 entries, the second batch
    // starting at index 4.
    void ImmediateBegin(int mode) override
    {
        immediateMode = mode;
        Record("ImmediateBegin");
    }
    void ImmediateEnd() override { Record("ImmediateEnd"); }
    // Reports failure and leaves the caller's pixels unwritten, as does ReadbackImage below.
    bool CaptureScreenshot(int, int, int, int, uint8_t*) override { return false; }
    bool ReadbackImage(ImageReference&, int, int, int, int, int, int) override { return false; }
    void GrabIntoRenderTexture(RenderSurfaceHandle, RenderSurfaceHandle, int, int, int, int) override {}
    void PrepareDraw(bool) override {}
    bool UnitTexGenUsesPosition(int) const override { return false; }
    bool UnitTexGenUsesNormal(int) const override { return false; }
    bool AnyTexGenUsesPosition() const override { return false; }
    bool AnyTexGenUsesNormal() const override { return false; }
    /// As the ES 3 device does it: everything reloaded, the buffers restored.
    void ReloadResources() override
    {
        ReloadEngineResources(kGfxReloadAll);
        RestoreAllVBOs();
    }
    using GfxDevice::ForgetAllVBOBuffers;
    using GfxDevice::ReloadEngineResources;
    void SetTextureCombinersThreadable(TextureCombinersHandle, const TexEnvData*, const Vector4f*) override {}
    void SetShadersThreadable(GpuProgram* const[kShaderStageCount], const GpuProgramParameters* const[kShaderStageCount],
                              const uint8_t* const[kShaderStageCount]) override
    {
    }
    void CreateShaderParameters(GpuProgram*, int, GpuProgramParameters&) override {}

    /// The constant buffers announced: (name ID, size).
    std::vector<std::pair<int, int>> constantBuffers;

private:
    // The log stores a string of its own, and CountCalls compares whole names, so the text must
    // match the method name exactly.
    void Record(const char* name) { calls.emplace_back(name); }

    // The three matrices start as identity, so the getters give usable values before any setter
    // has run.
    Matrix4x4f m_World = Matrix4x4f::identity;
    Matrix4x4f m_View = Matrix4x4f::identity;
    Matrix4x4f m_Projection = Matrix4x4f::identity;
    // One state per distinct descriptor, as a real device keeps them: a
    // device that made one per call grew with every shader built on it.
    std::map<GfxBlendStateDesc, std::unique_ptr<DeviceBlendState>, BytewiseLess<GfxBlendStateDesc>> m_BlendStates;
    // The map owns the states through pointers, so the address handed out stays the same when
    // further descriptors are added, and lasts until the device is destroyed.
    std::map<GfxDepthStateDesc, std::unique_ptr<DeviceDepthState>, BytewiseLess<GfxDepthStateDesc>> m_DepthStates;
    std::map<GfxStencilStateDesc, std::unique_ptr<DeviceStencilState>, BytewiseLess<GfxStencilStateDesc>>
        m_StencilStates;
    std::map<GfxRasterStateDesc, std::unique_ptr<DeviceRasterState>, BytewiseLess<GfxRasterStateDesc>> m_RasterStates;
};
} // namespace GfxDeviceTests
