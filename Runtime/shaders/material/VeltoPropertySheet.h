#pragma once
// The property values a material's author set, as files store them: texture
// settings, floats and colours (gamma space, as given), keyed by property.
// The live sheet is built from the shader's defaults with these applied on
// top; they are what survives a change of shader.

#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Vector2f.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/MathSerializeTraits.h"
#include "Runtime/shaders/properties/FastPropertyName.h"
#include "Runtime/textures/base/Texture.h"

#include <map>

namespace Tintora
{
class PropertySheet;
class TexEnvTexture;
} // namespace Tintora

struct VeltoTexEnv
{
    PPtr<Texture> m_Texture;
    Vector2f m_Scale = Vector2f(1.0f, 1.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);

    static const char* GetTypeString() { return "VeltoTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Texture, "m_Texture");
        transfer.Transfer(m_Scale, "m_Scale");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

class VeltoPropertySheet
{
public:
    using TexEnvMap = std::map<FastPropertyName, VeltoTexEnv>;
    using FloatMap = std::map<FastPropertyName, float>;
    using ColorMap = std::map<FastPropertyName, ColorRGBAf>;

    /// Writes the saved values onto the properties the sheet has; colours of
    /// colour properties go to linear space when the project renders there.
    void ApplyToSheet(Tintora::PropertySheet& sheet) const;
    /// Adds the sheet's properties these lack (never the textures' companion
    /// vectors); true when anything was added. Saved values never change.
    bool AddMissingFromSheet(const Tintora::PropertySheet& sheet);
    /// Adds the other's entries these lack.
    void AddMissingFrom(const VeltoPropertySheet& other);

    TexEnvMap m_TexEnvs;
    FloatMap m_Floats;
    ColorMap m_Colors;

    static const char* GetTypeString() { return "VeltoPropertySheet"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_TexEnvs, "m_TexEnvs");
        transfer.Transfer(m_Floats, "m_Floats");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

/// The sheets' view of a texture; null when the texture gives none.
Tintora::TexEnvTexture* TextureForSheet(Texture* texture);
