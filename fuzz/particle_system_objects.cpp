// The serialized reads of a particle system and its renderer on arbitrary
// bytes (the first byte's low bit picks the class), then used the way a
// scene uses them: the read object takes the place of its kind on a game
// object that has both, the consistency checks run, the system is played
// and stepped twenty times on the calling thread (one closed-form step of
// their time where the closed form simulates it), and the renderer gathers
// the particles and builds their vertices into a recording device's chunk.
// The first byte's bits 1-3 pick the render mode (5 being outside the
// modes) and bits 4-5 the sort mode of the fixed renderer that draws a read
// system, bit 6 asks for a read system's own start lifetime instead of the
// harness's bound, and bit 7 for twenty closed-form steps instead of one.
// The object is then written, the written bytes read into a fresh object
// and written again: the two writes must be the same.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/camera/RegisterCamera.h"
#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/gfxdevice/tests/RecordingGfxDevice.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/particles/RegisterParticles.h"
#include "Runtime/particles/render/ParticleSystemRenderer.h"
#include "Runtime/particles/system/ParticleSystem.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
// The harness's own bounds, so that twenty steps of a read system stay
// within the fuzzer's memory and time: the engine takes any maximum and
// playback speed.
constexpr int kMaxFuzzedParticles = 4096;
constexpr float kMaxFuzzedSpeed = 4.0f;
// A prewarming system emits over its longest lifetime once for each fixed
// step when it starts to play: a read lifetime of hours took a quarter of
// the run's time in that loop alone.
constexpr float kMaxFuzzedLifetime = 5.0f;
// The smallest start lifetime scalar the engine keeps (a read raises it).
constexpr float kMinLifetimeScalar = 0.05f;
constexpr int kSteps = 20;

GameObject* g_Owner = nullptr;
ParticleSystem* g_System = nullptr;
ParticleSystemRenderer* g_Renderer = nullptr;
Mesh* g_Mesh = nullptr;
GfxDeviceTests::RecordingGfxDevice* g_Device = nullptr;
ChannelAssigns* g_Channels = nullptr;

Mesh* MakeTriangleMesh()
{
    Mesh* mesh = ProduceObject<Mesh>();
    const Vector3f positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->ResizeVertices(3, 1u);
    mesh->SetVertices(positions, 3);
    mesh->SetSubMeshCount(1);
    const UInt16 indices[3] = {0, 1, 2};
    mesh->SetIndices(indices, 3, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
    return mesh;
}

template <class T>
void Read(T& object, const UInt8* data, size_t size)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader source(buffer);
    BinaryReadTransfer transfer;
    transfer.GetCachedReader().InitRead(source, 0, buffer.size());
    object.Transfer(transfer);
    transfer.GetCachedReader().End();
}

template <class T>
dynamic_array<UInt8> Write(T& object)
{
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
    return written;
}

/// The object written, read into a fresh one and written again: the same bytes.
template <class T>
void RequireStableRewrite(T& object)
{
    const dynamic_array<UInt8> first = Write(object);
    T* again = ProduceObject<T>();
    Read(*again, first.data(), first.size());
    const dynamic_array<UInt8> second = Write(*again);
    DestroyObjectAndFree(again);
    if (first.size() != second.size() || std::memcmp(first.data(), second.data(), first.size()) != 0)
        std::abort();
}

/// Puts component in the owner's entry of its class, returning the one it replaces.
template <class T>
T* SwapIntoOwner(T* component)
{
    for (GameObject::ComponentPair& entry : g_Owner->GetComponentContainerInternal())
    {
        if (entry.classID != T::GetClassIDStatic())
            continue;
        T* previous = static_cast<T*>(&*entry.component);
        entry.component = component;
        component->SetGameObjectInternal(g_Owner);
        return previous;
    }
    std::abort();
}

void Draw(ParticleSystemRenderer& renderer)
{
    renderer.CheckConsistency();
    renderer.CacheMeshes();
    renderer.Render(0, *g_Channels);
}

