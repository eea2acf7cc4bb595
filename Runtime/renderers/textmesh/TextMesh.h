#pragma once
// Text shown as world-space geometry: the settings of the text and of its
// layout, and the hidden mesh it hands to the MeshRenderer beside it. Each
// setter stores a changed value and rebuilds the mesh; an unchanged value
// does nothing. The rebuild itself belongs to the text module, which
// installs it through SetTextMeshBuilder; until one is installed a rebuild
// only counts. Main thread.

#include "Runtime/core/math/ColorRGBA32.h"
#include "Runtime/objects/model/Component.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"

#include <string>

class Mesh;
struct MessageData;

class TextMesh : public Component
{
    REGISTER_DERIVED_CLASS(TextMesh, Component)
    DECLARE_OBJECT_SERIALIZE()

    TextMesh(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    /// Destroys the owned mesh.
    ~TextMesh() override;

    void Reset() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    static void InitializeClass();

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text);
    /// The font as stored (an instance ID; unresolved here).
    PPtr<Object> GetFontPPtr() const { return m_Font; }
    void SetFont(PPtr<Object> font);
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size);
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style);
    float GetOffsetZ() const { return m_OffsetZ; }
    void SetOffsetZ(float offset);
    SInt16 GetAlignment() const { return m_Alignment; }
    void SetAlignment(SInt16 alignment);
    SInt16 GetAnchor() const { return m_Anchor; }
    void SetAnchor(SInt16 anchor);
    float GetCharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing);
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size);
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText);
    ColorRGBA32 GetColor() const { return m_Color; }
    /// Compared byte for byte.
    void SetColor(ColorRGBA32 color);

    /// Lays the text out again through the installed builder.
    void ApplyToMesh();
    /// The owned mesh, made hidden on first use.
    Mesh* GetMesh();
    /// Hands the mesh to a MeshRenderer on the active game object.
    void AttachMesh();
    void OnDidAddComponent(MessageData& data);
    /// How many rebuilds this text mesh asked for.
    int GetRebuildCount() const { return m_RebuildCount; }

private:
    template <class T>
    void Change(T& field, const T& value);

    std::string m_Text;
    PPtr<Object> m_Font;
    float m_OffsetZ = 0.0f;
    SInt16 m_Alignment = 0;
    SInt16 m_Anchor = 0;
    float m_CharacterSize = 1.0f;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    int m_FontSize = 0;
    int m_FontStyle = 0;
    ColorRGBA32 m_Color = ColorRGBA32(255, 255, 255, 255);
    bool m_RichText = true;
    int m_RebuildCount = 0;
    PPtr<Mesh> m_Mesh;
};

template <class TransferFunction>
void TextMesh::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER(m_Text);
    transfer.Align();
    TRANSFER(m_OffsetZ);
    TRANSFER(m_CharacterSize);
    TRANSFER(m_LineSpacing);
    TRANSFER(m_Anchor);
    TRANSFER(m_Alignment);
    TRANSFER(m_TabSize);
    TRANSFER(m_FontSize);
    TRANSFER(m_FontStyle);
    TRANSFER(m_RichText);
    transfer.Align();
    TRANSFER(m_Font);
    TRANSFER(m_Color);
}

/// What builds a text mesh's geometry from its settings and font.
using TextMeshBuilder = void (*)(TextMesh& textMesh);
/// The font module's builder; null (the default) leaves the geometry alone.
void SetTextMeshBuilder(TextMeshBuilder builder);

void RegisterClass_TextMesh();
