// The cameras module's serialized classes read from arbitrary bytes (the
// first byte picks the class: camera, scene settings, occlusion portal,
// area, LOD group, light, render settings, skybox, light probes or lightmap
// settings), then used the way culling, the render loops, the render manager
// and the per-object lights use them and written back. Scene settings go
// through a kit that keeps the bytes it is
// given and names objects and gates from them, so the linking runs too.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/camera/CameraClasses.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/lights/Light.h"
#include "Runtime/camera/lightmaps/LightmapSettings.h"
#include "Runtime/camera/lightprobes/LightProbes.h"
#include "Runtime/camera/lod/LODGroup.h"
#include "Runtime/camera/occlusion/OcclusionArea.h"
#include "Runtime/camera/occlusion/OcclusionCullingKit.h"
#include "Runtime/camera/occlusion/OcclusionPortal.h"
#include "Runtime/camera/occlusion/SceneSettings.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/camera/scene/RendererScene.h"
#include "Runtime/camera/skybox/Skybox.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Each input becomes one live object that is read, exercised, written back and freed.
// LLVMFuzzerInitialize registers the classes and installs the kit once; LLVMFuzzerTestOneInput
// then picks a class and hands a newly produced object to ReadWriteAndFree. Scene, render and
// lightmap settings also sit in a global manager slot while they are in use, and that slot has to
// be emptied before the object is destroyed. The data handle behind ByteTableKit is nothing more
// than a copy of the bytes, so the input decides every count and index the kit reports.
struct OcclusionData
{
    std::vector<UInt8> bytes;
};

