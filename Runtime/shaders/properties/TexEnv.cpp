#include "Runtime/shaders/properties/TexEnv.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/shaders/properties/BuiltinPropertyValues.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/PropertySheetOwner.h"
#include "Runtime/shaders/properties/TexEnvTexture.h"

#include <cmath>

namespace Tintora
{
namespace
{
// Tolerance within which scales snap to exactly 1 and offsets to exactly 0.
constexpr float kUnitEpsilon = 1e-6f;
} // namespace

const char* TextureDimensionName(int dimension)
{
    // The order must follow the dimension numbers, since the dimension is the index: 4 gives
    // "cubemap".
    static const char* const kNames[] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension <= 5 ? kNames[dimension] : "?";
}

TexEnv::TexEnv() = default;

TexEnv::TexEnv(const TexEnv& other)
    : m_BoundDimension(other.m_BoundDimension),
      m_DeclaredDimension(other.m_DeclaredDimension),
      m_TextureID(other.m_TextureID),
      m_BoundTextureID(other.m_BoundTextureID),
      m_UVScale{other.m_UVScale[0], other.m_UVScale[1]},
      m_MipBias(other.m_MipBias),
      m_Matrix(other.m_Matrix),
      m_MatrixPropertyID(other.m_MatrixPropertyID),
      m_Scale{other.m_Scale[0], other.m_Scale[1]},
      m_Offset{other.m_Offset[0], other.m_Offset[1]},
      m_IsIdentity(other.m_IsIdentity),
      m_TexGenMode(other.m_TexGenMode),
      m_DefaultTextureProperty(other.m_DefaultTextureProperty)
{
    // The list index is not copied with the other values: it belongs to the source's own entry, so
    // the copy joins the list for one of its own.
    if (other.m_Texture != nullptr)
        AttachTexture(other.m_Texture);
}

TexEnv::~TexEnv()
{
    DetachTexture();
}

void TexEnv::AttachTexture(TexEnvTexture* texture)
{
    m_Texture = texture;
    m_TextureListIndex = texture->AddTexEnvUser(this);
}

void TexEnv::DetachTexture()
{
    // The index is the one AddTexEnvUser returned for this environment, so it must be passed back
    // before the fields are reset.
    if (m_Texture != nullptr)
        m_Texture->RemoveTexEnvUser(this, m_TextureListIndex);
    m_Texture = nullptr;
    m_TextureListIndex = 0;
}

void TexEnv::ForgetTexture()
{
    // Unlike DetachTexture, this does not call back into the texture to leave its list.
    m_Texture = nullptr;
    m_TextureListIndex = 0;
}

void TexEnv::MarkOwnerChanged()
{
    // Both links may be null: an environment can be without a sheet, and a sheet without an owner.
    if (m_Owner != nullptr && m_Owner->GetOwner() != nullptr)
        m_Owner->GetOwner()->OnPropertySheetChanged();
}

void TexEnv::SetTextureInfo(TextureID id, int dimension, TexEnvTexture* texture, float* stSlot)
{
    m_STSlot = stSlot;
    m_TextureID = id;
    if (id.IsValid())
        m_BoundTextureID = id;
    else if (m_DefaultTextureProperty == kNoProperty)
        m_BoundTextureID = TextureID();
    else if (IsBuiltinPropertyID(m_DefaultTextureProperty))
    {
        const TexEnv* builtin = FindBuiltinTexEnv(BuiltinIndexOf(m_DefaultTextureProperty));
        m_BoundTextureID = builtin != nullptr ? builtin->m_BoundTextureID : TextureID();
    }
    else
    {
        const PropertySheet* global = GetGlobalProperties();
        const TexEnv* stand = global != nullptr ? global->FindTexEnv(m_DefaultTextureProperty) : nullptr;
        m_BoundTextureID = stand != nullptr ? stand->m_BoundTextureID : TextureID();
    }
    m_BoundDimension = dimension;
    m_UVScale[0] = m_UVScale[1] = 1.0f;
    m_MipBias = 0.0f;
    if (texture == nullptr)
        return;

    m_UVScale[0] = texture->GetUVScaleX();
    m_UVScale[1] = texture->GetUVScaleY();
    m_MipBias = texture->GetMipBias();
    // Assigning the same texture again keeps the existing list entry instead of leaving and
    // rejoining.
    if (texture != m_Texture)
    {
        DetachTexture();
        AttachTexture(texture);
    }
    const int textureDimension = texture->GetDimension();
    if (m_DeclaredDimension != kTextureDimensionAny && m_DeclaredDimension != textureDimension)
        ErrorString(FormatString("Error assigning %s texture to %s texture property: Dimensions must match",
                                 TextureDimensionName(textureDimension), TextureDimensionName(m_DeclaredDimension)));
}

void TexEnv::SetTextureIDDirect(TextureID id, float uvScaleX, float uvScaleY)
{
    m_BoundTextureID = id;
    m_MipBias = 0.0f;
    DetachTexture();
    m_UVScale[0] = uvScaleX;
    m_UVScale[1] = uvScaleY;
    // Without a slot, a later SetUVScale leaves the "_ST" floats untouched.
    m_STSlot = nullptr;
}

void TexEnv::SetScale(float x, float y)
{
    // Both components must be near 1 to snap; (1, 2) is stored as given. The identity flag is not
    // set back to true here, because an offset or SetMatrix may have changed other entries.
    if (std::fabs(x - 1.0f) < kUnitEpsilon && std::fabs(y - 1.0f) < kUnitEpsilon)
    {
        m_Scale[0] = m_Scale[1] = 1.0f;
        m_Matrix[0] = m_Matrix[5] = 1.0f;
        return;
    }
    m_Scale[0] = x;
    m_Scale[1] = y;
    m_IsIdentity = false;
    m_Matrix[0] = x;
    m_Matrix[5] = y;
}

void TexEnv::SetOffset(float x, float y)
{
    if (std::fabs(x) < kUnitEpsilon && std::fabs(y) < kUnitEpsilon)
    {
        m_Offset[0] = m_Offset[1] = 0.0f;
        // Entries 12 and 13 are the x and y translation of the column-major matrix.
        m_Matrix[12] = m_Matrix[13] = 0.0f;
        return;
    }
    m_Offset[0] = x;
    m_Offset[1] = y;
    m_IsIdentity = false;
    m_Matrix[12] = x;
    m_Matrix[13] = y;
}

void TexEnv::SetScaleOffsetComponent(int index, float value)
{
    if (index < 0 || index > 3)
        return;
    // Cleared even when the value is neutral; nothing snaps here, unlike in SetScale and
    // SetOffset.
    m_IsIdentity = false;
    if (index < 2)
        m_Scale[index] = value;
    else
        m_Offset[index - 2] = value;
    // All four entries are rewritten from the fields, so values from an earlier SetMatrix are
    // replaced there. Index 2, for example, sets m_Offset[0] and so entry 12.
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

void TexEnv::SetMatrix(const float matrix[16])
{
    // Otherwise MakeTextureBinding would go on reading the property instead of this matrix.
    // m_Scale and m_Offset keep their values, so the "_ST" vector does not follow the matrix.
    m_MatrixPropertyID = kNoProperty;
    for (int i = 0; i < 16; ++i)
        m_Matrix[i] = matrix[i];
    m_IsIdentity = false;
}

void TexEnv::SetMatrixPropertyID(ShaderPropertyID id)
{
    m_MatrixPropertyID = id;
    if (id != kNoProperty)
        m_IsIdentity = false;
}

void TexEnv::SetUVScale(float x, float y)
{
    m_UVScale[0] = x;
    m_UVScale[1] = y;
    // Writes straight into the sheet's vector, so the slot's address must stay valid while it is
    // set here.
    if (m_STSlot != nullptr)
    {
        const Vector4f st = GetScaleOffsetVector();
        for (int i = 0; i < 4; ++i)
            m_STSlot[i] = st[i];
    }
    MarkOwnerChanged();
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    MarkOwnerChanged();
}

Vector4f TexEnv::GetScaleOffsetVector() const
{
    return Vector4f(m_Scale[0] * m_UVScale[0], m_Scale[1] * m_UVScale[1], m_Offset[0], m_Offset[1]);
}

void TexEnv::SetBuiltinTexture(TexEnvTexture* texture, Vector4f* outTexelSize, int builtinVectorIndex)
{
    if (texture == nullptr)
    {
        SetTextureInfo(TextureID(), kTextureDimensionNone, nullptr, nullptr);
        return;
    }
    SetTextureInfo(texture->GetTextureID(), texture->GetDimension(), texture, nullptr);
    const Vector4f texelSize(texture->GetTexelSizeX(), texture->GetTexelSizeY(),
                             static_cast<float>(texture->GetDeviceWidth()),
                             static_cast<float>(texture->GetDeviceHeight()));
    if (outTexelSize != nullptr)
        *outTexelSize = texelSize;
    if (builtinVectorIndex >= 0 && builtinVectorIndex < kBuiltinVectorCount)
        GetBuiltinPropertyValues().SetVectorParam(builtinVectorIndex, texelSize);
}

void TexEnv::MakeTextureBinding(ShaderPropertyID propertyID, ShaderPropertyID matrixPropertyID,
                                const PropertySheet& sheet, TexEnvData& out)
{
    out = TexEnvData();
    if (!m_BoundTextureID.IsValid())
    {
        // The choice is stored, so later calls reuse it until another texture is assigned.
        m_BoundTextureID = GetDefaultTextureID(m_DeclaredDimension);
        if (m_BoundDimension == kTextureDimensionNone || m_BoundDimension == kTextureDimensionAny)
            m_BoundDimension = kTextureDimension2D;
    }
    out.textureID = m_BoundTextureID;
    out.unused = static_cast<uint32_t>(propertyID);
    out.mipBias = m_MipBias;

    bool identity;
    const ShaderPropertyID matrixSource = matrixPropertyID != kNoProperty ? matrixPropertyID : m_MatrixPropertyID;
    if (matrixSource != kNoProperty)
    {
        int usable = 0;
        const float* values = sheet.GetArrayProp(matrixSource, 16, &usable);
        // Starting from identity leaves sensible values in entries the lookup does not cover.
        out.matrix = Matrix4x4f::identity;
        for (int i = 0; i < usable && i < 16; ++i)
            out.matrix[i] = values[i];
        // The values read are not inspected, so even an identity matrix from a property counts as
        // non-identity.
        identity = false;
    }
    else
    {
        out.matrix = m_Matrix;
        identity = m_IsIdentity;
    }
    if (m_UVScale[0] != 1.0f || m_UVScale[1] != 1.0f)
    {
        for (int column = 0; column < 4; ++column)
        {
            // Scales the first two rows, translation included: scale 2, offset 0.5 and UV scale
            // 0.5 give 1 in entry 0 and 0.25 in entry 12. Only the output copy changes, so
            // repeated calls do not compound.
            out.matrix[column * 4] *= m_UVScale[0];
            out.matrix[column * 4 + 1] *= m_UVScale[1];
        }
        identity = false;
    }
    out.SetFlags(m_BoundDimension, m_TexGenMode, identity);
}
} // namespace Tintora
