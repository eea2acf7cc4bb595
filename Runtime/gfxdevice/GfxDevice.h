#pragma once
// The engine's one graphics device: every draw, state change, texture upload
// and render-target switch goes through the device object GetGfxDevice
// returns. Renderers, materials, cameras and the player loop include this
// header and nothing else of the module.
//
// The operations are virtual and keep their order (the numbers in the
// comments are their places in the table; the OpenGL ES devices implement
// them all). This class implements what does not depend on the graphics API:
// the built-in shader parameter values shared by all programs, frame
// statistics, static and dynamic batching, CPU skinning jobs, immediate
// shapes, the TextureID to native-name table, texture-ID allocation, plug-in
// events, and the error answers for features no device here supports
// (recording, compute, random-write targets, sparse textures).
//
// Main thread only, with two exceptions: skinning jobs run on worker threads
// and write only into vertex streams mapped before they were queued, and
// AllocTextureID may be called by loading threads.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/memory/dynamic_array.h"
#include "Runtime/gfxdevice/GfxDeviceStats.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TexEnvData.h"
#include "Runtime/gfxdevice/buffers/VBO.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamIndices.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamValues.h"
#include "Runtime/image/formats/TextureFormat.h"

#include <cstdint>
#include <string>

class ChannelAssigns;
class DynamicVBO;
class GpuProgram;
class GpuProgramCreateInfo;
class GpuProgramParameters;
class ImageReference;
class ShaderPropertyLookup;

/// A skin request of a skinned mesh as the device handles it: the renderers
/// fill it and give the two functions that skin and finish it.
struct SkinMeshInfo
{
    /// Where the skinned vertices go; SkinMesh replaces it with the mapped stream.
    void* outVertices = nullptr;
    int vertexCount = 0;
    /// The renderer's own request data.
    void* request = nullptr;
    /// Skins the vertices (on a worker thread).
    void (*deform)(SkinMeshInfo& info) = nullptr;
    /// Frees what the request holds; run on the main thread after the job.
    void (*release)(SkinMeshInfo& info) = nullptr;
};

/// A mesh skinned on the GPU; the devices that can make one derive it.
class GPUSkinningInfo
{
public:
    virtual ~GPUSkinningInfo() = default;
};

/// The texture combiners of a fixed-function pass as the device keeps them.
struct TextureCombinersHandle
{
    void* object = nullptr;
    bool IsValid() const { return object != nullptr; }
};

/// One texture stage of a fixed-function pass, as materials describe it.
struct TextureCombinerBinding
{
    int32_t texturePropertyID = -1;
    /// Combiner words of the colour and the alpha stage.
    uint32_t colorCombiner = 0;
    uint32_t alphaCombiner = 0;
    int32_t constantColorPropertyID = -1;
    int32_t texGen = kTexGenDisabled;
};

/// A plug-in's render-event callback: the event ID from the script.
using PluginRenderEventCallback = void (*)(int eventID);

/// What a device's ReloadResources asks of the modules above it when the API
/// context was replaced; each module fills its entry (null: nothing to redo).
struct GfxDeviceResourceReloaders
{
    /// Every texture object unloaded from the device and/or uploaded again.
    void (*reloadTextures)(bool unload, bool upload) = nullptr;
    /// Shaders and materials rebuild their device objects.
    void (*recreateShaderPrograms)() = nullptr;
    /// The screen becomes the active target and every render texture is released.
    void (*releaseRenderTextures)() = nullptr;
};
GfxDeviceResourceReloaders& GetGfxDeviceResourceReloaders();

/// The flags of ReloadEngineResources.
enum GfxReloadFlags
{
    kGfxReloadReleaseRenderTextures = 1,
    kGfxReloadShaders = 2,
    kGfxReloadTextures = 4,
    kGfxReloadAll = 7,
};

class GfxDevice
{
public:
    virtual ~GfxDevice();  // 0, 1
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

    /// Forgets every cached API state (something else may have touched the
    /// context) and sets known defaults.
    virtual void InvalidateState() = 0;  // 2
    virtual void BeginPluginRendering();  // 3
    virtual void EndPluginRendering();  // 4
    virtual void SetMaxBufferedFrames(int frames);  // 5
    /// flags: GfxClearFlags.
    virtual void Clear(uint32_t flags, const float color[4], float depth, int stencil) = 0;  // 6
    virtual void SetInvertProjectionMatrix(bool enable);  // 7

