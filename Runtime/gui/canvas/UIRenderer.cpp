#include "Runtime/gui/canvas/UIRenderer.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace UI
{
IMPLEMENT_CLASS(UIRenderer)
IMPLEMENT_OBJECT_SERIALIZE(UIRenderer)

namespace
{
/// The bounds box's eight corners through the matrix, on x and y.
Rectf CanvasRectOfBounds(const Matrix4x4f& toCanvas, const Vector3f& boundsMin, const Vector3f& boundsMax)
{
    if (boundsMin.x > boundsMax.x)
        return Rectf(0.0F, 0.0F, 0.0F, 0.0F);
    float minX = std::numeric_limits<float>::infinity(), minY = minX, maxX = -minX, maxY = -minX;
    for (int corner = 0; corner < 8; ++corner)
    {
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
    for (CanvasListEntry* entry : {&m_EntryA, &m_EntryB})
    {
        if (entry->IsEntered())
            CanvasItemLists::Remove(*entry, *entry->lists);
    }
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
    if (count > 0)
        std::memcpy(m_Vertices.data(), vertices, sizeof(UIVertex) * static_cast<size_t>(count));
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
    m_Material = material;
    m_Texture = texture;
    PushToEntries();
    return true;
}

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
    entry.material = m_Material;
    entry.texture = m_Texture;
    entry.color = m_Color;
    entry.vertices = m_Vertices.data();
    entry.vertexCount = static_cast<SInt32>(m_Vertices.size());
    entry.isNestedCanvas = false;
    Matrix4x4f localToWorld = Matrix4x4f::identity;
    if (GameObject* gameObject = GetGameObjectPtr())
    {
        if (Transform* transform = gameObject->QueryComponent<Transform>())
            localToWorld = transform->GetLocalToWorldMatrix();
    }
    entry.toCanvas = lists.worldToCanvas * localToWorld;
    const float inf = std::numeric_limits<float>::infinity();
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
    lists.itemDataChanged = true;
}
} // namespace UI