void UseSystem(ParticleSystem* system, UInt8 selector, const UInt8* data, size_t size)
{
    Read(*system, data, size);
    ParticleSystem* fixed = SwapIntoOwner(system);
    system->CheckConsistency();
    system->SetMaxParticles(std::min(system->GetMaxParticles(), kMaxFuzzedParticles));
    system->SetPlaybackSpeed(std::min(system->GetPlaybackSpeed(), kMaxFuzzedSpeed));
    if ((selector & 64) == 0)
    {
        MinMaxCurve& lifetime = system->GetInitialModule().GetLifeTimeCurve();
        const float longest = lifetime.FindMinMax().second;
        if (longest > kMaxFuzzedLifetime)
        {
            const float scalar = lifetime.GetScalar() * (kMaxFuzzedLifetime / longest);
            // A curve too tall for a scalar the engine keeps becomes the bound itself.
            if (scalar < kMinLifetimeScalar)
                lifetime.SetState(kMinMaxScalar);
            lifetime.SetScalar(scalar < kMinLifetimeScalar ? kMaxFuzzedLifetime : scalar);
        }
    }
    system->AwakeAfterLoad(kDidLoadFromDisk);
    system->Play(false);
    const Vector3f gravity(0.0f, -9.81f, 0.0f);
    const bool procedural = system->SupportsProcedural();
    // A system the closed form simulates takes the twenty steps' time in one
    // closed-form step, as the engine's own (a restart's, a prewarm's) do:
    // each further one makes every particle again, which was a quarter of
    // the run's time. Bit 7 asks for twenty closed-form steps.
    if (procedural && (selector & 128) == 0)
        ParticleSystem::SimulateStep(*system, kSteps / 30.0f, false, true, 0, gravity);
    else
    {
        for (int step = 0; step < kSteps; ++step)
            ParticleSystem::SimulateStep(*system, 1.0f / 30.0f, false, procedural, 0, gravity);
    }
    g_Renderer->SetRenderMode(((selector >> 1) & 7) % 6);
    g_Renderer->SetSortMode((selector >> 4) & 3);
    Draw(*g_Renderer);
    RequireStableRewrite(*system);
    system->Stop();
    system->Clear(false);
    SwapIntoOwner(fixed);
    DestroyObjectAndFree(system);
}

void UseRenderer(ParticleSystemRenderer* renderer, const UInt8* data, size_t size)
{
    Read(*renderer, data, size);
    ParticleSystemRenderer* fixed = SwapIntoOwner(renderer);
    // A mesh the read references is not loaded here: mesh particles draw the triangle.
    if (renderer->GetMeshSlot(0).Resolve() == nullptr)
        renderer->SetMeshSlot(0, PPtr<Mesh>(g_Mesh));
    Draw(*renderer);
    RequireStableRewrite(*renderer);
    SwapIntoOwner(fixed);
    DestroyObjectAndFree(renderer);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    InitializeCamera();
    RegisterRendererClasses();
    RegisterPlayerClasses();
    InitializeParticles();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    SetManagerInSlot(kTimeManagerSlot, CreateGameManagerFromCode(ClassID(TimeManager)));
    g_Device = new GfxDeviceTests::RecordingGfxDevice();
    g_Channels = new ChannelAssigns();
    g_Channels->Bind(kShaderChannelVertex, kVertexCompVertex);
    g_Channels->Bind(kShaderChannelNormal, kVertexCompNormal);
    g_Mesh = MakeTriangleMesh();

    GameObject* cameraObject = CreateGameObjectWithTransform("fuzzed particles camera");
    cameraObject->GetTransformPtr()->SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera* camera = static_cast<Camera*>(AddComponent(*cameraObject, ClassID(Camera), nullptr, nullptr));
    GetRenderManager().SetCurrentCamera(camera);
    g_Device->SetViewMatrix(camera->GetWorldToCameraMatrix());

    // The fixed pair: a renderer drawing read systems, and a system of
    // sheet-animated, coloured particles that read renderers draw.
    g_Owner = CreateGameObjectWithTransform("fuzzed particles");
    g_System = static_cast<ParticleSystem*>(AddComponent(*g_Owner, ClassID(ParticleSystem), nullptr, nullptr));
    g_Renderer = g_Owner->QueryComponentExact<ParticleSystemRenderer>();
    g_Renderer->SetMeshSlot(0, PPtr<Mesh>(g_Mesh));
    g_System->GetUVModule().SetEnabled(true);
    g_System->GetColorModule().SetEnabled(true);
    g_System->GetSizeModule().SetEnabled(true);
    g_System->GetRotationModule().SetEnabled(true);
    g_System->Stop();
    g_System->Clear(false);
    g_System->Emit(64);
    ParticleSystem::SimulateStep(*g_System, 0.5f, false, false, 0, Vector3f(0.0f, -9.81f, 0.0f));
    g_System->Pause();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if ((data[0] & 1) == 0)
        UseSystem(ProduceObject<ParticleSystem>(), data[0], data + 1, size - 1);
    else
        UseRenderer(ProduceObject<ParticleSystemRenderer>(), data + 1, size - 1);
    return 0;
}