namespace
{
// Object and gate user indices are the data's bytes, read as signed values.
class ByteTableKit : public NullOcclusionCullingKit
{
public:
    // Copies the bytes, so the handle stays valid after the caller's buffer is gone. It lives on
    // the heap until FreeData deletes it.
    OcclusionData* LoadData(const UInt8* bytes, size_t size) override
    {
        return new OcclusionData{std::vector<UInt8>(bytes, bytes + size)};
    }
    // Lets the input choose this answer through its first byte.
    bool IsDeprecatedData(const OcclusionData* data) override { return data->bytes[0] == 0xDE; }
    const UInt8* GetDataBytes(const OcclusionData* data, size_t& size) override
    {
        size = data->bytes.size();
        return data->bytes.data();
    }
    void FreeData(OcclusionData* data) override { delete data; }
    // Half the size keeps each object index below the count inside the data: 16 bytes give 8
    // objects, read from bytes 0 to 7.
    int GetObjectCount(const OcclusionData* data) override { return static_cast<int>(data->bytes.size() / 2); }
    int GetObjectUserIndex(const OcclusionData* data, int object) override
    {
        // Going through signed char gives -128 to 127, so byte 0xFF becomes user index -1 and
        // negative indices are tried too.
        return static_cast<signed char>(data->bytes[static_cast<size_t>(object)]);
    }
    // The remainder is 0 to 6 and never exceeds the size, so counting back from the last byte
    // stays in range: 16 bytes give 2 gates, read from bytes 15 and 14. In short data, objects and
    // gates share bytes: 6 bytes give 3 objects and 6 gates.
    int GetGateCount(const OcclusionData* data) override { return static_cast<int>(data->bytes.size() % 7); }
    int GetGateUserIndex(const OcclusionData* data, int gate) override
    {
        return static_cast<signed char>(data->bytes[data->bytes.size() - 1 - static_cast<size_t>(gate)]);
    }
};
ByteTableKit g_Kit;

// Takes ownership of the object and destroys it at the end. The class-specific steps use if
// constexpr because they call methods that only the named class has to offer; a class without a
// branch, such as OcclusionPortal, is just read, written and freed.
template <class T>
void ReadWriteAndFree(T* object, const std::uint8_t* data, std::size_t size)
{
    {
        // The reader works on this local copy, so the read is ended before the scope closes and
        // the buffer goes away.
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        object->Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    if constexpr (std::is_same_v<T, Camera>)
    {
        object->CheckConsistency();
        object->IsValidToRender();
        object->GetWorldToClipMatrix();
        object->GetProjectionNear();
        object->GetProjectionFar();
        object->GetScreenViewportRect(true);
        object->ResetAspect();
    }
    if constexpr (std::is_same_v<T, LODGroup>)
    {
        object->AwakeAfterLoad(kDidLoadFromDisk);
        object->SetSize(2.0f);
        object->ForceLOD(1);
    }
    if constexpr (std::is_same_v<T, Light>)
    {
        object->CheckConsistency();
        object->AwakeAfterLoad(kDidLoadFromDisk);
        object->IsValidToRender();
        object->GetVertexLightData();
        object->AttenuationForSquaredDistance(4.0f);
        object->GetShadowResolution();
        Matrix4x4f matrix = Matrix4x4f::identity;
        object->GetLightMatrix(object->GetWorldToLocalMatrix(), matrix);
        // Sends the angle that was read back through the setter, so the setter's own path runs on
        // a value from the input.
        object->SetSpotAngle(object->GetSpotAngle());
    }
    if constexpr (std::is_same_v<T, RenderSettings>)
    {
        // The slot is filled before the awake and fog calls and stays filled through the write
        // below; it is cleared just before the object is destroyed.
        SetManagerInSlot(kRenderSettingsSlot, object);
        object->CheckConsistency();
        object->AwakeAfterLoad(kDidLoadFromDisk);
        object->ApplyFog();
        object->FogFactorAt(50.0f);
        object->GetSpotCookie();
        object->GetSkyboxMaterial();
        object->GetHaloTexture();
    }
    if constexpr (std::is_same_v<T, Skybox>)
        object->GetMaterial();
    if constexpr (std::is_same_v<T, LightProbes>)
    {
        // Walks from every cell and from hints outside them, inside and far outside the probes.
        const Vector3f positions[] = {Vector3f(0, 0, 0), Vector3f(0.5f, 0.25f, 1), Vector3f(-40, 7, 3),
                                      Vector3f(1e6f, -1e6f, 1e6f)};
        const int cells = object->GetCellCount();
        // Covers both ends of the cell range and beyond. With 5 cells the hints are -1, 0, 1, 4, 5
        // and 1000; with none, cells - 1 is -1 and every hint but -1 is out of range.
        const int hints[] = {-1, 0, 1, cells - 1, cells, 1000};
        // Declared outside both loops, so whatever one call stores here is what the next call
        // starts from, across all 24 calls.
        int rendererHint = -1;
        for (const Vector3f& position : positions)
        {
            for (int hint : hints)
            {
                float sh[27];
                float weights[4];
                float t = 0.0f;
                int cell = hint;
                object->GetInterpolatedLightProbe(position, &rendererHint, sh, cell, weights, t);
            }
        }
        // Sized from the probe count just read, at 27 floats a probe like sh above: 2 probes take
        // 54 floats. The cast comes first so that the product is computed in size_t.
        std::vector<float> coefficients(static_cast<size_t>(object->GetProbeCount()) * 27, 0.5f);
        object->SetCoefficients(coefficients.data(), static_cast<int>(coefficients.size()));
    }
    if constexpr (std::is_same_v<T, LightmapSettings>)
    {
        object->AwakeAfterLoad(kDidLoadFromDisk);
        SetManagerInSlot(kLightmapSettingsSlot, object);
        GetLightProbes();
        object->UseDualLightmapsInForward();
        object->AppendLightmaps(object->GetLightmaps());
        int ids[3];
        // Runs from one before the first index to one past the last, so with 2 cached lightmaps it
        // asks for -1, 0, 1 and 2.
        for (int index = -1; index <= object->GetCachedLightmapCount(); ++index)
            object->GetLightmapTextureIDs(index, ids);
        SetManagerInSlot(kLightmapSettingsSlot, nullptr);
    }
    if constexpr (std::is_same_v<T, SceneSettings>)
    {
        // Has to come before the linking, which takes no argument and so can find these settings
        // only through global state.
        SetManagerInSlot(kSceneSettingsSlot, object);
        GetRendererScene().LinkOcclusionData();
        // The kit reports at most 6 gates, so -1, 6 and 7 lie outside any index range it can give.
        // Even numbers open and odd ones close; -1 % 2 is -1, so -1 closes.
        for (int gate = -1; gate < 8; ++gate)
            GetRendererScene().SetPortalOpen(gate, gate % 2 == 0);
    }
    {
        // Writes the object as its use above left it. The bytes are dropped without being compared
        // with the input, since only the writing itself is exercised.
        dynamic_array<UInt8> written;
        MemoryCacheWriter sink(written);
        BinaryWriteTransfer transfer;
        transfer.GetCachedWriter().InitWrite(sink);
        object->Transfer(transfer);
        transfer.GetCachedWriter().CompleteWriting();
    }
    // Cleared only after the write, and before the object is freed, so that the slot never points
    // at a destroyed object.
    if constexpr (std::is_same_v<T, SceneSettings>)
        SetManagerInSlot(kSceneSettingsSlot, nullptr);
    if constexpr (std::is_same_v<T, RenderSettings>)
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
    DestroyObjectAndFree(object);
    // The renderer scene outlives the object, so it is cleared for every class; otherwise
    // occlusion data linked for one input could still be there for the next.
    GetRendererScene().ClearOcclusionData();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Runs once per process, and the order matters: the modules register before
    // RegisterAllClasses, the class initializers follow, and the message table is created before
    // the post-initializers and built after them.
    StartFuzzEngine();
    InitializeTextures();
    RegisterCameraClasses();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    // Only the address is handed over; g_Kit is static, so it stays valid for every input.
    SetOcclusionCullingKit(&g_Kit);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The remainder maps each byte value to a class: 0x17 is 23, which gives 3, an OcclusionArea.
    // A one-byte input still makes its object, which then reads from an empty buffer.
    switch (data[0] % 10)
    {
    case 0:
        ReadWriteAndFree(ProduceObject<Camera>(), data + 1, size - 1);
        break;
    case 1:
        ReadWriteAndFree(ProduceObject<SceneSettings>(), data + 1, size - 1);
        break;
    case 2:
        ReadWriteAndFree(ProduceObject<OcclusionPortal>(), data + 1, size - 1);
        break;
    case 3:
        ReadWriteAndFree(ProduceObject<OcclusionArea>(), data + 1, size - 1);
        break;
    case 4:
        ReadWriteAndFree(ProduceObject<LODGroup>(), data + 1, size - 1);
        break;
    case 5:
        ReadWriteAndFree(ProduceObject<Light>(), data + 1, size - 1);
        break;
    case 6:
        ReadWriteAndFree(ProduceObject<RenderSettings>(), data + 1, size - 1);
        break;
    case 7:
        ReadWriteAndFree(ProduceObject<Skybox>(), data + 1, size - 1);
        break;
    case 8:
        ReadWriteAndFree(ProduceObject<LightProbes>(), data + 1, size - 1);
        break;
    // Reached only by remainder 9. A new class needs its own case and a larger divisor.
    default:
        ReadWriteAndFree(ProduceObject<LightmapSettings>(), data + 1, size - 1);
        break;
    }
    return 0;
}
