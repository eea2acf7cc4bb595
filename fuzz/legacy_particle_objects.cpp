// The serialized reads of the legacy particle components on arbitrary bytes
// (the first byte picks the class: ellipsoid emitter, mesh emitter,
// animator, world collider, renderer or Pipeline), then used the way a
// scene uses them: the read object takes the place of its kind on a game
// object that has an emitter, an animator, a world collider and a renderer
// (a mesh emitter on one with a mesh filter), the emitter is stepped through
// two thirds of a second, and the renderer builds the particles' quads into
// a recording device's chunk in the mode the first byte's bits 3-5 pick. A
// read emitter's emission is bounded unless bit 6 is set. The
// object is then written, the written bytes read into a fresh object and
// written again: the two writes must be the same.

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
#include "Runtime/particles/legacy/EllipsoidParticleEmitter.h"
#include "Runtime/particles/legacy/MeshParticleEmitter.h"
#include "Runtime/particles/legacy/ParticleAnimator.h"
#include "Runtime/particles/legacy/ParticleRenderer.h"
#include "Runtime/particles/legacy/Pipeline.h"
#include "Runtime/particles/legacy/WorldParticleCollider.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/managers/RegisterPlayerClasses.h"
#include "Runtime/player/managers/TimeManager.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace
{
// Two thirds of a second in five steps: emission, ageing and expiry see the
// same span as twenty frames would, and each step repeats the same code over
// every particle (twenty of them took most of an input's time).
constexpr int kSteps = 5;
constexpr float kStep = 2.0f / 15.0f;
// At most this many particles a second (or in a one-shot burst): about
// 1,400 live at once in two thirds of a second.
constexpr float kMaxFuzzedEmission = 2048.0f;

GameObject* g_Owner = nullptr;
GameObject* g_MeshOwner = nullptr;
Mesh* g_Mesh = nullptr;
GfxDeviceTests::RecordingGfxDevice* g_Device = nullptr;
ChannelAssigns* g_Channels = nullptr;

Mesh* MakeQuadMesh()
{
    Mesh* mesh = ProduceObject<Mesh>();
    const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    mesh->ResizeVertices(4, 1u);
    mesh->SetVertices(positions, 4);
    mesh->SetSubMeshCount(1);
    const UInt16 indices[6] = {0, 1, 2, 0, 2, 3};
    mesh->SetIndices(indices, 6, 0, kPrimitiveTopologyTriangles, kSetIndices16Bit);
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

/// Puts component in the owner's entry of its exact class, returning the one it replaces.
template <class T>
T* SwapInto(GameObject& owner, T* component)
{
    for (GameObject::ComponentPair& entry : owner.GetComponentContainerInternal())
    {
        if (entry.classID != T::GetClassIDStatic())
            continue;
        T* previous = static_cast<T*>(&*entry.component);
        entry.component = component;
        component->SetGameObjectInternal(&owner);
        return previous;
    }
    std::abort();
}

void StepAndDraw(GameObject& owner, UInt8 selector)
{
    ParticleEmitter* emitter = owner.QueryComponent<ParticleEmitter>();
    emitter->SetEmit(true);
    for (int step = 0; step < kSteps; ++step)
        emitter->Step(kStep);
    ParticleRenderer* renderer = owner.QueryComponent<ParticleRenderer>();
    const int mode = renderer->m_RenderMode;
    // 6 and 7 are outside the modes.
    renderer->m_RenderMode = (selector >> 3) & 7;
    renderer->CheckConsistency();
    renderer->UpdateLocalAABB();
    renderer->Render(0, *g_Channels);
    renderer->m_RenderMode = mode;
    emitter->ClearParticles();
}

template <class T>
void Use(GameObject& owner, UInt8 selector, const UInt8* data, size_t size)
{
    T* object = ProduceObject<T>();
    Read(*object, data, size);
    T* fixed = SwapInto(owner, object);
    // The harness's own bound, unless bit 6 asks for the engine's: a read
    // emitter may fill the 16,250 particles, and five steps over them were
    // most of an input's time.
    if constexpr (std::is_base_of_v<ParticleEmitter, T>)
    {
        if ((selector & 64) == 0)
        {
            object->m_MinEmission = std::min(object->m_MinEmission, kMaxFuzzedEmission);
            object->m_MaxEmission = std::min(object->m_MaxEmission, kMaxFuzzedEmission);
        }
    }
    // A mesh the read references is not loaded here: the quad stands in.
    if constexpr (std::is_same_v<T, MeshParticleEmitter>)
    {
        if (object->GetMesh().Resolve() == nullptr)
            object->SetMesh(PPtr<Mesh>(g_Mesh));
    }
    object->CheckConsistency();
    object->AwakeAfterLoad(kDidLoadFromDisk);
    StepAndDraw(owner, selector);
    RequireStableRewrite(*object);
    SwapInto(owner, fixed);
    DestroyObjectAndFree(object);
}

void UsePipeline(const UInt8* data, size_t size)
{
    Pipeline* pipeline = ProduceObject<Pipeline>();
    Read(*pipeline, data, size);
    RequireStableRewrite(*pipeline);
    DestroyObjectAndFree(pipeline);
}

GameObject* MakeOwner(const char* name, int emitterClass)
{
    GameObject* owner = CreateGameObjectWithTransform(name);
    AddComponent(*owner, emitterClass, nullptr, nullptr);
    AddComponent(*owner, ClassID(ParticleAnimator), nullptr, nullptr);
    AddComponent(*owner, ClassID(WorldParticleCollider), nullptr, nullptr);
    AddComponent(*owner, ClassID(ParticleRenderer), nullptr, nullptr);
    return owner;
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
    g_Channels->Bind(kShaderChannelColor, kVertexCompColor);
    g_Channels->Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
    g_Mesh = MakeQuadMesh();

    GameObject* cameraObject = CreateGameObjectWithTransform("fuzzed legacy particles camera");
    cameraObject->GetTransformPtr()->SetPosition(Vector3f(0.0f, 0.0f, -10.0f));
    Camera* camera = static_cast<Camera*>(AddComponent(*cameraObject, ClassID(Camera), nullptr, nullptr));
    GetRenderManager().SetCurrentCamera(camera);
    g_Device->SetViewMatrix(camera->GetWorldToCameraMatrix());

    g_Owner = MakeOwner("fuzzed legacy particles", ClassID(EllipsoidParticleEmitter));
    g_MeshOwner = MakeOwner("fuzzed legacy mesh particles", ClassID(MeshParticleEmitter));
    MeshFilter* filter = static_cast<MeshFilter*>(AddComponent(*g_MeshOwner, ClassID(MeshFilter), nullptr, nullptr));
    filter->SetSharedMesh(PPtr<Mesh>(g_Mesh));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const UInt8 selector = data[0];
    data += 1;
    size -= 1;
    switch (selector & 7)
    {
        case 0: Use<EllipsoidParticleEmitter>(*g_Owner, selector, data, size); break;
        case 1: Use<MeshParticleEmitter>(*g_MeshOwner, selector, data, size); break;
        case 2: Use<ParticleAnimator>(*g_Owner, selector, data, size); break;
        case 3: Use<WorldParticleCollider>(*g_Owner, selector, data, size); break;
        case 4: Use<ParticleRenderer>(*g_Owner, selector, data, size); break;
        default: UsePipeline(data, size); break;
    }
    return 0;
}
