/*
 * Keeps an element's vertices, colour, material and texture and mirrors them into the canvas
 * records that list it. The setters store a value and end in PushToEntries, where PushInto
 * rewrites the whole record. A slot not yet entered is skipped, so earlier values wait in the
 * members until RegisterInCanvas enters the slot and pushes them. The records hold a pointer into
 * m_Vertices, so a change of that array needs a push after it. Loading and re-parenting only mark
 * canvases as changed; they do not enter the slots.
 */
#include "Runtime/gui/canvas/UIRenderer.h"

#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/CanvasEntryOrder.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/model/TransformType.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace UI
{
IMPLEMENT_CLASS_WITH_CALLBACKS(UIRenderer, &UIRenderer::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(UIRenderer)

namespace
{
/// The bounds box's eight corners through the matrix, on x and y.
Rectf CanvasRectOfBounds(const Matrix4x4f& toCanvas, const Vector3f& boundsMin, const Vector3f& boundsMax)
{
    // An element without vertices arrives with its minimum at plus and its maximum at minus
    // infinity; through the matrix those could give NaN, so the rect is zero instead.
    if (boundsMin.x > boundsMax.x)
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    // Flat geometry (the usual UI quads) has only four distinct corners.
    const int corners = boundsMin.z == boundsMax.z ? 4 : 8;
    for (int corner = 0; corner < corners; ++corner)
    {
        // Bits 0, 1 and 2 of the corner pick the maximum on x, y and z: corner 5 takes the largest
        // x, the smallest y and the largest z.
        const Vector3f p((corner & 1) != 0 ? boundsMax.x : boundsMin.x, (corner & 2) != 0 ? boundsMax.y : boundsMin.y,
                         (corner & 4) != 0 ? boundsMax.z : boundsMin.z);
        const Vector3f q = toCanvas.MultiplyPoint3(p);
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    return Rectf(minX, minY, maxX - minX, maxY - minY);
}
} // namespace

UIRenderer::~UIRenderer()
{
    // The records point into m_Vertices, which is freed with this object, so the entries have to
    // leave the lists first.
    for (CanvasListEntry* entry : {&m_EntryA, &m_EntryB})
    {
        if (entry->IsEntered())
            CanvasItemLists::Remove(*entry, *entry->lists);
    }
    DestroyMaskMaterials();
}

void UIRenderer::InitializeClass()
{
    RegisterMessageHandler<UIRenderer, &UIRenderer::OnTransformChanged>(kOnTransformChanged, kMessageParameterInt);
}

void UIRenderer::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive() || m_EntryA.IsEntered() || (mode & 1) != 0)
        return;
    if (Canvas* canvas = FindCanvas())
        canvas->SetDirty();
}

void UIRenderer::OnTransformChanged(MessageData& data)
{
    // FindCanvas walks the present parents and so finds the new canvas; the old one is reached
    // only through the lists pointer in the entry.
    if ((data.GetInt() & ParentChanged) != 0)
    {
        if (Canvas* canvas = FindCanvas())
            canvas->SetDirty();
        // The canvas it was listed in lets go of it on its next collection.
        if (m_EntryA.IsEntered())
            m_EntryA.lists->itemsChanged = m_EntryA.lists->itemDataChanged = true;
    }
    // Needed after a plain move as well, since the record holds a matrix and a rect computed from
    // the transform.
    PushToEntries();
}

void UIRenderer::SetVertices(const UIVertex* vertices, int count)
{
    count = std::max(count, 0);
    if (count % 4 != 0 && !m_WarnedPartialQuads)
    {
        // The canvas draws whole quads only: the trailing vertices are left out.
        WarningStringObject("UIRenderer: the vertex count is not a multiple of four; the last vertices are not drawn.",
                            GetInstanceID());
        m_WarnedPartialQuads = true;
    }
    if (static_cast<size_t>(count) != m_Vertices.size())
    {
        m_Vertices.clear_dealloc();
        m_Vertices.resize_uninitialized(static_cast<size_t>(count));
    }
    // For a count of 0 the pointer may be null, which memcpy does not allow even for zero bytes.
    if (count > 0)
        std::memcpy(m_Vertices.data(), vertices, sizeof(UIVertex) * static_cast<size_t>(count));
    // The buffer may have moved, and the records hold its former address until this push.
    PushToEntries();
}

void UIRenderer::SetColor(ColorRGBA32 color)
{
    if (color == m_Color)
        return;
    m_Color = color;
    PushToEntries();
}

bool UIRenderer::SetMaterialAndTexture(SInt32 material, SInt32 texture)
{
    if (material == m_Material && texture == m_Texture)
        return false;
    // The old copies go before new ones are made, because MakeMaskMaterials overwrites their IDs
    // and they could no longer be found. A change of texture alone keeps them.
    if (material != m_Material)
    {
        m_Material = material;
        DestroyMaskMaterials();
        MakeMaskMaterials();
    }
    m_Texture = texture;
    PushToEntries();
    return true;
}

// Switches the own draw between the plain material and its mask copy; entering the closing draw is
// left to RegisterInCanvas.
void UIRenderer::SetMask(bool isMask)
{
    m_IsMask = isMask;
    PushToEntries();
}

void UIRenderer::Clear()
{
    SetVertices(nullptr, 0);
    SetColor(ColorRGBA32(255, 255, 255, 255));
    SetMaterialAndTexture(0, 0);
}

void UIRenderer::PushToEntries()
{
    PushInto(m_EntryA, m_IsMask ? kCanvasEntryMask : kCanvasEntryNormal);
    PushInto(m_EntryB, kCanvasEntryMaskClose);
}

namespace
{
/// Kept in the material's saved values too, so a rebuild of its sheet keeps it.
void SetKeptFloat(Material& material, const char* name, float value)
{
    const FastPropertyName key(name);
    material.GetSavedProperties().m_Floats[key] = value;
    material.SetFloat(key.index, value);
}
} // namespace

void UIRenderer::MakeMaskMaterials()
{
    Material* source = m_Material != 0 ? PPtr<Material>::FromInstanceID(m_Material).Resolve() : nullptr;
    if (source == nullptr)
        return;
    const ShaderPropertyID stencil = Tintora::GetPropertyID("_Stencil");
    // 3 increments the stencil under the mask, 4 takes it back.
    if (Material* mask = Material::CopyMaterial(*source, kHideAndDontSave))
    {
        SetKeptFloat(*mask, "_StencilOp", 3.0F);
        m_MaskMaterial = mask->GetInstanceID();
    }
    if (Material* close = Material::CopyMaterial(*source, kHideAndDontSave))
    {
        SetKeptFloat(*close, "_StencilOp", 4.0F);
        SetKeptFloat(*close, "_ColorMask", 0.0F);
        // The mask's draw has raised the stencil by one, so the closing draw works with a value
        // one higher: a source at 1 gives a closing copy at 2.
        if (source->HasProperty(stencil))
            SetKeptFloat(*close, "_Stencil", source->GetFloat(stencil) + 1.0F);
        m_CloseMaterial = close->GetInstanceID();
    }
}

void UIRenderer::DestroyMaskMaterials()
{
    for (SInt32* copy : {&m_MaskMaterial, &m_CloseMaterial})
    {
        // A copy that is already gone resolves to null and only its ID is cleared; with both IDs
        // at 0 a second call does nothing.
        if (*copy != 0)
        {
            if (Material* material = PPtr<Material>::FromInstanceID(*copy).Resolve())
                DestroyObjectAndFree(material);
        }
        *copy = 0;
    }
}

// A canvas on the element's own object wins over those above; a parent without one is passed over
// and the walk goes on to the root.
Canvas* UIRenderer::FindCanvas() const
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    if (Canvas* own = gameObject->QueryComponent<Canvas>())
        return own;
    Transform* transform = gameObject->QueryComponent<Transform>();
    for (Transform* above = transform != nullptr ? transform->GetParent() : nullptr; above != nullptr;
         above = above->GetParent())
    {
        GameObject* owner = above->GetGameObjectPtr();
        if (Canvas* canvas = owner != nullptr ? owner->QueryComponent<Canvas>() : nullptr)
            return canvas;
    }
    return nullptr;
}

