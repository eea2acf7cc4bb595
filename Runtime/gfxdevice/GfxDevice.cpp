/*
 * Holds the API-neutral half of the graphics device: the globals that say which device is current,
 * and default bodies for operations a concrete device need not override. Start-up goes through
 * InitializeGfxDevice, which calls the registered platform function and publishes its result;
 * GetGfxDevice then dereferences that pointer unchecked. Light data and the projection flip are
 * written into m_BuiltinParamValues, while a property block waits in two arrays until a draw takes
 * it. When the context was replaced, the protected helpers rebuild resources through the reloader
 * table and the VBO list. Unsupported features answer with an error text, a fixed value or nothing
 * at all.
 */
#include "Runtime/gfxdevice/GfxDevice.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDeviceBatching.h"
#include "Runtime/gfxdevice/TextureNameTable.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/programs/GpuProgram.h"
#include "Runtime/gfxdevice/programs/GpuProgramFactory.h"
#include "Runtime/core/os/PlatformServices.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Not owned: SetGfxDevice stores it, and the destructor of the device it points to clears it.
GfxDevice* g_MainDevice = nullptr;
GfxDevice* g_RealDevice = nullptr;
CreatePlatformGfxDeviceFunction g_CreatePlatformDevice = nullptr;
std::vector<PluginRenderEventCallback> g_PluginCallbacks;

// TextureID 1-10 are never handed out: the first ID of a run is 11.
std::atomic<int32_t> g_TextureIDCounter{10};
// The first ID handed out is 1, so 0 does not name a buffer made here.
std::atomic<int32_t> g_ComputeBufferIDCounter{0};

// Shared by the Record operations, which report this text and leave the device's state as it was.
const char kNoRecording[] = "GfxDevice does not support recording";
} // namespace

GfxDevice::GfxDevice() : m_MaterialPropertyRecords(kMemGfxDevice), m_MaterialPropertyFloats(kMemGfxDevice)
{
    OnCreate();
}

GfxDevice::~GfxDevice()
{
    ReleaseStaticBatchingMemory();
    // A device that has already been replaced must not clear the pointer to its successor.
    if (g_MainDevice == this)
        g_MainDevice = nullptr;
}

// Runs from this constructor and again from the concrete ones, so each step has to be harmless
// when repeated.
void GfxDevice::OnCreate()
{
    m_Stats.ResetCounters();
    m_SavedStats.ResetCounters();
    m_InsideFrame = false;
    m_IsRecording = false;
    m_IsThreadable = false;
    m_ActiveRenderTexture = nullptr;
    m_InvertProjectionMatrix = 0;
    // Each stage points at the empty record rather than null, so readers of GetBuiltinParamIndices
    // need no null check. SetBuiltinParamIndices keeps the same rule.
    for (const BuiltinShaderParamIndices*& indices : m_BuiltinParamIndices)
        indices = &m_NullParamIndices;
    // The list is emptied from the front; the loop ends only because Remove changes what GetFirst
    // returns.
    while (VBO* vbo = m_VBOList.GetFirst())
        m_VBOList.Remove(*vbo);
    // Called for its side effect: the table exists before the first texture is registered.
    GetTextureNameTable();
}

void GfxDevice::BeginPluginRendering()
{
    InvalidateState();
}

void GfxDevice::EndPluginRendering()
{
    InvalidateState();
}

void GfxDevice::SetMaxBufferedFrames(int frames)
{
    m_MaxBufferedFrames = frames;
}

