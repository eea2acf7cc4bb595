/*
 * Turns the engine's render state, clears, matrices and frame steps into OpenGL ES calls, skipping
 * calls where the remembered GL state already matches. State objects are shared per descriptor, so
 * setters can compare pointers instead of contents. Viewport, scissor and render targets are only
 * stored here and reach GL through m_Targets, while matrices, lights and fog are kept as
 * parameters for later draws. Whenever other code or a new context has changed GL, InvalidateState
 * must run, or the setters would skip calls that are needed. The capability record must be filled
 * before construction, which already reads it.
 */
#include "Runtime/gfxdevice/gles20/GfxDeviceGLES20.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GraphicsCaps.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/gles/BufferBindingsGLES.h"
#include "Runtime/gfxdevice/gles/FFProgramGLES.h"
#include "Runtime/gfxdevice/gles/GLESCaps.h"
#include "Runtime/gfxdevice/gles/GLESEntryPoints.h"
#include "Runtime/gfxdevice/gles/GLESPresentHook.h"
#include "Runtime/gfxdevice/gles/GLESStateTables.h"
#include "Runtime/gfxdevice/gles/GLProgramState.h"
#include "Runtime/gfxdevice/gles20/DynamicVBOGLES20.h"
#include "Runtime/gfxdevice/gles20/VBOGLES20.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cmath>

namespace
{
// Follows the device constructed last. The destructor clears it only if it still points at that
// device's own record, so destroying an older device does not unhook a newer one.
FixedFunctionStateGLES* g_CurrentFFState = nullptr;

// Source times 1 plus destination times 0 is the source itself, for colour and alpha alike, so
// blending can be disabled.
bool IsBlendOff(const GfxBlendStateDesc& desc)
{
    return desc.srcColor == 1 && desc.dstColor == 0 && desc.srcAlpha == 1 && desc.dstAlpha == 0;
}
} // namespace

FixedFunctionStateGLES* GetCurrentFFState()
{
    return g_CurrentFFState;
}

GfxDevice* CreateGfxDeviceGLES20()
{
    // Comes before construction: the constructor prints these capabilities, and its
    // InvalidateState call takes the attribute count from them.
    InitGLES20DeviceCaps(GetGraphicsCaps());
    return new GfxDeviceGLES20();
}

GfxDeviceGLES20::GfxDeviceGLES20()
    : GfxDeviceGLES20(kGfxRendererOpenGLES20,
                      [](GfxDeviceGLES20& device) { return std::make_unique<RenderTargetsGLES20>(device); })
{
}

// Shared by the OpenGL ES 2 and 3 renderers, which differ here in the target factory, the frame
// pacing flag and the log line. The factory receives the device before the constructor body has
// run, so it may keep the reference but must not rely on state set up below.
GfxDeviceGLES20::GfxDeviceGLES20(int renderer, RenderTargetsFactory makeTargets)
    : m_Targets(makeTargets(*this)), m_FramePacing(renderer == kGfxRendererOpenGLES30)
{
    g_CurrentFFState = &m_FFState;
    PrintConsole(renderer == kGfxRendererOpenGLES30 ? "Creating OpenGLES3.0 graphics device\n"
                                                    : "Creating OpenGLES2.0 graphics device\n");
    PrintGLESCapsReport(GetGraphicsCaps(), false);
    // 2048 quads as two triangles each; the immediate batches use the first 1024.
    m_QuadIndices.reserve(2048 * 6);
    // Each step of 4 is one quad. With k = 4 the indices are 5, 6, 4 and 6, 7, 4, two triangles
    // sharing the diagonal from 4 to 6. The highest index is 8191, which fits 16 bits.
    for (uint16_t k = 0; k < 2048 * 4; k += 4)
        m_QuadIndices.insert(m_QuadIndices.end(), {uint16_t(k + 1), uint16_t(k + 2), k, uint16_t(k + 2),
                                                   uint16_t(k + 3), k});
    m_Stats.ResetCounters();
    SetRenderer(renderer);
    m_IsThreadable = true;
    m_UsesGLClipSpace = true;
    m_UsesHalfTexelOffset = false;
    // Last, because it uses m_Targets and brings the remembered state and GL into agreement for
    // the first draw.
    InvalidateState();
}

GfxDeviceGLES20::~GfxDeviceGLES20()
{
    // The dynamic buffer holds a reference to this device, so it goes first, while the other
    // members are still alive.
    m_DynamicVBO.reset();
    if (m_QuadIndexBuffer != 0)
        GLESBufferBindings::DeleteBuffers(1, &m_QuadIndexBuffer);
    ClearFFCaches();
    if (g_CurrentFFState == &m_FFState)
        g_CurrentFFState = nullptr;
}

