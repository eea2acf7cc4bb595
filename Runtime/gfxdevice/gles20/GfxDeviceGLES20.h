#pragma once
// The OpenGL ES 2 graphics device: every state change goes through a cache of
// the last value sent to GL, fixed-function materials draw with generated
// programs cached by the parts of their key each stage depends on, user GLSL
// programs get the built-in matrices before each draw, and immediate-mode
// geometry is drawn from the dynamic VBO. Only ES 2.0 calls and the
// extensions the capability step found are used; glGetError is never asked.
// Main thread, with the context current.

#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/StateDescLess.h"
#include "Runtime/gfxdevice/gles/ClearedBuffersGLES.h"
#include "Runtime/gfxdevice/gles/FFProgramKeyGLES.h"
#include "Runtime/gfxdevice/gles/FramePacingGLES.h"
#include "Runtime/gfxdevice/gles/GLESIncludes.h"
#include "Runtime/gfxdevice/gles/TextureUnitStateGLES.h"
#include "Runtime/gfxdevice/gles/UploadedLevelsGLES.h"
#include "Runtime/gfxdevice/gles20/ImmediateBufferGLES20.h"
#include "Runtime/gfxdevice/gles20/RenderTargetsGLES20.h"

#include <map>
#include <memory>
#include <vector>

class ConstantBuffersGLES;
class DynamicGLES2VBO;
class FFProgramGLES;
class GlslGpuProgramGLES;

/// Runs the capability step, then makes the device; null without a context.
GfxDevice* CreateGfxDeviceGLES20();
/// The ES 2 capability step on the current context (before the device exists).
void InitGLES20DeviceCaps(GraphicsCaps& caps);

/// The current device's fixed-function state, for the vertex-buffer code; null without an OpenGL ES device.
FixedFunctionStateGLES* GetCurrentFFState();

class GfxDeviceGLES20 : public GfxThreadableDevice
{
public:
    enum
    {
        kMaxTextureUnits = 16,
        kMaxLights = 4,
        kImmediateBatchLimit = 2044,
    };

    GfxDeviceGLES20();
    ~GfxDeviceGLES20() override;

    void InvalidateState() override;
    void BeginPluginRendering() override;
    void EndPluginRendering() override;
    void Clear(uint32_t flags, const float color[4], float depth, int stencil) override;
    void SetInvertProjectionMatrix(bool) override {}

