#pragma once
// The images the billboards show: each prototype of a terrain seen from the
// viewing camera's direction, side by side in one render texture 256 pixels
// high, each with a one-texel gutter. A hidden orthographic camera renders
// them again only after the viewing camera turned by 0.1 degrees or more
// about x or y (or the texture lost its surfaces), so a still camera costs
// nothing.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"
#include "Runtime/objects/model/OwnedObject.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <limits>
#include <vector>

class Camera;
class GameObject;
class Texture;
class TreeStore;
struct PreparedTreePrototype;

/// Width of the texture for images of these widths in pixels: the power of
/// two nearer their sum (one texel apart), at most maxWidth.
int TreeImposterTextureWidth(const std::vector<float>& imageWidths, int maxWidth);

/// Whether a turn from the last images' angles to these (radians, about x
/// and y) needs new images: always after no images, else a turn of 0.1
/// degrees or more about either axis, the difference wrapped into (-pi, pi].
bool TreeImagesNeedUpdate(float lastX, float lastY, float x, float y);

class TreeImposter
{
public:
    explicit TreeImposter(TreeStore& store);
    ~TreeImposter();
    TreeImposter(const TreeImposter&) = delete;
    TreeImposter& operator=(const TreeImposter&) = delete;

    /// Follows the viewing camera; true when the image texture was made again.
    bool Update(Camera& camera);
    /// From the pitch of the last update: (1 - cos(pitch), the squash plane's factor).
    void PitchFactors(float& first, float& second) const;

    Texture* GetTexture() const;
    RenderTexture* GetRenderTexture() const { return m_Texture.Get(); }
    Camera* GetCamera() const { return m_Camera; }
    const std::vector<Vector4f>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    float GetLastAngleX() const { return m_LastAngleX; }

    static constexpr int kImageHeight = 256;
    static constexpr int kMaxTextureWidth = 2048;

private:
    RenderTexture* MakeTexture(int width) const;
    void RenderImage(const Vector4f& area, const PreparedTreePrototype& prototype);

    TreeStore& m_Store;
    std::vector<Vector4f> m_Areas;
    GameObject* m_CameraObject = nullptr;
    Camera* m_Camera = nullptr;
    OwnedObject<RenderTexture> m_Texture;
    /// The camera's game object, freed with its components while still listed.
    int m_CameraObjectID = 0;
    float m_LastAngleX = std::numeric_limits<float>::infinity();
    float m_LastAngleY = std::numeric_limits<float>::infinity();
    Matrix4x4f m_CameraToWorld = Matrix4x4f::identity;
};