// Disables by index instead of by m_EnabledAttributes, because the mask cannot be relied on after
// foreign code has run. The cap of 32 matches the bits of the mask, and at least 3 arrays are
// disabled even if the reported count is lower.
void GfxDeviceGLES20::ResetAttributeArrays()
{
    const int maxAttributes = std::min(GetGraphicsCaps().gles.maxVertexAttributes, 32);
    for (int attribute = 0; attribute < std::max(maxAttributes, 3); ++attribute)
        glDisableVertexAttribArray(static_cast<GLuint>(attribute));
    m_EnabledAttributes = 0;
}

void GfxDeviceGLES20::DisableEnabledAttributeArrays()
{
    // Clearing the lowest set bit each round visits just the enabled arrays: mask 1010 in binary
    // disables 1, then 3. An empty mask makes no GL call.
    for (uint32_t rest = m_EnabledAttributes; rest != 0; rest &= rest - 1)
        glDisableVertexAttribArray(static_cast<GLuint>(std::countr_zero(rest)));
    m_EnabledAttributes = 0;
}

// Makes the device forget what it believes GL holds. Most fields get a marker that real state does
// not use, so the next setter sends its value; a few, such as depth, are instead set in GL
// outright. A newly added cached field needs its reset here too.
void GfxDeviceGLES20::InvalidateState()
{
    GfxFogParams unknownFog;
    unknownFog.mode = -1;
    unknownFog.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    unknownFog.start = unknownFog.end = unknownFog.density = -1.0f;
    SetFogParams(unknownFog);

    // The -1 here means unknown, distinct from 0 for off and 1 for on, so both the enabling and
    // the disabling path will send.
    m_BlendEnabled = -1;
    std::fill(std::begin(m_BlendFactors), std::end(m_BlendFactors), 0xFFFFFFFFu);
    std::fill(std::begin(m_BlendEquations), std::end(m_BlendEquations), 0xFFFFFFFFu);
    m_ColorMask = -1;
    // SetBlendState returns early only if the alpha reference matches as well, so -1 makes even
    // the same state object go through again. The stencil reference below works the same way for
    // SetStencilState.
    m_AlphaFunc = 255;
    m_AlphaRef = -1.0f;
    m_CullMode = -1;
    m_PolygonOffset[0] = m_PolygonOffset[1] = -1000.0f;
    m_StencilRef = -1;
    m_NormalizationMode = -1;
    m_ScissorEnabled = -1;
    m_FFState.lighting = false;
    m_FFState.specular = false;
    m_FFState.colorMaterial = 255;
    std::fill(std::begin(m_Material), std::end(m_Material), -1.0f);
    m_Color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_ActiveUnit = -1;
    m_UnitsInUse = 0;
    for (TextureUnitStateGLES& unit : m_Units)
        ResetTextureUnitState(unit);
    m_TexGenPositionMask = m_TexGenNormalMask = 0;
    m_LightsInUse = 0;
    m_FFState.lightCount = 0;
    std::fill(std::begin(m_FFState.lightTypes), std::end(m_FFState.lightTypes), static_cast<int>(kLightDirectional));
    std::fill(std::begin(m_Viewport), std::end(m_Viewport), 0);
    std::fill(std::begin(m_Scissor), std::end(m_Scissor), 0);
    m_UserProgram = nullptr;
    m_UserParams = nullptr;
    m_UserParamValues.clear();
    m_Immediate.Clear();
    // The attribute arrays reset below are the default vertex array's.
    GLESBufferBindings::Invalidate();
    GLESBufferBindings::BindVertexArray(0);
    ResetAttributeArrays();
    GetGLProgramState().Invalidate();
    ForgetFrameBoundaryState();
    ApplyFrontFace();
    // Sets all three dirty bits: 1 for world, 2 for view, 4 for projection. The new instance
    // generation likewise marks earlier per-instance values as outdated.
    m_MatrixDirty = 7;
    ++m_InstanceGeneration;
    m_SentProgram = 0;

    // The constructor also comes through here, when there is no created device yet to apply
    // targets for.
    if (IsGfxDeviceCreated())
        m_Targets->ApplyPendingRenderTargets();

    GfxDepthStateDesc disabled;
    disabled.depthWrite = 0;
    disabled.depthFunc = kCompareDisabled;
    // Depth gets no unknown marker: GL is put into a fixed state and m_SentDepth records exactly
    // that. SendDepth can then compare against true values from the first draw.
    m_CurrentDepth = static_cast<const DepthStateGLES*>(CreateDepthState(disabled));
    glDepthFunc(GL_NEVER);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    m_SentDepth = SentDepthGL{false, GL_NEVER, GL_FALSE};

    for (int index : {kBuiltinFrontMaterialEmission, kBuiltinFrontMaterialAmbient, kBuiltinFrontMaterialDiffuse,
                      kBuiltinFrontMaterialSpecular, kBuiltinFrontMaterialShininess})
        m_BuiltinParamValues.SetVectorParam(index, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    for (int index : {kBuiltinAlphaTestReference, kBuiltinFogColor, kBuiltinFogParams})
        m_BuiltinParamValues.SetVectorParam(index, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    m_BuiltinParamValues.SetVectorParam(kBuiltinFFColor, Vector4f(1.0f, 1.0f, 1.0f, 1.0f));
    for (int unit = 0; unit < 8; ++unit)
        m_BuiltinParamValues.SetVectorParam(kBuiltinTextureEnvColor0 + unit, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
}

void GfxDeviceGLES20::BeginPluginRendering()
{
    // Pending targets must be bound now, or the plugin would draw into whatever framebuffer was
    // bound earlier.
    m_Targets->ApplyPendingRenderTargets();
}

void GfxDeviceGLES20::EndPluginRendering()
{
    // The plugin may have changed any GL state, so nothing remembered from before it can be used.
    InvalidateState();
}

void GfxDeviceGLES20::ApplyFrontFace()
{
    // The two flags cancel out: neither or both set gives clockwise, exactly one gives
    // counter-clockwise. A mirrored world matrix and a user flip together thus leave the winding
    // as it was.
    glFrontFace(m_WorldBackface == m_UserBackface ? GL_CW : GL_CCW);
}

// Render-state objects: one per distinct descriptor, kept as long as the device.

DeviceBlendState* GfxDeviceGLES20::CreateBlendState(const GfxBlendStateDesc& desc)
{
    // Indexing the map inserts a null pointer for a new descriptor, which is then filled in place.
    // Equal descriptors give the same object, and the setters depend on this when they compare
    // pointers.
    std::unique_ptr<BlendStateGLES>& state = m_BlendStates[desc];
    if (state == nullptr)
    {
        state = std::make_unique<BlendStateGLES>();
        state->sourceState = desc;
    }
    return state.get();
}

DeviceDepthState* GfxDeviceGLES20::CreateDepthState(const GfxDepthStateDesc& desc)
{
    std::unique_ptr<DepthStateGLES>& state = m_DepthStates[desc];
    if (state == nullptr)
    {
        state = std::make_unique<DepthStateGLES>();
        state->sourceState = desc;
        // Translated once at creation, so setting the state later needs no table lookup.
        state->glFunc = GLESCompareFunction(desc.depthFunc);
    }
    return state.get();
}

DeviceStencilState* GfxDeviceGLES20::CreateStencilState(const GfxStencilStateDesc& desc)
{
    std::unique_ptr<StencilStateGLES>& state = m_StencilStates[desc];
    if (state == nullptr)
    {
        state = std::make_unique<StencilStateGLES>();
        state->sourceState = desc;
        // Four values per face in the order compare, stencil fail, depth fail, pass.
        // SetStencilState reads them by position, 0 to 3 for front and 4 to 7 for back, so both
        // places must change together.
        const GLenum values[8] = {GLESCompareFunction(desc.frontFunc),    GLESStencilOperation(desc.frontFail),
                                  GLESStencilOperation(desc.frontDepthFail), GLESStencilOperation(desc.frontPass),
                                  GLESCompareFunction(desc.backFunc),     GLESStencilOperation(desc.backFail),
                                  GLESStencilOperation(desc.backDepthFail),  GLESStencilOperation(desc.backPass)};
        std::copy(std::begin(values), std::end(values), state->glValues);
    }
    return state.get();
}

DeviceRasterState* GfxDeviceGLES20::CreateRasterState(const GfxRasterStateDesc& desc)
{
    std::unique_ptr<RasterStateGLES>& state = m_RasterStates[desc];
    if (state == nullptr)
    {
        state = std::make_unique<RasterStateGLES>();
        state->sourceState = desc;
    }
    return state.get();
}

void GfxDeviceGLES20::SetBlendState(const DeviceBlendState* state, float alphaRef)
{
    if (state == m_CurrentBlend && alphaRef == m_AlphaRef)
        return;
    // Recorded even when null: the next real state then differs from it and goes through the full
    // comparison.
    m_CurrentBlend = state;
    if (state == nullptr)
        return;
    const GfxBlendStateDesc& desc = state->sourceState;
    const bool blendOff = IsBlendOff(desc);
    const GraphicsCaps& caps = GetGraphicsCaps();

    // A target without colour gets mask 0 whatever the descriptor says. Bits run from red at 8 to
    // alpha at 1, so mask 14 writes red, green and blue but leaves alpha.
    int mask = m_Targets->ActiveColorSurfaceHasColor() ? static_cast<int>(desc.colorWriteMask & 15) : 0;
    if (mask != m_ColorMask)
    {
        glColorMask((mask & 8) != 0, (mask & 4) != 0, (mask & 2) != 0, (mask & 1) != 0);
        m_ColorMask = mask;
    }

    if (blendOff)
    {
        if (m_BlendEnabled != 0)
        {
            glDisable(GL_BLEND);
            m_BlendEnabled = 0;
        }
    }
    else
    {
        const GLenum factors[4] = {GLESBlendFactor(desc.srcColor), GLESBlendFactor(desc.dstColor),
                                   GLESBlendFactor(desc.srcAlpha), GLESBlendFactor(desc.dstAlpha)};
        // Factors and equations are compared only while blending is on. Turning it off leaves them
        // in GL and in the cache, so returning to the same blend costs a single glEnable.
        if (!std::equal(std::begin(factors), std::end(factors), m_BlendFactors))
        {
            glBlendFuncSeparate(factors[0], factors[1], factors[2], factors[3]);
            std::copy(std::begin(factors), std::end(factors), m_BlendFactors);
        }
        const GLenum equations[2] = {GLESBlendEquation(desc.colorOp), GLESBlendEquation(desc.alphaOp)};
        if (equations[0] != m_BlendEquations[0] || equations[1] != m_BlendEquations[1])
        {
            const bool minMax = IsGLESMinMaxBlendEquation(desc.colorOp) || IsGLESMinMaxBlendEquation(desc.alphaOp);
            // Without the extension the previous equation stays.
            if (!minMax || caps.gles.hasBlendMinMax)
            {
                glBlendEquationSeparate(equations[0], equations[1]);
                m_BlendEquations[0] = equations[0];
                m_BlendEquations[1] = equations[1];
            }
        }
        if (m_BlendEnabled != 1)
        {
            glEnable(GL_BLEND);
            m_BlendEnabled = 1;
        }
    }

    int alphaFunc = static_cast<int>(desc.alphaTest);
    const GLESEntryPoints& entries = GetGLESEntryPoints();
    if (entries.glAlphaFuncQCOM != nullptr)
    {
        // On this GPU family a greater-than test with a reference of 0.01 or less is dropped. A
        // reference of 0.005 disables the test, 0.5 keeps it. The changed function is also what
        // gets stored below, so the fixed-function record agrees with GL.
        if (caps.gles.isPowerVR && alphaFunc == kCompareGreater && static_cast<double>(alphaRef) <= 0.01)
            alphaFunc = kCompareDisabled;
        if (alphaFunc != m_AlphaFunc || alphaRef != m_AlphaRef)
        {
            if (alphaFunc == kCompareDisabled)
                glDisable(GL_ALPHA_TEST_QCOM);
            else
            {
                entries.glAlphaFuncQCOM(GLESCompareFunction(static_cast<unsigned>(alphaFunc)), alphaRef);
                glEnable(GL_ALPHA_TEST_QCOM);
            }
        }
    }
    // Kept in every case: the generated and the user programs test against it.
    m_AlphaFunc = alphaFunc;
    m_AlphaRef = alphaRef;
    m_FFState.alphaTest = alphaFunc;
}

void GfxDeviceGLES20::SetRasterState(const DeviceRasterState* state)
{
    m_CurrentRaster = state;
    if (state == nullptr)
        return;
    const GfxRasterStateDesc& desc = state->sourceState;
    if (desc.cullMode != m_CullMode)
    {
        switch (desc.cullMode)
        {
        case 2:
            glCullFace(GL_BACK);
            glEnable(GL_CULL_FACE);
            break;
        case 1:
            glCullFace(GL_FRONT);
            glEnable(GL_CULL_FACE);
            break;
        case 0:
            glDisable(GL_CULL_FACE);
            break;
        default:
            break;
        }
        m_CullMode = desc.cullMode;
    }
    // Slope factor and constant units are compared as a pair. Offset is enabled if either is
    // nonzero: 0 and -1 enables it, 0 and 0 disables it.
    const float factor = desc.slopeScaledDepthBias;
    const float units = static_cast<float>(desc.depthBias);
    if (factor != m_PolygonOffset[0] || units != m_PolygonOffset[1])
    {
        glPolygonOffset(factor, units);
        if (factor == 0.0f && units == 0.0f)
            glDisable(GL_POLYGON_OFFSET_FILL);
        else
            glEnable(GL_POLYGON_OFFSET_FILL);
        m_PolygonOffset[0] = factor;
        m_PolygonOffset[1] = units;
    }
}

void GfxDeviceGLES20::SetDepthState(const DeviceDepthState* state)
{
    // A null state is ignored and the current one stays, unlike in the blend, raster and stencil
    // setters, which record the null.
    if (state == m_CurrentDepth || state == nullptr)
        return;
    const DepthStateGLES* depth = static_cast<const DepthStateGLES*>(state);
    SendDepth(depth->sourceState.depthFunc != kCompareDisabled, depth->glFunc,
              depth->sourceState.depthWrite != 0 ? GL_TRUE : GL_FALSE);
    m_CurrentDepth = depth;
}

void GfxDeviceGLES20::SendDepth(bool test, GLenum function, GLboolean write)
{
    // Only what differs from what GL holds: a clear's write-only depth between
    // two draws of the same state leaves the function alone.
    if (test != m_SentDepth.test)
    {
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        m_SentDepth.test = test;
    }
    // With the test off the function has no effect, so it is not sent and m_SentDepth keeps the
    // one GL really holds. The difference is caught when the test is next enabled.
    if (test && function != m_SentDepth.function)
    {
        glDepthFunc(function);
        m_SentDepth.function = function;
    }
    if (write != m_SentDepth.write)
    {
        glDepthMask(write);
        m_SentDepth.write = write;
    }
}

void GfxDeviceGLES20::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (state == m_CurrentStencil && stencilRef == m_StencilRef)
        return;
    m_CurrentStencil = state;
    if (state == nullptr)
        return;
    const StencilStateGLES* stencil = static_cast<const StencilStateGLES*>(state);
    const GfxStencilStateDesc& desc = stencil->sourceState;
    if (desc.enabled)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    const GLenum* v = stencil->glValues;
    // Without two-sided support the front values serve both faces and the back values are not
    // used.
    if (GetGraphicsCaps().gles.hasTwoSidedStencil)
    {
        glStencilFuncSeparate(GL_FRONT, v[0], stencilRef, desc.readMask);
        glStencilOpSeparate(GL_FRONT, v[1], v[2], v[3]);
        glStencilFuncSeparate(GL_BACK, v[4], stencilRef, desc.readMask);
        glStencilOpSeparate(GL_BACK, v[5], v[6], v[7]);
    }
    else
    {
        glStencilFunc(v[0], stencilRef, desc.readMask);
        glStencilOp(v[1], v[2], v[3]);
    }
    // Not split by face, so one write mask covers front and back. Clear depends on it too, since
    // glClear obeys the stencil write mask.
    glStencilMask(desc.writeMask);
    m_StencilRef = stencilRef;
}

void GfxDeviceGLES20::SetUserBackfaceMode(bool enable)
{
    if (m_UserBackface == enable)
        return;
    m_UserBackface = enable;
    ApplyFrontFace();
}

void GfxDeviceGLES20::Clear(uint32_t flags, const float color[4], float depth, int stencil)
{
    // Pending targets are resolved before anything else, because the colour check, the scissor
    // coverage and the content generation below all ask about the targets now bound.
    m_Targets->EnsureDefaultFramebufferKnown();
    // The clear a fresh binding asks for goes into this one's glClear: the
    // same area, each buffer to this clear's value where it clears it too.
    if (const uint32_t onBind = m_Targets->ApplyPendingRenderTargetsTakingClear())
    {
        // The caller's values win for buffers it clears itself. If it clears depth to 0.5 and the
        // binding asks for all three, one glClear writes kClearOnBindColor, depth 0.5 and stencil
        // 0.
        if (!(flags & kGfxClearColor))
            color = RenderTargetsGLES20::kClearOnBindColor;
        if (!(flags & kGfxClearDepth))
            depth = 1.0f;
        if (!(flags & kGfxClearStencil))
            stencil = 0;
        flags |= onBind;
    }
    if (!m_Targets->ActiveColorSurfaceHasColor())
        flags &= ~kGfxClearColor;
    // A glClear ignores the viewport: with the scissor test off, or a box
    // over the whole target, it clears the whole target.
    const bool scissored = m_ScissorWanted && !m_Targets->CoversAppliedTargets(m_Scissor);
    // A null area stands for the whole target, so a scissor box covering all of it counts as the
    // same clear as no scissor.
    const int* area = scissored ? m_Scissor : nullptr;
    const uint32_t generation = m_Targets->GetContentGeneration();
    // Buffers that already hold the requested value over this area are dropped from the clear. The
    // generation ties that knowledge to the present target contents. If nothing is left, the
    // function returns before touching any clear state.
    flags &= ~m_Cleared.HeldFlags(flags, color, depth, stencil, area, generation);
    if ((flags & kGfxClearAll) == 0)
        return;
    GLbitfield bits = 0;
    if (flags & kGfxClearColor)
    {
        // glClear obeys the colour mask, so all four channels must be writable or parts of the old
        // colour would survive.
        if (m_ColorMask != 15)
        {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            m_ColorMask = 15;
            // The next blend state must put its own mask back.
            m_CurrentBlend = nullptr;
        }
        if (!m_SentClear.colorKnown || std::memcmp(m_SentClear.color, color, sizeof(m_SentClear.color)) != 0)
        {
            glClearColor(color[0], color[1], color[2], color[3]);
            std::memcpy(m_SentClear.color, color, sizeof(m_SentClear.color));
            m_SentClear.colorKnown = true;
        }
        bits |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGfxClearDepth)
    {
        // A clear ignores the depth test, so only the mask changes: the
        // test and function stay for the draws after it.
        GfxDepthStateDesc writing;
        // The depth mask also limits glClear, so writing must be on. Taking the shared object for
        // the write-enabled descriptor keeps m_CurrentDepth true to GL: if the state before had
        // writes off, setting it again is a different pointer and switches them back off.
        if (m_CurrentDepth != nullptr)
            writing = m_CurrentDepth->sourceState;
        else
            writing.depthFunc = kCompareDisabled;
        writing.depthWrite = 1;
        m_CurrentDepth = static_cast<const DepthStateGLES*>(CreateDepthState(writing));
        SendDepth(writing.depthFunc != kCompareDisabled, m_CurrentDepth->glFunc, GL_TRUE);
        // Compared by bytes, so 0.0 and -0.0 count as different and are sent again, while an
        // identical NaN pattern counts as equal.
        if (!m_SentClear.depthKnown || std::memcmp(&m_SentClear.depth, &depth, sizeof(depth)) != 0)
        {
            glClearDepthf(depth);
            m_SentClear.depth = depth;
            m_SentClear.depthKnown = true;
        }
        bits |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGfxClearStencil)
    {
        if (!m_SentClear.stencilKnown || m_SentClear.stencil != stencil)
        {
            glClearStencil(stencil);
            m_SentClear.stencil = stencil;
            m_SentClear.stencilKnown = true;
        }
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // A box over the whole target needs the test no more than its absence does.
    if (scissored || !m_ScissorWanted || m_ScissorEnabled != 0)
        ApplyScissorTest();
    glClear(bits);
    // A stencil clear writes only the bits of the write mask: under another
    // mask what the buffer holds is not known.
    const bool wholeStencil = m_CurrentStencil == nullptr || m_CurrentStencil->sourceState.writeMask == 0xFF;
    if (!wholeStencil && (flags & kGfxClearStencil))
    {
        // The stencil contents are marked as changed and the flag is dropped, so the record below
        // does not claim a full stencil clear. Depth and colour are still recorded.
        m_Cleared.Drawn(false, false, true);
        flags &= ~kGfxClearStencil;
    }
    m_Cleared.Cleared(flags, color, depth, stencil, area, generation);
}

// Matrices.

void GfxDeviceGLES20::SetWorldMatrix(const Matrix4x4f& matrix)
{
    // Batches set the identity draw after draw: the matrices sent still hold.
    if (std::memcmp(m_World.GetPtr(), matrix.GetPtr(), sizeof(float) * 16) == 0)
        return;
    // Reached only for a changed matrix. The generation marks per-instance values as outdated, and
    // bit 1 makes GetWorldViewMatrix multiply again.
    ++m_InstanceGeneration;
    m_World = matrix;
    m_MatrixDirty |= 1;
}

// Also resets the world matrix to identity, so callers must set the view first and the world after
// it. Bits 1 and 2 are both raised, so a following SetWorldMatrix with identity can return early
// and the world-view product is still rebuilt.
void GfxDeviceGLES20::SetViewMatrix(const Matrix4x4f& matrix)
{
    ++m_InstanceGeneration;
    m_MatrixDirty |= 3;
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixView, matrix);
    m_ViewProjection = m_Projection * matrix;
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixViewProjection, m_ViewProjection);
    m_World = Matrix4x4f::identity;
}

void GfxDeviceGLES20::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    ++m_InstanceGeneration;
    m_Projection = matrix;
    m_BuiltinParamValues.SetMatrixParam(kBuiltinMatrixProjection, matrix);
    m_MatrixDirty |= 4;
}

