/*
 * Builds a sprite's drawing data from a rectangle of a texture, then answers geometry and UV
 * queries from it. Initialize stores the settings and fills m_RD with either a tight mesh or a
 * quad; the bounds, padding, outline and UV getters read those same fields, so they mean little
 * before it or a load has run. Vertices are in world units around the pivot, while the rectangles
 * and m_Offset stay in texture pixels. UVs are derived later from uvTransform, after a load or
 * once uvsDirty is set. The user list holds raw pointers, which the destructor notifies.
 */
#include "Runtime/textures/sprite/Sprite.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/textures/sprite/SpriteMeshGeneration.h"
#include "Runtime/textures/texture2d/Texture2D.h"

#include <algorithm>

IMPLEMENT_CLASS(Sprite)
IMPLEMENT_OBJECT_SERIALIZE(Sprite)

namespace
{
const char kNotPacked[] = "Sprite is not packed.";
} // namespace

Sprite::Sprite(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
}

Sprite::~Sprite()
{
    // This system's devices draw sprite arrays at once, so a held token has
    // nothing left to wait for; it is given up before the arrays go.
    m_TokenHeld = false;
    m_DeviceToken = 0;
    std::vector<SpriteUser*> users;
    // Swapping empties m_Users first, so a user that calls RemoveUser from OnSpriteDeleted cannot
    // disturb the list being walked.
    users.swap(m_Users);
    for (SpriteUser* user : users)
        user->OnSpriteDeleted();
}

void Sprite::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    m_RD.UpdateUVs();
}

void Sprite::Initialize(Texture2D* texture, const Rectf& rect, const Vector2f& pivot, float pixelsToUnits,
                        unsigned extrude, int meshType, const Vector4f& border)
{
    m_Rect = rect;
    // Pivot's distance from the rectangle's centre, in pixels: a width of 64 with pivot.x 0.25
    // gives 64 * (0.25 - 0.5) = -16.
    m_Offset = Vector2f(rect.width * (pivot.x - 0.5f), rect.height * (pivot.y - 0.5f));
    m_PixelsToUnits = pixelsToUnits;
    m_Extrude = extrude;
    m_Border = border;
    m_RD.texture = texture;

    // The null test must stay ahead of GetRawImageData, which is called through the pointer.
    const bool tight = meshType == kSpriteMeshTypeTight && rect.width >= kMinTightSpriteSide &&
                       rect.height >= kMinTightSpriteSide && rect.x >= 0.0f && rect.y >= 0.0f &&
                       texture != nullptr && texture->GetRawImageData() != nullptr;
    if (tight)
    {
        Rectf outlineRect(0.0f, 0.0f, 0.0f, 0.0f);
        SpriteMeshOutputs out;
        out.vertices = &m_RD.vertices;
        out.indices = &m_RD.indices;
        out.rect = &outlineRect;
        out.uvTransform = &m_RD.uvTransform;
        GenerateSpriteMesh(texture, pixelsToUnits, m_Rect, m_Offset, -1.0f, 0, true, extrude, out);
        // The outline rectangle comes back relative to m_Rect, so its origin is added to get
        // texture pixels.
        m_RD.textureRect = Rectf(outlineRect.x + m_Rect.x, outlineRect.y + m_Rect.y, outlineRect.width,
                                 outlineRect.height);
        m_RD.settingsRaw |= kSpriteTightMesh;
    }
    else
    {
        GenerateQuad(m_RD, m_Rect, m_Offset, pixelsToUnits);
        m_RD.textureRect = m_Rect;
        // The bit is cleared here because an earlier Initialize may have left it set.
        m_RD.settingsRaw &= ~static_cast<UInt32>(kSpriteTightMesh);
    }
    m_RD.settingsRaw |= kSpriteUVsFromTransform;
    // Needs the final textureRect, so it follows both branches; for the quad it is (0, 0).
    m_RD.textureRectOffset = Vector2f(m_RD.textureRect.x - rect.x, m_RD.textureRect.y - rect.y);
    m_RD.uvsDirty = true;
}

