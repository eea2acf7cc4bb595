#pragma once
// A scene renderer whose local box is its mesh's bounds: what culling needs
// of a mesh renderer, for the scene-cull tool. It draws nothing.

#include "Runtime/objects/model/PPtr.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/mesh/Mesh.h"

// A class ID no engine class uses.
constexpr int ClassID_MeshBoxRenderer = 227;

class MeshBoxRenderer : public Renderer
{
    REGISTER_DERIVED_CLASS(MeshBoxRenderer, Renderer)
    DECLARE_OBJECT_SERIALIZE()

    MeshBoxRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(kRendererMesh, label, mode) {}

    void Render(int, const ChannelAssigns&) override {}
    /// The mesh's bounds; an empty box at the origin without a mesh.
    void UpdateLocalAABB() override;

    Mesh* GetMesh() const { return m_Mesh; }

private:
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void MeshBoxRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Mesh);
}

void RegisterClass_MeshBoxRenderer();