const Matrix4x4f& GfxDeviceGLES20::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView);
}

void GfxDeviceGLES20::GetWorldViewMatrix(Matrix4x4f& out) const
{
    // Built on demand and kept, which is why a const method changes members. Only bits 1 and 2 are
    // cleared: a dirty value of 7 becomes 4, leaving the projection marked.
    if (m_MatrixDirty & 3)
    {
        m_WorldView = GetViewMatrix() * m_World;
        m_MatrixDirty &= ~3;
    }
    out = m_WorldView;
}

void GfxDeviceGLES20::SetNormalizationBackface(int mode, bool backface)
{
    // Only a new mode outdates the per-instance values; a new backface flag changes the winding
    // alone.
    if (mode != m_NormalizationMode)
        ++m_InstanceGeneration;
    m_NormalizationMode = mode;
    if (m_WorldBackface != backface)
    {
        m_WorldBackface = backface;
        ApplyFrontFace();
    }
}

void GfxDeviceGLES20::SetInverseScale(float scale)
{
    ++m_InstanceGeneration;
    GfxDevice::SetInverseScale(scale);
}

// Lighting, material, colour, fog.

void GfxDeviceGLES20::SetFFLighting(bool on, bool separateSpecular, int colorMaterial)
{
    m_FFState.lighting = on;
    m_FFState.specular = separateSpecular;
    m_FFState.colorMaterial = colorMaterial;
}