    DeviceBlendState* CreateBlendState(const GfxBlendStateDesc& desc) override;
    DeviceDepthState* CreateDepthState(const GfxDepthStateDesc& desc) override;
    DeviceStencilState* CreateStencilState(const GfxStencilStateDesc& desc) override;
    DeviceRasterState* CreateRasterState(const GfxRasterStateDesc& desc) override;
    void SetBlendState(const DeviceBlendState* state, float alphaRef) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int stencilRef) override;
    void SetSRGBWrite(bool) override {}
    bool GetSRGBWrite() override { return false; }
    void SetUserBackfaceMode(bool enable) override;
    void SetWireframe(bool) override {}
    bool GetWireframe() const override { return false; }

    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void GetWorldViewMatrix(Matrix4x4f& out) const override;
    const Matrix4x4f& GetWorldMatrix() const override { return m_World; }
    const Matrix4x4f& GetViewMatrix() const override;
    const Matrix4x4f& GetProjectionMatrix() const override { return m_Projection; }
    const Matrix4x4f& GetDeviceProjectionMatrix() const override { return m_Projection; }
    void SetNormalizationBackface(int mode, bool backface) override;
    void SetInverseScale(float scale) override;
    void SetFFLighting(bool on, bool separateSpecular, int colorMaterial) override;
    void SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                     const ColorRGBAf& emissive, float shininess) override;
    void SetColor(const ColorRGBAf& color) override;
    void SetViewport(int x, int y, int width, int height) override;
    void GetViewport(int out[4]) const override;
    void SetScissorRect(int x, int y, int width, int height) override;
    void DisableScissor() override;
    bool IsScissorEnabled() const override { return m_ScissorWanted; }
    /// Sends the scissor test the device wants when GL holds the other: the
    /// test reaches GL only before what it clips (draws, clears, blits), so
    /// turning it off and on again between two draws sends nothing.
    void ApplyScissorTest();
    void GetScissorRect(int out[4]) const override;

    TextureCombinersHandle CreateTextureCombiners(int count, const TextureCombinerBinding* bindings,
                                                  const ShaderPropertyLookup* sheet, bool hasVertexColorOrLighting,
                                                  bool separateSpecular) override;
    void DeleteTextureCombiners(TextureCombinersHandle& combiners) override;
    void SetTextureCombiners(TextureCombinersHandle combiners, const ShaderPropertyLookup* sheet) override;
    /// Sends the unit's selection and bind only when the unit does not hold
    /// the texture already: the active unit afterwards is not always unit.
    void SetTexture(int stage, int unit, int samplerUnit, TextureID texture, int dimension, float bias) override;
    /// The texture bound on unit 0 with unit 0 active, for the GL work on the
    /// bound texture that follows (uploads, parameters, copies).
    void BindTextureToEdit(TextureID texture, int dimension);
    /// glActiveTexture when another unit is active.
    void ActivateUnit(int unit);
    void SetTextureParams(TextureID texture, int dimension, int filter, int wrap, int anisoLevel,
                          bool hasMipMap) override;
    void SetTextureTransform(int unit, int dimension, int texGen, bool identity, const float matrix[16]) override;
    void ReservedSlot50(void*) override {}
    void SetShadersMainThread(GpuProgram* const programs[kShaderStageCount],
                              const ShaderPropertyLookup* sheet) override;
    bool IsShaderActive(int) const override { return m_UserProgram != nullptr; }
    void DestroySubProgram(GpuProgram* program) override;

    void DisableLights(int startLight) override;
    void SetLight(int light, const GfxVertexLight& data) override;
    void SetAmbient(const Vector4f& ambient) override;
    void EnableFog(const GfxFogParams& fog) override;
    void DisableFog() override;

    VBO* CreateVBO() override;
    void DeleteVBO(VBO* vbo) override;
    DynamicVBO& GetDynamicVBO() override;

    GPUSkinningInfo* CreateGPUSkinningInfo() override { return nullptr; }
    void DeleteGPUSkinningInfo(GPUSkinningInfo*) override {}
    void SkinOnGPU(GPUSkinningInfo*, bool) override {}
    void UpdateSkinSourceData(GPUSkinningInfo*, const void*, const void*, bool) override {}
    void UpdateSkinBonePoses(GPUSkinningInfo*, int, const Matrix4x4f*) override {}

    RenderSurfaceHandle CreateRenderColorSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                 int format, uint32_t flags) override;
    RenderSurfaceHandle CreateRenderDepthSurface(TextureID texture, int width, int height, int samples, int dimension,
                                                 int depthFormat, uint32_t flags) override;
    void DestroyRenderSurface(RenderSurfaceHandle& surface) override;
    void SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int mipLevel,
                          int face) override;
    void ResolveColorSurface(RenderSurfaceHandle source, RenderSurfaceHandle destination) override;
    void DiscardContents(RenderSurfaceHandle& surface) override;
    RenderSurfaceHandle GetActiveRenderColorSurface(int index) override;
    RenderSurfaceHandle GetActiveRenderDepthSurface() override;
    RenderSurfaceHandle GetBackBufferColorSurface() override { return m_Targets->GetBackBufferColor(); }
    RenderSurfaceHandle GetBackBufferDepthSurface() override { return m_Targets->GetBackBufferDepth(); }
    void ReservedSlot100(int) override {}

    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize, int width, int height,
                         TextureFormat format, int mipCount, uint32_t uploadFlags, int skipMipLevels, int usageMode,
                         int colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel, int x, int y,
                                int width, int height, TextureFormat format, int colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize, int size,
                           TextureFormat format, int mipCount, uint32_t uploadFlags, int colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height, int depth,
                         TextureFormat format, int mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;

    bool ManagesFrameStats() const override { return true; }
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsValidState() override { return true; }
    bool HandleInvalidState() override { return true; }
    void FinishRendering() override;
    void ReservedSlot124(int) override {}
    void ReservedSlot125(int) override {}

    void ImmediateVertex(float x, float y, float z) override;
    void ImmediateNormal(float x, float y, float z) override;
    void ImmediateColor(float r, float g, float b, float a) override;
    void ImmediateTexCoordAll(float x, float y, float z) override;
    void ImmediateTexCoord(int unit, float x, float y, float z) override;
    void ImmediateBegin(int mode) override;
    void ImmediateEnd() override;
    bool CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba32) override;
    bool ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destX,
                       int destY) override;
    void GrabIntoRenderTexture(RenderSurfaceHandle color, RenderSurfaceHandle depth, int x, int y, int width,
                               int height) override;
    void PrepareDraw(bool immediateMode) override;
    bool UnitTexGenUsesPosition(int unit) const override { return (m_TexGenPositionMask >> unit) & 1; }
    bool UnitTexGenUsesNormal(int unit) const override { return (m_TexGenNormalMask >> unit) & 1; }
    bool AnyTexGenUsesPosition() const override { return m_TexGenPositionMask != 0; }
    bool AnyTexGenUsesNormal() const override { return m_TexGenNormalMask != 0; }
    void ReloadResources() override;
    int GetDefaultRTFormat() const override;
    int GetDefaultHDRRTFormat() const override;
    void* GetNativeTexturePointer(TextureID texture) override;

    bool ReservedSlot180() override { return true; }
    void SetTextureCombinersThreadable(TextureCombinersHandle combiners, const TexEnvData* textures,
                                       const Vector4f* texScaleOffsets) override;
    void SetShadersThreadable(GpuProgram* const programs[kShaderStageCount],
                              const GpuProgramParameters* const params[kShaderStageCount],
                              const uint8_t* const paramsBuffer[kShaderStageCount]) override;
    void CreateShaderParameters(GpuProgram* program, int fogMode, GpuProgramParameters& params) override;
    bool ReservedSlot184() override { return false; }

    // Not in the table.

    RenderTargetsGLES20& GetRenderTargets() { return *m_Targets; }
    FixedFunctionStateGLES& GetFFState() { return m_FFState; }
    const TextureUnitStateGLES& GetTextureUnit(int unit) const { return m_Units[unit]; }
    int GetTextureUnitsInUse() const { return m_UnitsInUse; }
    /// The GL name of the texture, made when it has none.
    GLuint EnsureTextureName(TextureID texture);
    /// The texture's levels were defined outside the 2D uploads.
    void ForgetUploadedLevels(TextureID texture) { m_UploadedLevels.Forget(texture); }
    /// Which vertex attributes are enabled (bit per attribute); the VBOs share it.
    uint32_t& GetEnabledAttributeMask() { return m_EnabledAttributes; }
    /// Generated programs and shaders made since start (tests).
    size_t GetFFProgramCount() const { return m_FFPrograms.size(); }
    size_t GetFFVertexShaderCount() const { return m_FFVertexShaders.size(); }
    /// The texture combiners' colour of a unit as the last draw used it.
    const float* GetUnitCombinerColor(int unit) const { return m_Units[unit].color; }