// Flips the stored projection in place instead of computing it anew, so the flag must match the
// sign the matrix currently has. Without the early return, a second call with the same value would
// undo the first.
void GfxDevice::SetInvertProjectionMatrix(bool enable)
{
    const int flag = enable ? 1 : 0;
    if (flag == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = flag;
    m_BuiltinParamValues.GetWritableVectorParam(kBuiltinProjectionParams).x = enable ? -1.0f : 1.0f;
    Matrix4x4f& projection = m_BuiltinParamValues.GetWritableMatrixParam(kBuiltinMatrixProjection);
    // Elements are stored by column, so 5 and 13 are row 1 of columns 1 and 3.
    projection[5] = -projection[5];
    projection[13] = -projection[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, int, const ShaderPropertyLookup*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::SetWorldMatrixAndType(const Matrix4x4f& matrix, int transformType)
{
    SetWorldMatrix(matrix);
    // The low two bits are the normalisation mode and the next one is the backface flag: type 6
    // (binary 110) gives mode 2 with backface on.
    SetNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetInverseScale(float scale)
{
    m_BuiltinParamValues.SetInstanceVectorParam(Vector4f(0.0f, 0.0f, 0.0f, scale));
}

void GfxDevice::RecordSetMaterial(const int[4], int, const ShaderPropertyLookup*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordSetColor(int, const ShaderPropertyLookup*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::RecordEnableFog(int, const int[4], const ShaderPropertyLookup*)
{
    ErrorString(kNoRecording);
}

void GfxDevice::SetMaterialProperties(const MaterialPropertyBlockData& block)
{
    // A null pointer or a negative count becomes an empty range, so such a block replaces the
    // waiting one with nothing. Records and values are checked separately.
    const int records = block.properties != nullptr ? std::max(block.propertyCount, 0) : 0;
    const int values = block.values != nullptr ? std::max(block.valueCount, 0) : 0;
    m_MaterialPropertyRecords.assign(block.properties, block.properties + records);
    m_MaterialPropertyFloats.assign(block.values, block.values + values);
}

MaterialPropertyBlockData GfxDevice::GetQueuedMaterialProperties() const
{
    return MaterialPropertyBlockData::Borrow(m_MaterialPropertyRecords, m_MaterialPropertyFloats);
}

void GfxDevice::ClearQueuedMaterialProperties()
{
    m_MaterialPropertyRecords.resize_uninitialized(0);
    m_MaterialPropertyFloats.resize_uninitialized(0);
}

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, GpuProgramCreateInfo& outInfo)
{
    // Depends on m_Renderer, so a concrete device has to call SetRenderer before it creates
    // programs; until then the value is 0.
    return CreateGpuProgramForRenderer(m_Renderer, source, outInfo);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    delete program;
}

void GfxDevice::RegisterConstantBuffer(int, int)
{
}

void GfxDevice::AddBatchingStats(int primitives, int vertices, int draws)
{
    m_Stats.AddBatch(primitives, vertices, draws, 0);
}

void GfxDevice::SetRenderTargetsWithFlags(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                          int mipLevel, int face, uint32_t)
{
    SetRenderTargets(count, colors, depth, mipLevel, face);
}

void GfxDevice::HintCurrentTargetReuse()
{
}

void GfxDevice::HintSurfaceReuse(RenderSurfaceHandle)
{
}

void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle)
{
}

RenderSurfaceHandle GfxDevice::GetBackBufferColorSurface()
{
    return m_BackBufferColor;
}

RenderSurfaceHandle GfxDevice::GetBackBufferDepthSurface()
{
    return m_BackBufferDepth;
}

void GfxDevice::SetBackBufferColorSurface(RenderSurfaceHandle surface)
{
    m_BackBufferColor = surface;
}

void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceHandle surface)
{
    m_BackBufferDepth = surface;
}

bool GfxDevice::SupportsShaderLevels(int levelA, int levelB) const
{
    const int level = GetGraphicsCaps().shaderCaps;
    return level >= levelA && level >= levelB;
}

TextureID GfxDevice::AllocTextureID()
{
    // fetch_add returns the value before the addition, so adding 1 gives this caller its own
    // number: 10 becomes 11. Reading the counter again instead could return another thread's ID.
    return TextureID(g_TextureIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1);
}

void GfxDevice::FreeTextureID(TextureID)
{
}

intptr_t GfxDevice::ConvertNativeTexture(intptr_t nativeHandle)
{
    return nativeHandle;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeName)
{
    GetTextureNameTable().Set(texture, static_cast<uintptr_t>(nativeName));
}

void GfxDevice::CreateSparseTexture(TextureID, int, int, TextureFormat, int, bool, int outTileSize[2])
{
    outTileSize[0] = 1;
    outTileSize[1] = 1;
}

void GfxDevice::UploadSparseTextureTile(TextureID, int, int, int, const uint8_t*, int, int)
{
}

void GfxDevice::RequestPresent(int)
{
    // The interval is ignored; the frame is presented within this call.
    PresentFrame();
}

bool GfxDevice::HandleInvalidState()
{
    return true;
}

void GfxDevice::ReservedSlot119(void*)
{
}

// Fences are placeholders here: the number is 0 and WaitOnFence returns at once. Returning from
// the wait says nothing about the GPU's progress; FinishRendering is the call that waits.
uint32_t GfxDevice::InsertFence()
{
    return 0;
}

uint32_t GfxDevice::GetNextFence()
{
    return 0;
}

void GfxDevice::WaitOnFence(uint32_t)
{
}

void GfxDevice::ReservedSlot124(int)
{
}

void GfxDevice::ReservedSlot125(int)
{
}

void GfxDevice::ReservedSlot138(void*)
{
}

void GfxDevice::ReservedSlot143(void*)
{
}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetCounters();
}

// There is a single start time, so pairs must not nest: an inner Begin would overwrite the outer
// start.
void GfxDevice::BeginRenderTiming()
{
    m_Stats.renderTimingActive = true;
    m_Stats.renderTimingStart = GetTimeSinceStartup();
}

void GfxDevice::EndRenderTiming()
{
    m_Stats.renderTimingActive = false;
    // Intervals add up, so two pairs of 0.002 and 0.003 leave 0.005. Subtracting before the cast
    // to float keeps the clock's own precision for short intervals.
    m_Stats.renderTime += static_cast<float>(GetTimeSinceStartup() - m_Stats.renderTimingStart);
}

// There is one saved copy, so a second save overwrites the first and saves cannot be nested.
// Restoring before any save brings back the counters as OnCreate reset them.
void GfxDevice::SaveStats()
{
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::RestoreStats()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
}

void GfxDevice::ReservedSlot149(void*)
{
}

int GfxDevice::GetDefaultRTFormat() const
{
    return kRTFormatARGB32;
}

int GfxDevice::GetDefaultHDRRTFormat() const
{
    return kRTFormatARGBHalf;
}

int GfxDevice::ReservedSlot153()
{
    return 0;
}

void* GfxDevice::GetNativeTexturePointer(TextureID)
{
    return nullptr;
}

intptr_t GfxDevice::GetNativeTextureID(TextureID texture)
{
    return static_cast<intptr_t>(GetTextureNameTable().Get(texture));
}

void GfxDevice::IssuePluginEvent(int eventID)
{
    if (!IsGfxDeviceCreated())
        return;
    // The loop walks the live vector, so a callback must not register or clear callbacks.
    for (PluginRenderEventCallback callback : g_PluginCallbacks)
    {
        // Cached state is dropped on both sides of each callback, because a plug-in may change API
        // state behind the device's back and the next callback or draw must not rely on the old
        // cache.
        BeginPluginRendering();
        callback(eventID);
        EndPluginRendering();
    }
}

int GfxDevice::CreateComputeBufferID()
{
    return g_ComputeBufferIDCounter.fetch_add(1, std::memory_order_seq_cst) + 1;
}

void GfxDevice::FreeComputeBufferID(int)
{
}

void GfxDevice::SetComputeBufferData(int, const void*, int)
{
}

// Nothing is written to dest; the caller finds there what it held before the call.
void GfxDevice::GetComputeBufferData(int, void*, int)
{
}

void GfxDevice::CopyComputeBufferCount(int, int, int)
{
}

void GfxDevice::SetRandomWriteTargetTexture(int, TextureID)
{
}

void GfxDevice::SetRandomWriteTargetBuffer(int, int)
{
}

void GfxDevice::ClearRandomWriteTargets()
{
}

int GfxDevice::ReservedSlot165()
{
    return 0;
}

void GfxDevice::DestroyComputeProgram(void*)
{
}

void GfxDevice::ReservedSlot167(void*)
{
}

void GfxDevice::DestroyComputeConstantBuffers(int, const int*)
{
}

void GfxDevice::CreateComputeBuffer(int, int, int, uint32_t)
{
}

void GfxDevice::DestroyComputeBuffer(int)
{
}

void GfxDevice::ResolveComputeProgramResources(void*)
{
}

void GfxDevice::SetComputeProgramResources(void*)
{
}

void GfxDevice::DispatchComputeProgram(void*, int, int, int)
{
}

void GfxDevice::DrawNullGeometry(int, int, int)
{
}

void GfxDevice::DrawNullGeometryIndirect(int, int, int)
{
}

void GfxDevice::SetStereoTarget(int)
{
}

int GfxDevice::ReservedSlot177()
{
    return 0;
}

int GfxDevice::ReservedSlot178(void*)
{
    return 0;
}

// Under GL clip space the input comes back as it is, even for a render texture. Otherwise the copy
// is adapted to a 0..1 depth range and, for render textures, flipped vertically.
Matrix4x4f GfxDevice::GetGPUProjectionMatrix(const Matrix4x4f& projection, bool renderIntoTexture) const
{
    if (m_UsesGLClipSpace)
        return projection;
    Matrix4x4f result = projection;
    if (renderIntoTexture)
    {
        // Negating the whole of row 1 negates clip-space y, whatever the projection's shape.
        for (int column = 0; column < 4; ++column)
            result[1 + column * 4] = -result[1 + column * 4];
    }
    // Depth from -1..1 to 0..1.
    for (int column = 0; column < 4; ++column)
        result[2 + column * 4] = 0.5f * result[2 + column * 4] + 0.5f * result[3 + column * 4];
    return result;
}

// The index is added to the first enumerator of each group, so the parameters of the four lights
// must stay consecutive. The view matrix is read now; set it before the lights, since a later
// change does not update these vectors.
void GfxDevice::SetupVertexLight(int index, const GfxVertexLight& light)
{
    const Matrix4x4f& view = m_BuiltinParamValues.GetMatrixParam(kBuiltinMatrixView);
    m_BuiltinParamValues.SetVectorParam(kBuiltinLightColor0 + index,
                                        Vector4f(light.color.r, light.color.g, light.color.b, light.color.a));

    const Vector3f position(light.position.x, light.position.y, light.position.z);
    // For a directional light the position field is used as a direction: it is negated and stored
    // with w = 0. Other lights store a view-space point with w = 1.
    if (light.type == kLightDirectional)
        m_BuiltinParamValues.SetVectorParam(kBuiltinLightPosition0 + index, Vector4f(-view.MultiplyVector3(position), 0.0f));
    else
        m_BuiltinParamValues.SetVectorParam(kBuiltinLightPosition0 + index, Vector4f(view.MultiplyPoint3(position), 1.0f));

    const float rangeSquared = light.range * light.range;
    // Written as a negated test so that a NaN angle also takes the branch without a cone.
    if (!(light.spotAngle > 0.0f))
    {
        m_BuiltinParamValues.SetVectorParam(kBuiltinSpotDirection0 + index, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kBuiltinLightAtten0 + index,
                                            Vector4f(-1.0f, 1.0f, light.quadAtten, rangeSquared));
        return;
    }
    // The angle is the full cone in degrees. For 60, cosHalf is cos 30 = 0.866 and cosQuarter is
    // cos 15 = 0.966, so the stored scale is about 1 / 0.1 = 10. With it, (c - cosHalf) * scale
    // runs from 0 at the cone's edge to 1 halfway to the axis.
    const float radians = light.spotAngle / 360.0f * 2.0f * 3.14159265358979323846f;
    const float cosHalf = std::cos(radians * 0.5f);
    const float cosQuarter = std::cos(radians * 0.25f);
    const float difference = cosQuarter - cosHalf;
    const Vector3f direction(light.spotDirection.x, light.spotDirection.y, light.spotDirection.z);
    m_BuiltinParamValues.SetVectorParam(kBuiltinSpotDirection0 + index,
                                        Vector4f(-view.MultiplyVector3(direction), 0.0f));
    // For a very narrow cone both cosines round to 1 and the difference is 0; a scale of 1 then
    // avoids the division by zero.
    m_BuiltinParamValues.SetVectorParam(
        kBuiltinLightAtten0 + index,
        Vector4f(cosHalf, difference != 0.0f ? 1.0f / difference : 1.0f, light.quadAtten, rangeSquared));
}

GfxDeviceResourceReloaders& GetGfxDeviceResourceReloaders()
{
    // Built on the first call, so a module can fill its entry during static initialisation without
    // depending on the order of source files.
    static GfxDeviceResourceReloaders reloaders;
    return reloaders;
}

void GfxDevice::ReloadEngineResources(int flags)
{
    // The bits are independent and an unfilled entry is skipped: flags 5 reload the textures, then
    // release the render textures, and leave the shaders alone.
    const GfxDeviceResourceReloaders& reloaders = GetGfxDeviceResourceReloaders();
    if ((flags & kGfxReloadTextures) && reloaders.reloadTextures != nullptr)
        reloaders.reloadTextures(true, true);
    if ((flags & kGfxReloadShaders) && reloaders.recreateShaderPrograms != nullptr)
        reloaders.recreateShaderPrograms();
    if ((flags & kGfxReloadReleaseRenderTextures) && reloaders.releaseRenderTextures != nullptr)
        reloaders.releaseRenderTextures();
}

void GfxDevice::RestoreAllVBOs()
{
    // The next link is read after the call, so RestoreBuffers must not take the VBO off the list.
    for (VBO* vbo = m_VBOList.GetFirst(); vbo != nullptr; vbo = vbo->GetNextInList())
        vbo->RestoreBuffers();
    GetDynamicVBO().RecreateBuffers();
}

// The dynamic VBO is not on this path. Deleting a name from a lost context could hit a buffer of
// the new context that has the same name.
void GfxDevice::ForgetAllVBOBuffers()
{
    for (VBO* vbo = m_VBOList.GetFirst(); vbo != nullptr; vbo = vbo->GetNextInList())
        vbo->ForgetBuffers();
}

void GfxThreadableDevice::SetShadersMainThread(GpuProgram* const[kShaderStageCount], const ShaderPropertyLookup*)
{
    // Nothing is bound after the report; the programs passed in are ignored.
    ErrorString("Don't call SetShadersMainThread on threadable device! Use GraphicsHelper instead");
}

void GfxThreadableDevice::ReservedSlot179(void*)
{
}

bool GfxThreadableDevice::ReservedSlot180()
{
    return true;
}

bool GfxThreadableDevice::ReservedSlot184()
{
    return false;
}

GfxDevice& GetGfxDevice()
{
    return *g_MainDevice;
}

GfxDevice& GetMainGfxDevice()
{
    return *g_MainDevice;
}

GfxDevice& GetRealGfxDevice()
{
    // Falls back to the current device, so one of the two pointers has to be set before this is
    // called.
    return g_RealDevice != nullptr ? *g_RealDevice : *g_MainDevice;
}

bool IsGfxDeviceCreated()
{
    return g_MainDevice != nullptr;
}

void SetGfxDevice(GfxDevice* device)
{
    g_MainDevice = device;
}

void SetCreatePlatformGfxDeviceFunction(CreatePlatformGfxDeviceFunction function)
{
    g_CreatePlatformDevice = function;
}

// The platform function must be registered first. Without one, or when it returns null, the
// current device becomes null and the capability setup still runs before false is returned.
bool InitializeGfxDevice()
{
    GfxDevice* device = g_CreatePlatformDevice != nullptr ? g_CreatePlatformDevice() : nullptr;
    SetGfxDevice(device);
    FinishGraphicsCapsSetup(GetGraphicsCaps());
    return device != nullptr;
}

void RegisterPluginRenderEventCallback(PluginRenderEventCallback callback)
{
    // Null is dropped here because IssuePluginEvent calls the entries unchecked. Duplicates are
    // kept: a callback registered twice runs twice per event.
    if (callback != nullptr)
        g_PluginCallbacks.push_back(callback);
}

void ClearPluginRenderEventCallbacks()
{
    g_PluginCallbacks.clear();
}
