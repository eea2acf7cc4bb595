// The UI canvas's classes on arbitrary bytes. The first byte picks what is
// read: the canvas's serialized fields or the rect transform's, into the
// components of a live hierarchy (an overlay canvas over a renderer), which
// then lays out and batches; or the renderer's geometry, which has no
// serialized fields: the bytes become its vertices, colour and mask flag,
// and the batched mesh's indices must stay inside its vertices.

#include "fuzz/FuzzEngineStart.h"
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIModule.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/ComponentServicesInterface.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/GameObjectFactory.h"
#include "Runtime/objects/model/ManagerSlotTable.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/Object.h"
#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/MemoryCacheReader.h"
#include "Runtime/objects/serialize/MemoryCacheWriter.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/RendererClasses.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/shaders/RegisterShaders.h"
#include "Runtime/textures/RegisterTextures.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
UI::Canvas* g_Canvas = nullptr;
UI::RectTransform* g_Rect = nullptr;
UI::UIRenderer* g_Renderer = nullptr;

template <class T>
T* AddTo(GameObject& gameObject, int classID)
{
    if (T* existing = gameObject.QueryComponent<T>())
        return existing;
    return static_cast<T*>(GetComponentServices().AddComponent(gameObject, classID, nullptr, nullptr));
}

template <class T>
void ReadAndWriteBack(T& object, const std::uint8_t* data, std::size_t size)
{
    // The component stays on its live object whatever reference the bytes name.
    GameObject* owner = object.GetGameObjectPtr();
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader source(buffer);
        BinaryReadTransfer transfer;
        transfer.GetCachedReader().InitRead(source, 0, buffer.size());
        object.Transfer(transfer);
        transfer.GetCachedReader().End();
    }
    object.SetGameObjectInternal(owner);
    object.CheckConsistency();
    dynamic_array<UInt8> written;
    MemoryCacheWriter sink(written);
    BinaryWriteTransfer transfer;
    transfer.GetCachedWriter().InitWrite(sink);
    object.Transfer(transfer);
    transfer.GetCachedWriter().CompleteWriting();
}

/// Every index of every submesh names a vertex of the mesh.
void CheckBatchedMesh()
{
    const Mesh* mesh = g_Canvas->GetBatches().GetMesh();
    if (mesh == nullptr)
        return;
    std::vector<int> indices;
    for (int submesh = 0; submesh < mesh->GetSubMeshCount(); ++submesh)
    {
        mesh->GetIndices(indices, submesh);
        for (int index : indices)
        {
            if (index < 0 || static_cast<UInt32>(index) >= mesh->GetVertexCount())
                std::abort();
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzEngine();
    InitializeTextures();
    InitializeShaders();
    RegisterRendererClasses();
    UIModule::AddToModuleList();
    RegisterAllClasses();
    Object::CallClassInitializers();
    MessageDispatchTable::Create();
    ManagerSlotTable::ResolveClassIDs();
    Object::CallClassPostInitializers();
    MessageDispatchTable::Build();
    GameObject* root = CreateGameObjectWithTransform("fuzzed canvas");
    g_Canvas = AddTo<UI::Canvas>(*root, ClassID(Canvas));
    g_Canvas->SetRenderMode(UI::kCanvasRenderOverlay);
    GameObject* child = CreateGameObjectWithTransform("fuzzed element");
    child->GetTransformPtr()->SetParent(root->GetTransformPtr(), 0);
    g_Rect = AddTo<UI::RectTransform>(*child, ClassID(RectTransform));
    g_Renderer = AddTo<UI::UIRenderer>(*child, ClassID(UIRenderer));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || g_Canvas == nullptr || g_Rect == nullptr || g_Renderer == nullptr)
        return 0;
    switch (data[0] % 3)
    {
    case 0:
        ReadAndWriteBack(*g_Canvas, data + 1, size - 1);
        g_Canvas->SetRenderMode(UI::kCanvasRenderOverlay);
        break;
    case 1:
        ReadAndWriteBack(*g_Rect, data + 1, size - 1);
        g_Rect->UpdateLayout();
        g_Rect->GetRect();
        break;
    default:
    {
        // Any count, whole quads or not; the rest after the header is vertex bytes.
        const std::size_t count = (size - 1) / sizeof(UIVertex);
        dynamic_array<UIVertex> vertices(count, kMemTempAlloc);
        if (count != 0)
            std::memcpy(vertices.data(), data + 1, count * sizeof(UIVertex));
        g_Renderer->SetMask((data[0] & 0x80) != 0);
        g_Renderer->SetColor(ColorRGBA32(data[0], static_cast<UInt8>(size), 255, static_cast<UInt8>(data[0] * 7)));
        g_Renderer->SetVertices(vertices.data(), static_cast<int>(count));
        g_Renderer->SetMaterialAndTexture(static_cast<SInt32>(size) % 2 == 0 ? 0x70000001 : 0x70000002, 0);
        break;
    }
    }
    g_Canvas->UpdateLayout(320.0F, 480.0F);
    g_Canvas->UpdateBatches(1.0F);
    CheckBatchedMesh();
    return 0;
}
