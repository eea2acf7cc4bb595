#pragma once
// The record behind one texture property of a property sheet: the texture
// assigned, the device texture to bind (its own, or a stand-in chosen from the
// property's default texture), its dimension, the property's scale and offset
// with the texture matrix they make, and the texture-coordinate generation
// mode. Pass set-up turns it into the device's texture record.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/gfxdevice/TexEnvData.h"
#include "Runtime/shaders/properties/ShaderPropertyID.h"

namespace Tintora
{
class PropertySheet;
class TexEnvTexture;

/// "NONE", "1D", "2D", "3D", "cubemap", "any" for 0..5; "?" otherwise.
const char* TextureDimensionName(int dimension);

class TexEnv
{
public:
    TexEnv();
    /// Copies the values and joins the source's texture list; owner and the
    /// "_ST" slot start empty (the copying sheet sets them).
    TexEnv(const TexEnv& other);
    TexEnv& operator=(const TexEnv&) = delete;
    /// Leaves the texture's list.
    ~TexEnv();

    /// Assigns a texture (or a raw ID with texture null); stSlot is the four
    /// floats of the property's "_ST" vector, or null. A texture of another
    /// dimension than declared is reported and stays assigned.
    void SetTextureInfo(TextureID id, int dimension, TexEnvTexture* texture, float* stSlot);
    /// Binds a raw device texture, leaving any texture object.
    void SetTextureIDDirect(TextureID id, float uvScaleX, float uvScaleY);
    void SetScale(float x, float y);
    void SetOffset(float x, float y);
    /// index 0..3: scale x, scale y, offset x, offset y.
    void SetScaleOffsetComponent(int index, float value);
    /// Column-major; stops reading the matrix from a property.
    void SetMatrix(const float matrix[16]);
    void SetTexGenMode(int mode) { m_TexGenMode = mode; }
    /// The texture matrix comes from this matrix property (-1: the own matrix).
    void SetMatrixPropertyID(ShaderPropertyID id);
    void SetDeclaredDimension(int dimension) { m_DeclaredDimension = dimension; }
    void SetBoundDimension(int dimension) { m_BoundDimension = dimension; }
    void SetDefaultTextureProperty(ShaderPropertyID id) { m_DefaultTextureProperty = id; }

    // Called by the assigned texture for every environment of its list.
    void SetUVScale(float x, float y);
    void SetMipBias(float bias);
    /// The texture dropped its device resources: it is no longer referenced.
    void ForgetTexture();

    /// For the device's built-in environments: the texture (or none) with no
    /// "_ST" slot; its texel size goes to outTexelSize when given and to the
    /// device's built-in vector builtinVectorIndex when not -1.
    void SetBuiltinTexture(TexEnvTexture* texture, Vector4f* outTexelSize, int builtinVectorIndex);

    /// The device's record for binding it as parameter propertyID; the matrix
    /// is read from matrixPropertyID (or this environment's matrix property)
    /// through sheet when one is given. Picks the default texture of the
    /// declared dimension when nothing is bound yet.
    void MakeTextureBinding(ShaderPropertyID propertyID, ShaderPropertyID matrixPropertyID, const PropertySheet& sheet,
                            TexEnvData& out);

    int GetBoundDimension() const { return m_BoundDimension; }
    int GetDeclaredDimension() const { return m_DeclaredDimension; }
    TextureID GetTextureID() const { return m_TextureID; }
    TextureID GetBoundTextureID() const { return m_BoundTextureID; }
    TexEnvTexture* GetTexture() const { return m_Texture; }
    float GetUVScaleX() const { return m_UVScale[0]; }
    float GetUVScaleY() const { return m_UVScale[1]; }
    float GetMipBias() const { return m_MipBias; }
    const float* GetMatrix() const { return m_Matrix.GetPtr(); }
    ShaderPropertyID GetMatrixPropertyID() const { return m_MatrixPropertyID; }
    float GetScaleX() const { return m_Scale[0]; }
    float GetScaleY() const { return m_Scale[1]; }
    float GetOffsetX() const { return m_Offset[0]; }
    float GetOffsetY() const { return m_Offset[1]; }
    bool IsIdentity() const { return m_IsIdentity; }
    int GetTexGenMode() const { return m_TexGenMode; }
    ShaderPropertyID GetDefaultTextureProperty() const { return m_DefaultTextureProperty; }
    /// The "_ST" value this environment makes: scale times UV scale, offset.
    Vector4f GetScaleOffsetVector() const;

    void SetOwner(PropertySheet* owner) { m_Owner = owner; }
    PropertySheet* GetOwner() const { return m_Owner; }
    void SetSTSlot(float* slot) { m_STSlot = slot; }

private:
    void AttachTexture(TexEnvTexture* texture);
    void DetachTexture();
    void MarkOwnerChanged();

    int m_BoundDimension = kTextureDimensionNone;
    int m_DeclaredDimension = kTextureDimensionAny;
    TextureID m_TextureID;
    TextureID m_BoundTextureID;
    TexEnvTexture* m_Texture = nullptr;
    int m_TextureListIndex = 0;
    PropertySheet* m_Owner = nullptr;
    float* m_STSlot = nullptr;
    float m_UVScale[2] = {1.0f, 1.0f};
    float m_MipBias = 0.0f;
    Matrix4x4f m_Matrix = Matrix4x4f::identity;
    ShaderPropertyID m_MatrixPropertyID = kNoProperty;
    float m_Scale[2] = {1.0f, 1.0f};
    float m_Offset[2] = {0.0f, 0.0f};
    bool m_IsIdentity = true;
    int m_TexGenMode = 0;
    ShaderPropertyID m_DefaultTextureProperty = kNoProperty;
};
} // namespace Tintora
