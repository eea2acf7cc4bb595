/*
 * Refreshes a TextMesh's own mesh from a cached layout entry. Anchor placement, character size and
 * depth are applied through a matrix while the entry's geometry is copied.
 */
#include "Runtime/text/mesh/TextMeshBuilder.h"

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/textmesh/TextMesh.h"
#include "Runtime/text/font/Font.h"
#include "Runtime/text/mesh/TextMeshGenerator.h"

Font* GetTextMeshFont(const TextMesh& textMesh)
{
    // The class is checked before the cast, so a reference to something other than a Font falls
    // back like a missing one.
    Object* object = PPtr<Object>::Deref(textMesh.GetFontPPtr().GetInstanceID());
    if (object != nullptr && object->IsDerivedFromClassID(ClassID(Font)))
        return static_cast<Font*>(object);
    return TextMeshGenerator::GetDefaultFont();
}

void BuildTextMesh(TextMesh& textMesh)
{
    Mesh* mesh = textMesh.GetMesh();
    Font* font = GetTextMeshFont(textMesh);
    if (mesh == nullptr || font == nullptr)
        return;
    const UTF16String text(textMesh.GetText());
    TextMeshGenerator& generated =
        TextMeshGenerator::Get(text, font, textMesh.GetAnchor(), textMesh.GetAlignment(), 0.0f, textMesh.GetTabSize(),
                               textMesh.GetLineSpacing(), textMesh.GetRichText(), false, textMesh.GetColor(),
                               textMesh.GetFontSize(), textMesh.GetFontStyle());
    const Rectf& rect = generated.GetRect();
    const float width = rect.width, height = rect.height;
    // With this rect x comes out as 0, -width/2 or -width by anchor column, and y as 0, height/2
    // or height by row.
    Vector2f offset = generated.GetTextOffset(Rectf(0, 0, -width, 2 * height));
    if (textMesh.GetAlignment() == 1)
        offset.x += width / 2;
    else if (textMesh.GetAlignment() == 2)
        offset.x += width;

    const float size = textMesh.GetCharacterSize() * font->GetPixelScale();
    const Vector3f scale(size, -size, size);
    Matrix4x4f matrix;
    // The offset is in layout units, so it is scaled here. The two minus signs on y cancel: offset
    // 2 at size 0.5 raises the text by 1.
    matrix.SetTranslate(Vector3f(offset.x * scale.x, -(offset.y * scale.y), textMesh.GetOffsetZ()));
    matrix.Scale(scale);
    if (Mesh* source = generated.GetMesh())
    {
        mesh->CopyTransformed(*source, matrix);
        AABB bounds;
        TransformAABBByMatrix(source->GetBounds(), matrix, bounds);
        mesh->SetBounds(bounds);
    }
    textMesh.AttachMesh();
}