protected:
    /// Makes the render targets of a device.
    using RenderTargetsFactory = std::unique_ptr<RenderTargetsGLES20> (*)(GfxDeviceGLES20& device);
    /// The ES 3 device's construction: the same state, its own renderer code
    /// and render targets.
    GfxDeviceGLES20(int renderer, RenderTargetsFactory makeTargets);

    struct BlendStateGLES : DeviceBlendState
    {
    };
    struct DepthStateGLES : DeviceDepthState
    {
        GLenum glFunc = GL_ALWAYS;
    };
    struct StencilStateGLES : DeviceStencilState
    {
        GLenum glValues[8] = {};
    };
    struct RasterStateGLES : DeviceRasterState
    {
    };

    void ApplyFrontFace();
    void ApplyFixedFunctionProgram();
    FFProgramGLES* FindOrCreateFFProgram(const FFProgramKeyGLES& key);
    void UploadInstanceMatrices(const BuiltinShaderParamIndices& indices, class UniformCacheGLES* cache);
    void ApplyQueuedParameterValues();
    /// Binds the program's uniform blocks to the device's constant buffers; nothing without them.
    void BindProgramBlocks(const GpuProgramParameters& params);
    /// ImmediateVertex in full: at the batch limit ends the batch at a whole
    /// primitive, then appends the vertex with every part it has.
    void AppendImmediateVertex(float x, float y, float z);
    /// Puts the immediate vertices where GL reads them: the GL buffer to
    /// bind and the base address of the data in it (null for a buffer);
    /// false when there is no memory for them.
    virtual bool StageImmediateVertices(const void* vertices, size_t bytes, GLuint& buffer, const uint8_t*& base);
    /// The dynamic VBO of this device's own kind, for the immediate mode's memory.
    DynamicGLES2VBO& GetImmediateMemory();
    void FlushImmediate(bool restart);
    void ClearFFCaches();
    /// Switches off every attribute array the driver allows, whatever was tracked.
    void ResetAttributeArrays();
    /// Switches off the arrays tracked as on (the default vertex array's).
    void DisableEnabledAttributeArrays();

    std::unique_ptr<RenderTargetsGLES20> m_Targets;
    FramePacingGLES m_FramePacing;
    FixedFunctionStateGLES m_FFState;

    std::map<GfxBlendStateDesc, std::unique_ptr<BlendStateGLES>, BytewiseLess<GfxBlendStateDesc>> m_BlendStates;
    std::map<GfxDepthStateDesc, std::unique_ptr<DepthStateGLES>, BytewiseLess<GfxDepthStateDesc>> m_DepthStates;
    std::map<GfxStencilStateDesc, std::unique_ptr<StencilStateGLES>, BytewiseLess<GfxStencilStateDesc>>
        m_StencilStates;
    std::map<GfxRasterStateDesc, std::unique_ptr<RasterStateGLES>, BytewiseLess<GfxRasterStateDesc>> m_RasterStates;

    // The GL cache; -1 (or another impossible value) is unknown.
    int m_BlendEnabled = -1;
    GLenum m_BlendFactors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    GLenum m_BlendEquations[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    int m_ColorMask = -1;
    int m_AlphaFunc = 255;
    float m_AlphaRef = -1.0f;
    int m_CullMode = -1;
    float m_PolygonOffset[2] = {-1000.0f, -1000.0f};
    const DeviceBlendState* m_CurrentBlend = nullptr;
    const DeviceRasterState* m_CurrentRaster = nullptr;
    const DepthStateGLES* m_CurrentDepth = nullptr;
    void SendDepth(bool test, GLenum function, GLboolean write);
    /// The depth test, function and write mask GL holds, as last sent.
    struct SentDepthGL
    {
        bool test;
        GLenum function;
        GLboolean write;
    };
    SentDepthGL m_SentDepth = {false, GL_NEVER, GL_FALSE};
    /// The clear values GL holds, as last sent; forgotten with the targets'
    /// state at the frame's boundaries, where the present sets its own.
    struct SentClearValuesGL
    {
        float color[4];
        float depth;
        int stencil;
        bool colorKnown, depthKnown, stencilKnown;
    };
    SentClearValuesGL m_SentClear = {{0, 0, 0, 0}, 0, 0, false, false, false};
    /// The bound target's buffers that still hold their last clear.
    ClearedBuffersGLES m_Cleared;
    /// What GL holds of targets and clear values is unknown until sent again.
    void ForgetFrameBoundaryState();
    const DeviceStencilState* m_CurrentStencil = nullptr;
    int m_StencilRef = -1;
    int m_NormalizationMode = -1;
    /// What GL holds (-1 unknown) and what the device was last asked for.
    int m_ScissorEnabled = -1;
    bool m_ScissorWanted = false;
    bool m_WorldBackface = false;
    bool m_UserBackface = false;
    int m_ActiveUnit = -1;
    int m_UnitsInUse = 0;
    TextureUnitStateGLES m_Units[kMaxTextureUnits];
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    int m_Viewport[4] = {0, 0, 0, 0};
    int m_Scissor[4] = {0, 0, 0, 0};
    uint32_t m_EnabledAttributes = 0;

    // Matrices.
    Matrix4x4f m_World = Matrix4x4f::identity;
    Matrix4x4f m_Projection = Matrix4x4f::identity;
    mutable Matrix4x4f m_WorldView = Matrix4x4f::identity;
    Matrix4x4f m_ViewProjection = Matrix4x4f::identity;
    mutable int m_MatrixDirty = 7;
    /// Counts changes of what the per-draw matrices are made of; a program
    /// that got them at the current count is not sent them again.
    uint32_t m_InstanceGeneration = 1;
    uint32_t m_SentGeneration = 0;
    uint32_t m_SentProgram = 0;

    // Fixed-function values.
    float m_Material[21] = {};
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    Vector4f m_Ambient = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    int m_LightsInUse = 0;

    // The bound user program.
    GlslGpuProgramGLES* m_UserProgram = nullptr;
    const GpuProgramParameters* m_UserParams = nullptr;
    std::vector<uint8_t> m_UserParamValues;
    /// The bound program's values with a draw's property block laid over them.
    std::vector<uint8_t> m_DrawParamValues;

    // Generated programs: the whole key, the vertex part, the fragment part.
    struct VertexKeyLess
    {
        bool operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const;
    };
    struct FragmentKeyLess
    {
        bool operator()(const FFProgramKeyGLES& a, const FFProgramKeyGLES& b) const;
    };
    std::map<FFProgramKeyGLES, std::unique_ptr<FFProgramGLES>> m_FFPrograms;
    std::map<FFProgramKeyGLES, GLuint, VertexKeyLess> m_FFVertexShaders;
    std::map<FFProgramKeyGLES, GLuint, FragmentKeyLess> m_FFFragmentShaders;

    UploadedLevelsGLES m_UploadedLevels;

    // Immediate mode.
    ImmediateBufferGLES20 m_Immediate;
    int m_ImmediateMode = 0;
    std::vector<uint16_t> m_QuadIndices;
    GLuint m_QuadIndexBuffer = 0;

    std::unique_ptr<DynamicGLES2VBO> m_DynamicVBO;

    /// The uniform buffers of programs' constant buffers; none on ES 2.
    ConstantBuffersGLES* m_ConstantBuffers = nullptr;
    /// The current program's blocks: (constant buffer name ID, buffer index).
    std::vector<std::pair<int, int>> m_ProgramBlocks;
};
