/*
 * Keeps a generated mesh in step with a text component's settings. The setters compare first and
 * then call ApplyToMesh, which passes the component to the one builder held in g_Builder for all
 * text meshes. GetMesh creates the mesh lazily, and AttachMesh gives that same mesh to a renderer
 * on the object, both after loading and whenever a component is added.
 */
#include "Runtime/renderers/textmesh/TextMesh.h"

#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"

IMPLEMENT_CLASS_WITH_CALLBACKS(TextMesh, &TextMesh::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(TextMesh)

namespace
{
TextMeshBuilder g_Builder = nullptr;
} // namespace

void SetTextMeshBuilder(TextMeshBuilder builder)
{
    // Installing a builder rebuilds nothing by itself; an existing text mesh meets it at its next
    // ApplyToMesh.
    g_Builder = builder;
}

namespace
{
} // namespace

TextMesh::~TextMesh()
{
    // Resolves the pointer instead of calling GetMesh, which would create a mesh just to destroy
    // it.
    if (Mesh* mesh = m_Mesh.Resolve())
        DestroyObjectAndFree(mesh);
}

void TextMesh::InitializeClass()
{
    // A MeshRenderer added after the text mesh gets its mesh through this message.
    RegisterMessageHandler<TextMesh, &TextMesh::OnDidAddComponent>(kOnDidAddComponent, ClassID(Component));
}

void TextMesh::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr && gameObject->IsActive())
    {
        AttachMesh();
        ApplyToMesh();
    }
}

Mesh* TextMesh::GetMesh()
{
    if (Mesh* mesh = m_Mesh.Resolve())
        return mesh;
    Mesh* mesh = ProduceObject<Mesh>(0, kMemBaseObject);
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    mesh->SetHideFlags(kHideAndDontSave);
    // m_Mesh is not part of Transfer, so a saved component comes back without a mesh and makes a
    // new one here. When production fails the pointer stays unset and the next call tries again.
    m_Mesh = mesh;
    return mesh;
}

void TextMesh::AttachMesh()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return;
    if (MeshRenderer* renderer = gameObject->QueryComponentExact<MeshRenderer>())
        renderer->SetSharedMesh(PPtr<Mesh>(GetMesh()));
}

void TextMesh::OnDidAddComponent(MessageData&)
{
    AttachMesh();
}

void TextMesh::Reset()
{
    Super::Reset();
    m_OffsetZ = 0.0f;
    m_Alignment = 0;
    m_Anchor = 0;
    m_CharacterSize = 1.0f;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
}

template <class T>
void TextMesh::Change(T& field, const T& value)
{
    // The comparison is exact: setting a tab size of 4 on a default text mesh returns here without
    // a rebuild.
    if (field == value)
        return;
    // Stored before the rebuild, because the builder receives only the component and reads the
    // settings back from it.
    field = value;
    ApplyToMesh();
}

void TextMesh::SetText(const std::string& text)
{
    Change(m_Text, text);
}

void TextMesh::SetFont(PPtr<Object> font)
{
    // Comparing instance IDs tells two fonts apart without resolving either pointer.
    if (font.GetInstanceID() == m_Font.GetInstanceID())
        return;
    m_Font = font;
    ApplyToMesh();
}

void TextMesh::SetFontSize(int size)
{
    Change(m_FontSize, size);
}

void TextMesh::SetFontStyle(int style)
{
    Change(m_FontStyle, style);
}

void TextMesh::SetOffsetZ(float offset)
{
    Change(m_OffsetZ, offset);
}

void TextMesh::SetAlignment(SInt16 alignment)
{
    Change(m_Alignment, alignment);
}

void TextMesh::SetAnchor(SInt16 anchor)
{
    Change(m_Anchor, anchor);
}

void TextMesh::SetCharacterSize(float size)
{
    Change(m_CharacterSize, size);
}

void TextMesh::SetLineSpacing(float spacing)
{
    Change(m_LineSpacing, spacing);
}

void TextMesh::SetTabSize(float size)
{
    Change(m_TabSize, size);
}

void TextMesh::SetRichText(bool richText)
{
    Change(m_RichText, richText);
}

void TextMesh::SetColor(ColorRGBA32 color)
{
    Change(m_Color, color);
}

void TextMesh::ApplyToMesh()
{
    ++m_RebuildCount;
    if (g_Builder != nullptr)
        g_Builder(*this);
}