// Positions are pixels from the pivot divided by pixelsToUnits, which must not be zero.
// uvTransform holds scale and shift per axis to undo that: x * p + shift is a texture pixel. With
// rect.x 10, width 64, offset.x -32 and p 100, left is 0 and right 0.64; the shift is 10 + 32 - 32
// = 10, so they map back to pixels 10 and 74.
void Sprite::GenerateQuad(SpriteRenderData& rd, const Rectf& rect, const Vector2f& offset, float pixelsToUnits)
{
    const float p = pixelsToUnits;
    const float w = rect.width;
    const float h = rect.height;
    rd.uvTransform = Vector4f(p, rect.x + w / 2.0f + offset.x, p, rect.y + h / 2.0f + offset.y);
    const float left = (-w / 2.0f - offset.x) / p, right = (w / 2.0f - offset.x) / p;
    const float top = (h / 2.0f - offset.y) / p, bottom = (-h / 2.0f - offset.y) / p;
    rd.vertices.clear();
    rd.vertices.push_back(SpriteVertex{{left, top, 0.0f}, {0.0f, 0.0f}});
    rd.vertices.push_back(SpriteVertex{{right, top, 0.0f}, {0.0f, 0.0f}});
    rd.vertices.push_back(SpriteVertex{{left, bottom, 0.0f}, {0.0f, 0.0f}});
    rd.vertices.push_back(SpriteVertex{{right, bottom, 0.0f}, {0.0f, 0.0f}});
    rd.indices.clear();
    // Both triangles wind the same way and share the edge between vertices 1 and 2.
    for (UInt16 index : {0, 1, 2, 2, 1, 3})
        rd.indices.push_back(index);
}

void Sprite::GenerateOutline(float detail, int alphaTolerance, bool holeDetection,
                             std::vector<std::vector<Vector2f>>& paths, int extrude)
{
    SpriteMeshOutputs out;
    out.paths = &paths;
    // Zero is a real request for no growth; only a negative value falls back to the sprite's own.
    const unsigned grow = extrude < 0 ? m_Extrude : static_cast<unsigned>(extrude);
    GenerateSpriteMesh(m_RD.texture, m_PixelsToUnits, m_Rect, m_Offset, detail, alphaTolerance, holeDetection, grow,
                       out);
}

// Spans the whole m_Rect, not textureRect, so a tight mesh does not shrink the bounds.
AABB Sprite::GetBounds(const Vector2f& offset) const
{
    const float p = m_PixelsToUnits;
    const Vector3f center(offset.x - m_Offset.x / p, offset.y - m_Offset.y / p, 0.0f);
    const Vector3f extents(m_Rect.width / (2.0f * p), m_Rect.height / (2.0f * p), 0.1f);
    return AABB(center, extents);
}

Vector4f Sprite::GetPadding() const
{
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    // With m_Rect 64 wide, an offset of 4 and a textureRect 50 wide, left is 4 and right is 64 -
    // 54 = 10.
    return Vector4f(to.x, to.y, m_Rect.width - (to.x + tr.width), m_Rect.height - (to.y + tr.height));
}

Vector4f Sprite::GetOuterUV() const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float w = static_cast<float>(texture->GetGLWidth());
    const float h = static_cast<float>(texture->GetGLHeight());
    const Rectf& tr = m_RD.textureRect;
    // On a 256 x 128 texture, a 64 x 64 textureRect at (64, 32) gives (0.25, 0.25, 0.5, 0.75).
    return Vector4f(tr.x / w, tr.y / h, (tr.x + tr.width) / w, (tr.y + tr.height) / h);
}

Vector4f Sprite::GetInnerUV() const
{
    const Texture2D* texture = m_RD.texture;
    if (texture == nullptr)
        return Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    const float w = static_cast<float>(texture->GetDataWidth());
    const float h = static_cast<float>(texture->GetDataHeight());
    const Rectf& tr = m_RD.textureRect;
    const Vector2f& to = m_RD.textureRectOffset;
    return Vector4f((tr.x + to.x + m_Border.x) / w, (tr.y + to.y + m_Border.y) / h,
                    (tr.x + tr.width - m_Border.z) / w, (tr.y + tr.height - m_Border.w) / h);
}

// On failure mode is left untouched, so callers must check the result.
bool Sprite::GetPackingMode(int& mode) const
{
    if (!IsPacked())
    {
        ErrorStringObject(kNotPacked, GetInstanceID());
        return false;
    }
    mode = (m_RD.settingsRaw & kSpritePackingMode) != 0 ? 1 : 0;
    return true;
}

bool Sprite::GetPackingRotation(int& rotation) const
{
    if (!IsPacked())
    {
        ErrorStringObject(kNotPacked, GetInstanceID());
        return false;
    }
    rotation = static_cast<int>((m_RD.settingsRaw & kSpritePackingRotationMask) >> kSpritePackingRotationShift);
    return true;
}

void Sprite::AddUser(SpriteUser& user)
{
    // One entry per user means one OnSpriteDeleted call, however often it was added.
    if (std::find(m_Users.begin(), m_Users.end(), &user) == m_Users.end())
        m_Users.push_back(&user);
}

void Sprite::RemoveUser(SpriteUser& user)
{
    // Removing a user that is not listed does nothing.
    m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), &user), m_Users.end());
}

UInt32 GetSpriteVertexChannels(UInt32 sourceChannelMask)
{
    UInt32 mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
    // Other requested channels are dropped.
    mask |= sourceChannelMask & ((1u << kShaderChannelNormal) | (1u << kShaderChannelTangent));
    return mask;
}