    virtual DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) = 0;  // 8
    virtual DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) = 0;  // 9
    virtual DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) = 0;  // 10
    virtual DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) = 0;  // 11
    virtual void RecordSetBlendState(const DeviceBlendState* state, int alphaRefPropertyID,
                                     const ShaderPropertyLookup* sheet);  // 12
    virtual void SetBlendState(const DeviceBlendState* state, float alphaRef) = 0;  // 13
    virtual void SetRasterState(const DeviceRasterState* state) = 0;  // 14
    virtual void SetDepthState(const DeviceDepthState* state) = 0;  // 15
    virtual void SetStencilState(const DeviceStencilState* state, int stencilRef) = 0;  // 16
    virtual void SetSRGBWrite(bool enable) = 0;  // 17
    virtual bool GetSRGBWrite() = 0;  // 18
    virtual void SetUserBackfaceMode(bool enable) = 0;  // 19
    virtual void SetWireframe(bool wire) = 0;  // 20
    virtual bool GetWireframe() const = 0;  // 21

    /// SetWorldMatrix, then SetNormalizationBackface (type & 3, (type >> 2) & 1).
    virtual void SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType);  // 22
    virtual void SetWorldMatrix(const Matrix4x4f& matrix) = 0;  // 23
    virtual void SetViewMatrix(const Matrix4x4f& matrix) = 0;  // 24
    virtual void SetProjectionMatrix(const Matrix4x4f& matrix) = 0;  // 25
    /// View times world.
    virtual void GetWorldViewMatrix(Matrix4x4f& out) const = 0;  // 26
    virtual const Matrix4x4f& GetWorldMatrix() const = 0;  // 27
    virtual const Matrix4x4f& GetViewMatrix() const = 0;  // 28
    virtual const Matrix4x4f& GetProjectionMatrix() const = 0;  // 29
    /// The projection as sent to the API.
    virtual const Matrix4x4f& GetDeviceProjectionMatrix() const = 0;  // 30
    /// velto_Scale becomes (0, 0, 0, scale).
    virtual void SetInverseScale(float scale);  // 31
    /// mode: normalisation 0-3.
    virtual void SetNormalizationBackface(int mode, bool backface) = 0;  // 32
    virtual void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) = 0;  // 33
    virtual void RecordSetMaterial(const int colorPropertyIDs[4], int shininessPropertyID,
                                   const ShaderPropertyLookup* sheet);  // 34
    virtual void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                             const ColorRGBAf& emissive, float shininess) = 0;  // 35
    virtual void RecordSetColor(int colorPropertyID, const ShaderPropertyLookup* sheet);  // 36
    virtual void SetColor(const ColorRGBAf& color) = 0;  // 37
    virtual void SetViewport(int x, int y, int width, int height) = 0;  // 38
    virtual void GetViewport(int out[4]) const = 0;  // 39
    virtual void SetScissorRect(int x, int y, int width, int height) = 0;  // 40
    virtual void DisableScissor() = 0;  // 41
    virtual bool IsScissorEnabled() const = 0;  // 42
    virtual void GetScissorRect(int out[4]) const = 0;  // 43

    virtual TextureCombinersHandle CreateTextureCombiners(int count, const TextureCombinerBinding* bindings,
                                                          const ShaderPropertyLookup* sheet,
                                                          bool hasVertexColorOrLighting,
                                                          bool separateSpecular) = 0;  // 44
    /// Frees the combiners and clears the handle.
    virtual void DeleteTextureCombiners(TextureCombinersHandle& combiners) = 0;  // 45
    virtual void SetTextureCombiners(TextureCombinersHandle combiners, const ShaderPropertyLookup* sheet) = 0;  // 46
    /// A mip bias of +infinity leaves the unit's stored bias as it is.
    virtual void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension,
                            float bias) = 0;  // 47
    virtual void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                                  bool hasMipMap) = 0;  // 48
    virtual void SetTextureTransform(int unit, int dimension, int texGen, bool identity,
                                     const float matrix[16]) = 0;  // 49
    virtual void ReservedSlot50(void* argument) = 0;  // 50
    /// Copies the block's entries and values; the next draw lays them over
    /// the bound program's parameters and drops them.
    virtual void SetMaterialProperties(const MaterialPropertyBlockData& block);  // 51
    /// A program object for the text, or null (Runtime/gfxdevice/programs).
    virtual GpuProgram* CreateGpuProgram(const std::string& source, GpuProgramCreateInfo& outInfo);  // 52
    virtual void SetShadersMainThread(GpuProgram* const programs[kShaderStageCount],
                                      const ShaderPropertyLookup* sheet) = 0;  // 53
    virtual bool IsShaderActive(int stage) const = 0;  // 54
    virtual void DestroySubProgram(GpuProgram* program) = 0;  // 55
    /// Deletes the program; null is accepted.
    virtual void DestroyGpuProgram(GpuProgram* program);  // 56
    /// A program's constant buffer is announced; nothing here.
    virtual void RegisterConstantBuffer(int nameID, int size);  // 57

    virtual void DisableLights(int startLight) = 0;  // 58
    virtual void SetLight(int light, const GfxVertexLight& data) = 0;  // 59
    virtual void SetAmbient(const Vector4f& ambient) = 0;  // 60
    virtual void RecordEnableFog(int fogMode, const int propertyIDs[4], const ShaderPropertyLookup* sheet);  // 61
    virtual void EnableFog(const GfxFogParams& fog) = 0;  // 62
    virtual void DisableFog() = 0;  // 63

    /// The device adds every VBO it makes to its VBO list.
    virtual VBO* CreateVBO() = 0;  // 64
    virtual void DeleteVBO(VBO* vbo) = 0;  // 65
    virtual DynamicVBO& GetDynamicVBO() = 0;  // 66

    /// CPU skinning: a job group for count meshes.
    virtual void BeginSkinning(int count);  // 67
    /// Queues one mesh; false (the request finished unskinned) when the VBO's
    /// stream cannot be mapped.
    virtual bool SkinMesh(const SkinMeshInfo& info, VBO* vbo);  // 68
    /// Waits for the jobs, unmaps the streams and finishes every request.
    virtual void EndSkinning();  // 69

    /// Meshes of one VBO drawn by one indexed draw over merged indices.
    virtual bool BeginStaticBatching(const ChannelAssigns& channels, int topology);  // 70
    /// The new draw count, or -1 (reported, nothing added) when the indices
    /// would not fit the batch's 49,152.
    virtual int StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const uint16_t* indexData,
                                uint32_t firstIndexByte, uint32_t indexCount);  // 71
    virtual void EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType);  // 72
    /// Small meshes transformed on the CPU into one dynamic chunk; false when
    /// no chunk could be had (draw them one by one then).
    virtual bool BeginDynamicBatching(const ChannelAssigns& channels, uint32_t channelMask, uint32_t maxVertices,
                                      uint32_t maxIndices, int topology);  // 73
    virtual int DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const uint16_t* indexData, uint32_t firstIndexByte,
                                 uint32_t indexCount);  // 74
    virtual void EndDynamicBatching(int transformType);  // 75
    virtual int DynamicBatchSprite(const Matrix4x4f& matrix, const SpriteVertex* vertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, ColorRGBA32 color);  // 76
    virtual void AddBatchingStats(int primitives, int vertices, int draws);  // 77

    /// Null: no GPU skinning.
    virtual GPUSkinningInfo* CreateGPUSkinningInfo() = 0;  // 78
    virtual void DeleteGPUSkinningInfo(GPUSkinningInfo* info) = 0;  // 79
    virtual void SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame) = 0;  // 80
    virtual void UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices, const void* skin,
                                      bool dirty) = 0;  // 81
    virtual void UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses) = 0;  // 82

    virtual RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                         int dimension, int format, uint32_t flags) = 0;  // 83
    virtual RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                         int dimension, int depthFormat, uint32_t flags) = 0;  // 84
    virtual void DestroyRenderSurface(RenderSurfaceHandle& surface) = 0;  // 85
    virtual void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                                  int face) = 0;  // 86
    /// Forwards to SetRenderTargets without the flags.
    virtual void SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                           int mipLevel, int face, uint32_t flags);  // 87
    virtual void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) = 0;  // 88
    virtual void DiscardContents(RenderSurfaceHandle& surface) = 0;  // 89
    virtual void HintCurrentTargetReuse();  // 90
    virtual void HintSurfaceReuse(RenderSurfaceHandle surface);  // 91
    virtual void ResolveDepthIntoTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth);  // 92
    virtual RenderSurfaceHandle GetActiveRenderColorSurface(int index) = 0;  // 93
    virtual RenderSurfaceHandle GetActiveRenderDepthSurface() = 0;  // 94
    virtual RenderSurfaceHandle GetBackBufferColorSurface();  // 95
    virtual RenderSurfaceHandle GetBackBufferDepthSurface();  // 96
    virtual void SetBackBufferColorSurface(RenderSurfaceHandle surface);  // 97
    virtual void SetBackBufferDepthSurface(RenderSurfaceHandle surface);  // 98
    /// The capability record's shader level is at least both.
    virtual bool SupportsShaderLevels(int levelA, int levelB) const;  // 99
    virtual void ReservedSlot100(int argument) = 0;  // 100

    /// The next texture ID (atomic, any thread); the first of a run is 11.
    virtual TextureID AllocTextureID();  // 101
    /// IDs are never reused: nothing happens.
    virtual void FreeTextureID(TextureID texture);  // 102
    virtual intptr_t ConvertNativeTexture(intptr_t nativeHandle);  // 103
    /// Inserts or replaces the pair in the TextureNameTable.
    virtual void RegisterNativeTexture(TextureID texture, intptr_t nativeName);  // 104
    virtual void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width,
                                 int height, TextureFormat format, int mipCount, uint32_t uploadFlags,
                                 int skipMipLevels, int usageMode, int colorSpace) = 0;  // 105
    virtual void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x,
                                        int y, int width, int height, TextureFormat format,
                                        int colorSpace) = 0;  // 106
    virtual void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                                   TextureFormat format, int mipCount, uint32_t uploadFlags,
                                   int colorSpace) = 0;  // 107
    virtual void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                 int depth, TextureFormat format, int mipCount, uint32_t uploadFlags) = 0;  // 108
    virtual void DeleteTexture(TextureID texture) = 0;  // 109
    /// Tile size in pixels: (1, 1) here.
    virtual void CreateSparseTexture(TextureID texture, int width, int height, TextureFormat format, int mipCount,
                                     bool linear, int outTileSize[2]);  // 110
    virtual void UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mip, const uint8_t* data,
                                         int dataSize, int rowBytes);  // 111

    /// True: the device resets and presents its statistics itself.
    virtual bool ManagesFrameStats() const = 0;  // 112
    virtual void BeginFrame() = 0;  // 113
    virtual void EndFrame() = 0;  // 114
    virtual void PresentFrame() = 0;  // 115
    /// PresentFrame.
    virtual void RequestPresent(int syncInterval);  // 116
    virtual bool IsValidState() = 0;  // 117
    /// True when the device is usable again.
    virtual bool HandleInvalidState();  // 118
    virtual void ReservedSlot119(void* argument);  // 119
    /// Waits for the GPU.
    virtual void FinishRendering() = 0;  // 120
    virtual uint32_t InsertFence();  // 121
    virtual uint32_t GetNextFence();  // 122
    virtual void WaitOnFence(uint32_t fence);  // 123
    virtual void ReservedSlot124(int argument);  // 124
    virtual void ReservedSlot125(int argument);  // 125

    /// Shape 0 a cube of half-size size, 1 a sphere of radius size (a
    /// dodecahedron around it); anything else is reported and not drawn.
    virtual void ImmediateShape(float x, float y, float z, float size, int shape);  // 126
    virtual void ImmediateVertex(float x, float y, float z) = 0;  // 127
    virtual void ImmediateNormal(float x, float y, float z) = 0;  // 128
    virtual void ImmediateColor(float r, float g, float b, float a) = 0;  // 129
    virtual void ImmediateTexCoordAll(float x, float y, float z) = 0;  // 130
    virtual void ImmediateTexCoord(int unit, float x, float y, float z) = 0;  // 131
    /// mode: 0 triangles, 1 triangle strip, 2 quads, 3 lines.
    virtual void ImmediateBegin(int mode) = 0;  // 132
    virtual void ImmediateEnd() = 0;  // 133
    /// RGBA, 8 bits a channel, rows from the bottom.
    virtual bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) = 0;  // 134
    /// Reads the area into the image at (destX, destY), converted to its format.
    virtual bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                               int destY) = 0;  // 135
    virtual void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                                       int height) = 0;  // 136
    /// Called by every draw just before the API draw call.
    virtual void PrepareDraw(bool immediateMode) = 0;  // 137
    virtual void ReservedSlot138(void* argument);  // 138
    virtual bool UnitTexGenUsesPosition(int unit) const = 0;  // 139
    virtual bool UnitTexGenUsesNormal(int unit) const = 0;  // 140
    virtual bool AnyTexGenUsesPosition() const = 0;  // 141
    virtual bool AnyTexGenUsesNormal() const = 0;  // 142
    virtual void ReservedSlot143(void* argument);  // 143

    virtual void ResetFrameStats();  // 144
    virtual void BeginRenderTiming();  // 145
    virtual void EndRenderTiming();  // 146
    virtual void SaveStats();  // 147
    virtual void RestoreStats();  // 148
    virtual void ReservedSlot149(void* argument);  // 149
    /// Re-creates every API object after the context was replaced.
    virtual void ReloadResources() = 0;  // 150
    virtual int GetDefaultRTFormat() const;  // 151
    virtual int GetDefaultHDRRTFormat() const;  // 152
    virtual int ReservedSlot153();  // 153
    virtual void* GetNativeTexturePointer(TextureID texture);  // 154
    /// The native name from the TextureNameTable; 0 when absent.
    virtual intptr_t GetNativeTextureID(TextureID texture);  // 155
    /// Every registered plug-in's render-event callback, in registration order.
    virtual void IssuePluginEvent(int eventID);  // 156

    virtual int CreateComputeBufferID();  // 157
    virtual void FreeComputeBufferID(int buffer);  // 158
    virtual void SetComputeBufferData(int buffer, const void* data, int size);  // 159
    virtual void GetComputeBufferData(int buffer, void* dest, int size);  // 160
    virtual void CopyComputeBufferCount(int source, int destination, int offset);  // 161
    virtual void SetRandomWriteTargetTexture(int index, TextureID texture);  // 162
    virtual void SetRandomWriteTargetBuffer(int index, int buffer);  // 163
    virtual void ClearRandomWriteTargets();  // 164
    virtual int ReservedSlot165();  // 165
    virtual void DestroyComputeProgram(void* program);  // 166
    virtual void ReservedSlot167(void* argument);  // 167
    virtual void DestroyComputeConstantBuffers(int count, const int* buffers);  // 168
    virtual void CreateComputeBuffer(int buffer, int count, int stride, uint32_t flags);  // 169
    virtual void DestroyComputeBuffer(int buffer);  // 170
    virtual void ResolveComputeProgramResources(void* program);  // 171
    virtual void SetComputeProgramResources(void* program);  // 172
    virtual void DispatchComputeProgram(void* program, int x, int y, int z);  // 173
    virtual void DrawNullGeometry(int topology, int vertexCount, int instanceCount);  // 174
    virtual void DrawNullGeometryIndirect(int topology, int buffer, int offset);  // 175
    virtual void SetStereoTarget(int eye);  // 176
    virtual int ReservedSlot177();  // 177
    virtual int ReservedSlot178(void* argument);  // 178

    // Not virtual.

    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    const GfxFogParams& GetFogParams() const { return m_FogParams; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    bool IsInsideFrame() const { return m_InsideFrame; }
    bool IsThreadable() const { return m_IsThreadable; }
    bool UsesGLClipSpace() const { return m_UsesGLClipSpace; }
    bool UsesHalfTexelOffset() const { return m_UsesHalfTexelOffset; }
    int GetRenderer() const { return m_Renderer; }
    int GetMaxBufferedFrames() const { return m_MaxBufferedFrames; }
    bool IsInvertProjectionMatrix() const { return m_InvertProjectionMatrix != 0; }
    const VBOList& GetVBOList() const { return m_VBOList; }
    /// The render texture last made active (the render-texture code keeps it here).
    void* GetActiveRenderTexture() const { return m_ActiveRenderTexture; }
    void SetActiveRenderTexture(void* renderTexture) { m_ActiveRenderTexture = renderTexture; }
    /// The built-in parameter indices of the program of each stage.
    const BuiltinShaderParamIndices* GetBuiltinParamIndices(int stage) const { return m_BuiltinParamIndices[stage]; }
    /// The property block waiting for the next draw (empty when none).
    const dynamic_array<MaterialPropertyRecord>& GetMaterialPropertyRecords() const
    {
        return m_MaterialPropertyRecords;
    }
    const dynamic_array<float>& GetMaterialPropertyFloats() const { return m_MaterialPropertyFloats; }
    /// The waiting block as the parameter lists take it.
    MaterialPropertyBlockData GetQueuedMaterialProperties() const;
    /// Drops the waiting block, keeping the arrays' memory: a draw took it.
    void ClearQueuedMaterialProperties();

    /// The matrix as the GPU wants it; unchanged on these devices (GL clip space).
    Matrix4x4f GetGPUProjectionMatrix(const Matrix4x4f& projection, bool renderIntoTexture) const;
    /// Fills the four built-in vectors of light index (0-3) from the light and the view matrix.
    void SetupVertexLight(int index, const GfxVertexLight& light);

    /// The static batch's index buffer holds this many 16-bit indices.
    static constexpr uint32_t kStaticBatchIndexCapacity = 49152;

protected:
    GfxDevice();
    /// What the concrete constructors call again after their own set-up:
    /// zeroed statistics, flags cleared, the parameter indices on the empty
    /// record, an empty VBO list, the TextureNameTable made when missing.
    void OnCreate();
    void SetRenderer(int renderer) { m_Renderer = renderer; }
    void SetFogParams(const GfxFogParams& fog) { m_FogParams = fog; }
    void SetBuiltinParamIndices(int stage, const BuiltinShaderParamIndices* indices)
    {
        m_BuiltinParamIndices[stage] = indices != nullptr ? indices : &m_NullParamIndices;
    }
    VBOList& GetWritableVBOList() { return m_VBOList; }

    // What the devices' ReloadResources is made of.
    /// Textures (bit 4), then shaders (bit 2), then render textures (bit 1).
    static void ReloadEngineResources(int flags);
    /// Every listed VBO re-creates its API buffers from its data, then the dynamic VBO.
    void RestoreAllVBOs();
    /// Every listed VBO drops its API buffer names without deleting them.
    void ForgetAllVBOBuffers();

    BuiltinShaderParamValues m_BuiltinParamValues;
    GfxFogParams m_FogParams;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_InsideFrame = false;
    bool m_IsRecording = false;
    bool m_IsThreadable = false;
    void* m_ActiveRenderTexture = nullptr;
    const BuiltinShaderParamIndices* m_BuiltinParamIndices[kShaderStageCount];
    BuiltinShaderParamIndices m_NullParamIndices;
    dynamic_array<MaterialPropertyRecord> m_MaterialPropertyRecords;
    dynamic_array<float> m_MaterialPropertyFloats;
    int m_InvertProjectionMatrix = 0;
    int m_Renderer = 0;
    bool m_UsesGLClipSpace = false;
    bool m_UsesHalfTexelOffset = false;
    int m_MaxBufferedFrames = 1;
    RenderSurfaceHandle m_BackBufferColor = nullptr;
    RenderSurfaceHandle m_BackBufferDepth = nullptr;
    VBOList m_VBOList;
};

