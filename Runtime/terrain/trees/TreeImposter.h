#pragma once
// The images the billboards show: each prototype of a terrain seen from the
// viewing camera's direction. It follows the viewing camera's rotation and
// renders the images again only after a turn of 0.1 degrees or more about x
// or y, so a still camera costs nothing.

#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector4f.h"

#include <limits>
#include <vector>

class Camera;
class Texture;
class TreeStore;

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

    Texture* GetTexture() const { return m_Texture; }
    const std::vector<Vector4f>& GetAreas() const { return m_Areas; }
    const Matrix4x4f& GetCameraToWorld() const { return m_CameraToWorld; }
    float GetLastAngleX() const { return m_LastAngleX; }

private:
    TreeStore& m_Store;
    std::vector<Vector4f> m_Areas;
    Texture* m_Texture = nullptr;
    float m_LastAngleX = std::numeric_limits<float>::infinity();
    float m_LastAngleY = std::numeric_limits<float>::infinity();
    Matrix4x4f m_CameraToWorld = Matrix4x4f::identity;
};