void GfxDeviceGLES20::SetMaterial(const ColorRGBAf& ambient, const ColorRGBAf& diffuse, const ColorRGBAf& specular,
                                  const ColorRGBAf& emissive, float shininess)
{
    // Four colours of four floats, then shininess at index 16; only these 17 are copied. Diffuse
    // keeps its own alpha and the others get 1. Shininess is clamped to 0 to 1 and scaled, so 0.5
    // becomes 64.
    const float values[21] = {ambient.r,  ambient.g,  ambient.b,  1.0f,       diffuse.r, diffuse.g, diffuse.b,
                              diffuse.a,  specular.r, specular.g, specular.b, 1.0f,      emissive.r, emissive.g,
                              emissive.b, 1.0f,       std::clamp(shininess, 0.0f, 1.0f) * 128.0f};
    std::copy(std::begin(values), std::begin(values) + 17, m_Material);
}

void GfxDeviceGLES20::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    // The immediate colour is updated too, so immediate vertices that follow use this colour
    // unless they set their own.
    ImmediateColor(color.r, color.g, color.b, color.a);
}

void GfxDeviceGLES20::DisableLights(int startLight)
{
    // Lights from startLight upward are switched off by giving them black colour, so a shader that
    // still reads them adds nothing. With startLight 2, lights 0 and 1 stay and the rest are
    // reset. Values above kMaxLights are cut to it, which resets none.
    m_LightsInUse = std::min(startLight, static_cast<int>(kMaxLights));
    m_FFState.lightCount = m_LightsInUse;
    for (int light = m_LightsInUse; light < kMaxLights; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kBuiltinLightColor0 + light, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kBuiltinLightPosition0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

void GfxDeviceGLES20::SetLight(int light, const GfxVertexLight& data)
{
    // The index is checked before it reaches the type array; a light outside 0 to kMaxLights - 1
    // is ignored.
    if (light < 0 || light >= kMaxLights)
        return;
    m_FFState.lightTypes[light] = data.type;
    SetupVertexLight(light, data);
}

void GfxDeviceGLES20::SetAmbient(const Vector4f& ambient)
{
    m_Ambient = ambient;
    m_BuiltinParamValues.SetVectorParam(kBuiltinLightModelAmbient, ambient);
}

void GfxDeviceGLES20::EnableFog(const GfxFogParams& fog)
{
    SetFogParams(fog);
}

void GfxDeviceGLES20::DisableFog()
{
    if (m_FogParams.mode == kFogDisabled)
        return;
    // Mode and density alone change; colour, start and end keep their last values.
    m_FogParams.mode = kFogDisabled;
    m_FogParams.density = 0.0f;
}

// Viewport and scissor: stored, sent when the targets are applied.

void GfxDeviceGLES20::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    m_Targets->StoreViewportRect(m_Viewport);
}

void GfxDeviceGLES20::GetViewport(int out[4]) const
{
    std::copy(std::begin(m_Viewport), std::end(m_Viewport), out);
}

void GfxDeviceGLES20::SetScissorRect(int x, int y, int width, int height)
{
    // Marks the test as wanted and stores the box. GL's test itself is switched in
    // ApplyScissorTest, so a SetScissorRect followed by DisableScissor costs no enable or disable
    // call.
    m_ScissorWanted = true;
    m_Scissor[0] = x;
    m_Scissor[1] = y;
    m_Scissor[2] = width;
    m_Scissor[3] = height;
    m_Targets->StoreScissorRect(m_Scissor);
}

void GfxDeviceGLES20::DisableScissor()
{
    m_ScissorWanted = false;
}

void GfxDeviceGLES20::ApplyScissorTest()
{
    const int wanted = m_ScissorWanted ? 1 : 0;
    // After InvalidateState the remembered value is -1, which equals neither 0 nor 1, so the first
    // call always reaches GL.
    if (m_ScissorEnabled == wanted)
        return;
    if (m_ScissorWanted)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    m_ScissorEnabled = wanted;
}

void GfxDeviceGLES20::GetScissorRect(int out[4]) const
{
    std::copy(std::begin(m_Scissor), std::end(m_Scissor), out);
}

// Vertex buffers.

VBO* GfxDeviceGLES20::CreateVBO()
{
    VBO* vbo = new GLES2VBO(*this);
    GetWritableVBOList().PushBack(*vbo);
    return vbo;
}

void GfxDeviceGLES20::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Taken off the list before deletion, or the list would be left with a freed object that
    // ForgetAllVBOBuffers could reach.
    GetWritableVBOList().Remove(*vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceGLES20::GetDynamicVBO()
{
    return GetImmediateMemory();
}

DynamicGLES2VBO& GfxDeviceGLES20::GetImmediateMemory()
{
    // Created on first use, so the reference is valid from any caller and lasts until the
    // destructor resets it.
    if (m_DynamicVBO == nullptr)
        m_DynamicVBO = std::make_unique<DynamicGLES2VBO>(*this);
    return *m_DynamicVBO;
}

// Frames.

void GfxDeviceGLES20::BeginFrame()
{
    m_InsideFrame = true;
    ForgetFrameBoundaryState();
    m_Targets->MarkBackBufferForFrame();
}

void GfxDeviceGLES20::EndFrame()
{
    // Depth is no longer needed once the frame is drawn, so it is discarded while the frame still
    // counts as open.
    m_Targets->DiscardBackBufferDepth();
    m_InsideFrame = false;
}

void GfxDeviceGLES20::PresentFrame()
{
    RunGLESPresentHook();
    // The present binds and sets its own targets and clear values.
    ForgetFrameBoundaryState();
    m_FramePacing.FramePresented();
}

// Drops the knowledge that does not survive a frame change or a present: target state sent, clear
// values, and which buffers are already cleared. Keeping the last would let Clear skip a clear the
// new frame needs.
void GfxDeviceGLES20::ForgetFrameBoundaryState()
{
    m_Targets->ForgetSentTargetState();
    m_SentClear.colorKnown = m_SentClear.depthKnown = m_SentClear.stencilKnown = false;
    m_Cleared.Forget();
}

void GfxDeviceGLES20::FinishRendering()
{
    glFinish();
}

void GfxDeviceGLES20::ClearFFCaches()
{
    m_FFPrograms.clear();
    for (auto& entry : m_FFVertexShaders)
        glDeleteShader(entry.second);
    for (auto& entry : m_FFFragmentShaders)
        glDeleteShader(entry.second);
    m_FFVertexShaders.clear();
    m_FFFragmentShaders.clear();
}

void GfxDeviceGLES20::ReloadResources()
{
    // Names bound in the lost context may be given out again in this one.
    GLESBufferBindings::Invalidate();
    // The old buffer names belong to the lost context, so they are forgotten before the dynamic
    // buffer and the engine resources create new ones.
    ForgetAllVBOBuffers();
    GetDynamicVBO().RecreateBuffers();
    ReloadEngineResources(kGfxReloadAll);
    ClearFFCaches();
    m_Targets->ClearFramebufferCache();
    m_UploadedLevels.ForgetAll();
    // Set to 0 without a delete, as this name too came from the lost context and could now belong
    // to another buffer.
    m_QuadIndexBuffer = 0;
    // Last, so that bindings made while resources were reloaded are forgotten as well.
    InvalidateState();
}

int GfxDeviceGLES20::GetDefaultRTFormat() const
{
    // A pending colour surface that is not the back buffer decides the format; otherwise the back
    // buffer's does.
    const RenderSurfaceGLES20* pending = m_Targets->GetPendingColor();
    const int format = pending != nullptr && !pending->backBuffer ? pending->format : m_Targets->GetBackBufferFormat();
    // The range check comes first, because the format indexes the support table. An unknown or
    // unsupported format falls back to 0.
    return format >= 0 && format < kRTFormatCount && GetGraphicsCaps().supportsRenderTextureFormat[format] ? format : 0;
}

int GfxDeviceGLES20::GetDefaultHDRRTFormat() const
{
    // Prefers the half-float format if its trial framebuffer was complete, and otherwise falls
    // back to the ordinary default.
    return GetGraphicsCaps().supportsRenderTextureFormat[kRTFormatARGBHalf] ? kRTFormatARGBHalf : GetDefaultRTFormat();
}

void* GfxDeviceGLES20::GetNativeTexturePointer(TextureID texture)
{
    // The pointer carries the name table's value for this texture, so callers must convert it back
    // and not read memory through it.
    return reinterpret_cast<void*>(GetTextureNameTable().Get(texture));
}