/// The devices that take pre-resolved shader and texture state.
class GfxThreadableDevice : public GfxDevice
{
public:
    /// Reports that threadable devices take programs through SetShadersThreadable.
    void SetShadersMainThread(GpuProgram* const programs[kShaderStageCount],
                              const ShaderPropertyLookup* sheet) override;  // 53
    virtual void ReservedSlot179(void* argument);  // 179
    virtual bool ReservedSlot180();  // 180
    virtual void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const TexEnvData* textures,
                                               const Vector4f* texScaleOffsets) = 0;  // 181
    virtual void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                                      const GpuProgramParameters* const params[kShaderStageCount],
                                      const uint8_t* const paramsBuffer[kShaderStageCount]) = 0;  // 182
    /// Fills params, the program's parameter list for fogMode, for the program
    /// that draws under that fog: its fog variant, made on first use, or the
    /// main program when it has none.
    virtual void CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters& params) = 0;  // 183
    virtual bool ReservedSlot184();  // 184

protected:
    GfxThreadableDevice() = default;
};

/// The current device. Callers must not ask before InitializeGfxDevice
/// succeeded (IsGfxDeviceCreated tells).
GfxDevice& GetGfxDevice();
GfxDevice& GetMainGfxDevice();
/// The device behind the current one when there is one; nothing sets it here.
GfxDevice& GetRealGfxDevice();
bool IsGfxDeviceCreated();
/// Makes the device current; null clears it. The caller keeps ownership.
void SetGfxDevice(GfxDevice* device);

/// What engine start-up asks of the platform layer: a device for the GL
/// context current on this thread (null when there is none it can make).
using CreatePlatformGfxDeviceFunction = GfxDevice* (*)();
void SetCreatePlatformGfxDeviceFunction(CreatePlatformGfxDeviceFunction function);
/// Engine start-up with graphics: the platform layer makes the device, it
/// becomes current and the capability record derives its memory flag. False
/// when no device was made.
bool InitializeGfxDevice();

/// The plug-ins' render-event callbacks, in registration order.
void RegisterPluginRenderEventCallback(PluginRenderEventCallback callback);
void ClearPluginRenderEventCallbacks();