void UIRenderer::RegisterInCanvas(Canvas& canvas, int mode)
{
    // With one canvas nested inside another, an element below the inner one is refused for the
    // outer.
    if (FindCanvas() != &canvas)
        return;
    CanvasListEntry& slot = mode == kCanvasRegisterMaskClose ? m_EntryB : m_EntryA;
    // Has to come before PushInto, which skips a slot that is not entered.
    CanvasItemLists::Add(slot, canvas.GetItemLists());
    PushInto(slot, mode == kCanvasRegisterMaskClose ? kCanvasEntryMaskClose
                                                    : (m_IsMask ? kCanvasEntryMask : kCanvasEntryNormal));
}

void UIRenderer::PushInto(CanvasListEntry& slot, SInt32 kind)
{
    if (!slot.IsEntered())
        return;
    CanvasItemLists& lists = *slot.lists;
    const size_t index = static_cast<size_t>(slot.index);
    if (slot.index < 0 || index >= lists.itemData.size())
        return;
    CanvasEntry& entry = lists.itemData[index].entry;
    entry.kind = kind;
    entry.material = kind == kCanvasEntryMaskClose ? m_CloseMaterial
                     : kind == kCanvasEntryMask    ? m_MaskMaterial
                                                   : m_Material;
    entry.texture = m_Texture;
    entry.color = m_Color;
    entry.vertices = m_Vertices.data();
    entry.vertexCount = static_cast<SInt32>(m_Vertices.size());
    entry.isNestedCanvas = false;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        if (Transform* transform = gameObject->GetTransformPtr())
            localToWorld = transform->GetLocalToWorldMatrix();
    }
    entry.toCanvas = lists.worldToCanvas * localToWorld;
    const float inf = std::numeric_limits<float>::infinity();
    // Starts inside out so that the first vertex sets both ends; without vertices it stays so, and
    // CanvasRectOfBounds answers a zero rect.
    entry.boundsMin = Vector3f(inf, inf, inf);
    entry.boundsMax = Vector3f(-inf, -inf, -inf);
    for (const UIVertex& vertex : m_Vertices)
    {
        entry.boundsMin = Vector3f(std::min(entry.boundsMin.x, vertex.position.x),
                                   std::min(entry.boundsMin.y, vertex.position.y),
                                   std::min(entry.boundsMin.z, vertex.position.z));
        entry.boundsMax = Vector3f(std::max(entry.boundsMax.x, vertex.position.x),
                                   std::max(entry.boundsMax.y, vertex.position.y),
                                   std::max(entry.boundsMax.z, vertex.position.z));
    }
    entry.rect = CanvasRectOfBounds(entry.toCanvas, entry.boundsMin, entry.boundsMax);
    // Only the data has changed, not which items are listed, so itemsChanged is left alone.
    lists.itemDataChanged = true;
}
} // namespace UI
