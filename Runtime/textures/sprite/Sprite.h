#pragma once
// The sprite asset: a rectangle of a Texture2D in pixels, a pivot and a scale
// in pixels per world unit, with the render data that draws it (a quad, or a
// tight mesh around the opaque pixels). Renderers and colliders that hold a
// sprite join its user list and hear when it goes.
//
// Main thread.

#include "Runtime/core/geometry/AABB.h"
#include "Runtime/objects/model/NamedObject.h"
#include "Runtime/textures/sprite/SpriteRenderData.h"

#include <vector>

class Texture2D;

/// An object that holds a sprite; it unlinks itself before it dies.
class SpriteUser
{
public:
    virtual ~SpriteUser() = default;
    /// The sprite is going away (message 0): forget it.
    virtual void OnSpriteDeleted() = 0;
};

/// The scripts' SpriteMeshType.
enum SpriteMeshType
{
    kSpriteMeshTypeFullRect = 0,
    kSpriteMeshTypeTight = 1,
};

/// A tight mesh needs a rectangle at least this many pixels on each side.
constexpr float kMinTightSpriteSide = 32.0f;

class Sprite : public NamedObject
{
    REGISTER_DERIVED_CLASS(Sprite, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    Sprite(MemoryLabel label, ObjectCreationMode mode);
    /// Tells the users, then frees the arrays.
    ~Sprite() override;

    /// The loaded UVs from uvTransform.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    size_t GetAllocatedSize() const override { return sizeof(*this); }

    /// Fills the sprite: rect in texture pixels, pivot normalised ((0.5, 0.5)
    /// the centre), border in pixels (left, bottom, right, top). A tight mesh
    /// is made for mesh type 1 when the rectangle is at least 32 x 32, starts
    /// inside the texture and the texture keeps its pixels; else the quad.
    void Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                    unsigned extrude, int meshType, const Vector4f& border);

    /// The collider outline, in sprite units; extrude below 0 takes m_Extrude.
    void GenerateOutline(float detail, int alphaTolerance, bool holeDetection, std::vector<std::vector<Vector2f>>& paths,
                         int extrude);

    const SpriteRenderData& GetRenderData() const { return m_RD; }
    SpriteRenderData& GetRenderData() { return m_RD; }
    /// Always called with (0, 0) so far.
    AABB GetBounds(const Vector2f& offset = Vector2f(0.0f, 0.0f)) const;
    /// Left, bottom, right, top: the rectangle's pixels outside textureRect.
    Vector4f GetPadding() const;
    /// textureRect over the texture's device size; (0, 0, 1, 1) without a texture.
    Vector4f GetOuterUV() const;
    /// The rectangle inside the border over the texture's data size.
    Vector4f GetInnerUV() const;

    const Rectf& GetRect() const { return m_Rect; }
    const Vector2f& GetOffset() const { return m_Offset; }
    const Vector4f& GetBorder() const { return m_Border; }
    float GetPixelsToUnits() const { return m_PixelsToUnits; }
    unsigned GetExtrude() const { return m_Extrude; }
    bool IsPacked() const { return (m_RD.settingsRaw & kSpritePacked) != 0; }
    /// False with "Sprite is not packed." reported when the sprite is not packed.
    bool GetPackingMode(int& mode) const;
    bool GetPackingRotation(int& rotation) const;

    /// The sprite renderer's batch keeps the device token it drew the arrays
    /// under; it is handed back before the arrays go.
    void SetDeviceToken(int token)
    {
        m_DeviceToken = token;
        m_TokenHeld = true;
    }

    void AddUser(SpriteUser& user);
    void RemoveUser(SpriteUser& user);

    /// Four vertices around the rectangle and two triangles; uvTransform to match.
    static void GenerateQuad(SpriteRenderData& rd, const Rectf& rect, const Vector2f& offset, float pixelsToUnits);

private:
    Rectf m_Rect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Vector2f m_Offset = Vector2f(0.0f, 0.0f);
    Vector4f m_Border = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    SpriteRenderData m_RD;
    float m_PixelsToUnits = 100.0f;
    unsigned m_Extrude = 0;
    int m_DeviceToken = 0;
    bool m_TokenHeld = false;
    std::vector<SpriteUser*> m_Users;
};

/// The channels a sprite draws with: position, colour and the first texture
/// coordinate always, the normal and tangent when the channel assignment's
/// source mask asks for them.
UInt32 GetSpriteVertexChannels(UInt32 sourceChannelMask);

template <class TransferFunction>
void Sprite::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Rect, "m_Rect");
    transfer.Transfer(m_Offset, "m_Offset");
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_PixelsToUnits, "m_PixelsToUnits");
    transfer.Transfer(m_Extrude, "m_Extrude");
    transfer.Transfer(m_RD, "m_RD");
    if constexpr (TransferFunction::IsReading())
        m_RD.CheckLoadedMesh(GetInstanceID());
}

void RegisterClass_Sprite();
