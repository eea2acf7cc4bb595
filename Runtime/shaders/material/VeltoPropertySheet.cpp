/*
 * Moves values between the saved maps and the live property sheet. ApplyToSheet writes saved
 * values over entries the sheet already has; AddMissingFromSheet goes the other way and fills in
 * keys the maps lack, and AddMissingFrom does the same from another set of saved values. Neither
 * merge replaces a value that is already saved.
 */
#include "Runtime/shaders/material/VeltoPropertySheet.h"

#include "Runtime/shaders/properties/TextureTexEnvLink.h"

#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnvTexture.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/base/TextureServices.h"

namespace
{
FastPropertyName SheetKeyOf(ShaderPropertyID id)
{
    FastPropertyName key;
    key.index = id;
    return key;
}

/// Whether the vector is one of the sheet's textures' "_ST" or "_TexelSize".
bool IsTextureCompanion(const Tintora::PropertySheet& sheet, const Vector4f& vector)
{
    // Compares addresses, not contents, so the caller must pass the sheet's own vector by
    // reference. A copy would never match, even with equal values.
    const float* address = &vector.x;
    for (const auto& entry : sheet.GetTexEnvs())
    {
        if (entry.second.st == address || entry.second.texelSize == address)
            return true;
    }
    return false;
}
} // namespace

Tintora::TexEnvTexture* TextureForSheet(Texture* texture)
{
    // The sheets see a texture through its link; a texture is no TexEnvTexture itself.
    return Tintora::TextureTexEnvLink::Of(texture);
}

void VeltoPropertySheet::ApplyToSheet(Tintora::PropertySheet& sheet) const
{
    // The walk follows the sheet, not the saved map: a saved float the sheet has no entry for is
    // skipped here and stays saved.
    for (const auto& entry : sheet.GetFloats())
    {
        auto saved = m_Floats.find(SheetKeyOf(entry.first));
        if (saved != m_Floats.end())
            sheet.SetFloat(entry.first, saved->second);
    }
    const bool linear = IsLinearColorSpace();
    // SetVector on a present ID changes no map, so the walk stays valid.
    for (const auto& entry : sheet.GetVectors())
    {
        auto saved = m_Colors.find(SheetKeyOf(entry.first));
        if (saved == m_Colors.end())
            continue;
        ColorRGBAf color = saved->second;
        // Vectors the sheet does not mark as colours go in unchanged, so a saved 0.5 stays 0.5
        // there even in linear space. Alpha is never converted.
        if (linear && sheet.IsColorProperty(entry.first))
            color = ColorRGBAf(GammaToLinearSpace(color.r), GammaToLinearSpace(color.g),
                               GammaToLinearSpace(color.b), color.a);
        sheet.SetVector(entry.first, Vector4f(color.r, color.g, color.b, color.a));
    }
    for (const auto& entry : sheet.GetTexEnvs())
    {
        auto saved = m_TexEnvs.find(SheetKeyOf(entry.first));
        if (saved == m_TexEnvs.end())
            continue;
        const VeltoTexEnv& env = saved->second;
        sheet.SetTextureWithScaleOffset(entry.first, TextureForSheet(env.m_Texture.Resolve()), env.m_Scale.x,
                                        env.m_Scale.y, env.m_Offset.x, env.m_Offset.y);
    }
}

bool VeltoPropertySheet::AddMissingFromSheet(const Tintora::PropertySheet& sheet)
{
    bool added = false;
    // emplace reports true only for a new key. The |= matters: a short-circuiting || would stop
    // inserting after the first addition.
    for (const auto& entry : sheet.GetFloats())
        added |= m_Floats.emplace(SheetKeyOf(entry.first), entry.second).second;
    for (const auto& entry : sheet.GetVectors())
    {
        // Scale and offset are saved with the texture entry further down; taking these vectors too
        // would leave stray colours in the map.
        if (IsTextureCompanion(sheet, entry.second))
            continue;
        const Vector4f& v = entry.second;
        added |= m_Colors.emplace(SheetKeyOf(entry.first), ColorRGBAf(v.x, v.y, v.z, v.w)).second;
    }
    for (const auto& entry : sheet.GetTexEnvs())
    {
        if (m_TexEnvs.count(SheetKeyOf(entry.first)) != 0)
            continue;
        // Only scale and offset are read from the sheet; m_Texture stays as the constructor leaves
        // it.
        VeltoTexEnv env;
        const Tintora::TexEnv& current = *entry.second.env;
        env.m_Scale = Vector2f(current.GetScaleX(), current.GetScaleY());
        env.m_Offset = Vector2f(current.GetOffsetX(), current.GetOffsetY());
        m_TexEnvs.emplace(SheetKeyOf(entry.first), env);
        added = true;
    }
    return added;
}

// insert does nothing for a key that exists: with 0.5 saved here and 0.8 in other, 0.5 remains. A
// texture entry is taken whole or not at all, so its scale never mixes with another entry's
// texture.
void VeltoPropertySheet::AddMissingFrom(const VeltoPropertySheet& other)
{
    for (const auto& entry : other.m_Floats)
        m_Floats.insert(entry);
    for (const auto& entry : other.m_Colors)
        m_Colors.insert(entry);
    for (const auto& entry : other.m_TexEnvs)
        m_TexEnvs.insert(entry);
}
