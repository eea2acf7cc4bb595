/*
 * Renders one picture of each tree prototype into a shared texture, from the direction the viewing
 * camera looks. The constructor fixes each prototype's area in the texture and makes a disabled
 * camera aimed at it. Update compares the viewing camera's angles with those of the last rendering
 * and, when they differ enough, clears the texture and has RenderImage fill the areas one by one.
 * The areas are matched to the store's prepared prototypes by position, so both lists must keep
 * the same order.
 */
#include "Runtime/terrain/trees/TreeImposter.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/manager/RenderManager.h"
#include "Runtime/camera/renderloop/RenderLoopServices.h"
#include "Runtime/core/math/MathConstants.h"
#include "Runtime/core/math/Quaternionf.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/player/components/AddComponent.h"
#include "Runtime/player/components/DestroyObjectImmediately.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/mesh/MeshDrawing.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/terrain/trees/NearTreeValues.h"
#include "Runtime/terrain/trees/TreeStore.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace
{
/// 0.1 degrees.
constexpr float kTurnForNewImages = 0.0017453292f;
constexpr int kCameraHideFlags = 13;
constexpr int kTextureHideFlags = 4;
/// Clear colour and depth; depth only.
constexpr int kClearSolidColor = 2;
constexpr int kClearNothing = 4;
/// Render into the camera's target and leave the device as it is.
constexpr int kImposterRenderFlags = kRenderFlagSetTarget | kRenderFlagDontRestoreState;
// Alpha 0 marks the texels that no tree covers.
const ColorRGBAf kBackground(0.2f, 0.2f, 0.2f, 0.0f);

/// Into (-pi, pi].
float WrappedDifference(float d)
{
    // Turning through zero counts as the small turn it is: a difference of 6.27 is above pi and
    // becomes about -0.013.
    d -= (2.0f * kPI) * std::floor(d / (2.0f * kPI));
    return d > kPI ? d - (2.0f * kPI) : d;
}

float ImageWidth(const PreparedTreePrototype* prototype)
{
    // A missing prototype still gets a square image, which keeps the areas in step with the
    // prototype list. An aspect of 0.5 gives 128 pixels; above 1 the width stays at 256.
    const float aspect = prototype != nullptr ? prototype->aspect : 1.0f;
    return float(TreeImposter::kImageHeight) * std::min(aspect, 1.0f);
}
} // namespace

bool TreeImagesNeedUpdate(float lastX, float lastY, float x, float y)
{
    // The stored angles start at infinity, which stands for no images so far.
    if (!std::isfinite(lastX) || !std::isfinite(lastY))
        return true;
    // Written as a negated "less than" so that a NaN angle also asks for new images.
    return !(std::fabs(WrappedDifference(x - lastX)) < kTurnForNewImages &&
             std::fabs(WrappedDifference(y - lastY)) < kTurnForNewImages);
}

int TreeImposterTextureWidth(const std::vector<float>& imageWidths, int maxWidth)
{
    float sum = 0.0f;
    for (float width : imageWidths)
        sum += width + 1.0f;
    const unsigned e = unsigned(sum + 0.5f);
    unsigned f = 1;
    while (f < e)
        f *= 2;
    // Picks the nearer of the two powers around the sum. For 300 the distances are 44 to 256 and
    // 212 to 512, so 256 wins; 384 lies midway and takes the larger, 512.
    const unsigned width = e - f / 2 < f - e ? f / 2 : f;
    return int(std::min(width, unsigned(maxWidth)));
}

TreeImposter::TreeImposter(TreeStore& store) : m_Store(store)
{
    std::vector<float> widths;
    for (const auto& prototype : store.GetPreparedPrototypes())
        widths.push_back(ImageWidth(prototype.get()));
    float sum = 0.0f;
    for (float width : widths)
        sum += width + 1.0f;
    const int textureWidth = TreeImposterTextureWidth(widths, kMaxTextureWidth);
    // Fractions of the whole width: a texture narrower than the sum narrows every image alike.
    const float texel = 1.0f / float(textureWidth);
    float x = 0.0f;
    for (float width : widths)
    {
        const float share = width / sum;
        // One texel is left free on both sides of an image so that neighbours do not bleed into
        // it. Widths 128 and 256 make sum 386 and a texture of 512: the first share is about
        // 0.332, its area starts at 0.002 and is 0.328 wide.
        m_Areas.push_back(Vector4f(texel + x, 0.0f, share - 2.0f * texel, 1.0f));
        x += share;
    }
    m_Texture.Reset(MakeTexture(textureWidth));
    m_CameraObject = MakeGameObjectWithFlags("Imposter Camera", 1, kCameraHideFlags, "Camera", nullptr);
    m_CameraObjectID = m_CameraObject != nullptr ? m_CameraObject->GetInstanceID() : 0;
    m_Camera = m_CameraObject != nullptr ? m_CameraObject->QueryComponent<Camera>() : nullptr;
    // m_Camera stays null then, and Update returns at once.
    if (m_Camera == nullptr)
        return;
    m_Camera->SetTargetTexture(m_Texture.Get());
    m_Camera->SetClearFlags(kClearSolidColor);
    m_Camera->SetBackgroundColor(kBackground);
    m_Camera->SetOrthographic(true);
    // With no layer selected the camera draws no objects of the scene; the trees come from the
    // direct draws in RenderImage.
    m_Camera->SetCullingMask(0);
    m_Camera->SetEnabled(false);
}

TreeImposter::~TreeImposter()
{
    // The object may have been destroyed elsewhere, which leaves the pointer stale but not null.
    // The lookup by ID compares pointers without touching the object.
    if (m_CameraObject != nullptr && Object::FindObjectByInstanceID(m_CameraObjectID) == m_CameraObject)
        DestroyGameObjectHierarchy(*m_CameraObject);
    // Freed after the camera, which has this texture as its target.
    m_Texture.Free();
}

Texture* TreeImposter::GetTexture() const
{
    return m_Texture.Get();
}

RenderTexture* TreeImposter::MakeTexture(int width) const
{
    RenderTexture* texture = ProduceObject<RenderTexture>();
    if (texture == nullptr)
        return nullptr;
    texture->Reset();
    texture->SetHideFlags(kTextureHideFlags);
    texture->SetWidth(width);
    texture->SetHeight(kImageHeight);
    texture->SetColorFormat(0);
    texture->SetDepthFormat(1);
    // Fixed when the texture is made, so Update has to make a new one when the colour space
    // changes.
    texture->SetSRGBReadWrite(IsLinearColorSpace());
    texture->SetName("Tree Imposter Texture");
    texture->SetMipMap(true);
    texture->SetMipMapBias(-1.0f);
    texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return texture;
}

bool TreeImposter::Update(Camera& camera)
{
    if (m_Camera == nullptr || !m_Texture)
        return false;
    bool remade = false;
    if (m_Texture->GetSRGBReadWrite() != IsLinearColorSpace())
    {
        // The same width keeps the fractions in m_Areas valid.
        RenderTexture* fresh = MakeTexture(m_Texture->GetDataWidth());
        // The camera is moved to the new texture before Reset lets go of the old one.
        m_Camera->SetTargetTexture(fresh);
        m_Texture.Reset(fresh);
        remade = true;
    }
    const Vector3f euler = QuaternionToEuler(camera.GetGameObject().GetTransformPtr()->GetRotation());
    // The comparison is with the angles last rendered, not those of the last frame, so slow turns
    // add up: at 0.04 degrees a frame the third frame renders. A texture without surfaces is
    // rendered at any angle.
    if (m_Texture->IsCreated() && !TreeImagesNeedUpdate(m_LastAngleX, m_LastAngleY, euler.x, euler.y))
        return remade;
    m_LastAngleX = euler.x;
    m_LastAngleY = euler.y;
    Transform& transform = *m_CameraObject->GetTransformPtr();
    // Turns radians into degrees and leaves out the roll, so the trees stay upright in their
    // images.
    transform.SetLocalEulerAngles(Vector3f(euler.x * 57.2957763f, euler.y * 57.2957763f, 0.0f));
    transform.GetLocalToWorldMatrixNoScale(m_CameraToWorld);

    RenderManager& renders = GetRenderManager();
    // Noted before the renders below, since they leave the device as they set it; this camera is
    // set up again at the end.
    Camera* current = renders.GetCurrentCamera();
    // The previous round ended with one image's viewport and clear flags. Both are put back so
    // that the clear reaches the whole texture.
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));
    m_Camera->SetClearFlags(kClearSolidColor);
    // Draws no objects: clears the whole texture to the background.
    m_Camera->StandaloneRender(kImposterRenderFlags, nullptr, std::string());
    const auto& prepared = m_Store.GetPreparedPrototypes();
    // Areas are laid out once, so a prototype beyond their number gets no image, and an empty slot
    // keeps the background.
    for (size_t i = 0; i < prepared.size() && i < m_Areas.size(); ++i)
        if (prepared[i] != nullptr)
            RenderImage(m_Areas[i], *prepared[i]);
    // Without a camera being rendered (a cull on its own) the device at
    // least draws to the screen again.
    if (current != nullptr)
        current->SetupCurrent();
    else
        RenderTexture::SetActive(nullptr);
    return remade;
}

void TreeImposter::RenderImage(const Vector4f& area, const PreparedTreePrototype& prototype)
{
    Mesh* mesh = prototype.mesh;
    if (prototype.imposterMaterials.empty() || mesh == nullptr)
        return;
    Transform& transform = *m_CameraObject->GetTransformPtr();
    const Vector3f forward = transform.TransformDirection(Vector3f(0.0f, 0.0f, 1.0f));
    // Aims at the middle of the tree's height and steps back well beyond its size. The view is
    // orthographic, so the distance does not change the size in the image: height 10 and width 6
    // put the camera 32 units away.
    transform.SetPosition(Vector3f(0.0f, prototype.top - 0.5f * prototype.height, 0.0f) -
                          forward * (2.0f * (prototype.height + prototype.width)));
    // The background is already in place, and the colours drawn so far must survive.
    m_Camera->SetClearFlags(kClearNothing);
    m_Camera->SetNormalizedViewportRect(Rectf(area.x, area.y, area.z, area.w));
    m_Camera->SetAspect(std::min(prototype.aspect, 1.0f));
    // Half the larger side, so that the whole tree fits: height 12, width 6 and aspect 0.5 show an
    // area 12 high and 6 wide.
    m_Camera->SetOrthographicSize(0.5f * std::max(prototype.height, prototype.width));
    // Draws nothing either: sets the camera up for the area.
    m_Camera->StandaloneRender(kImposterRenderFlags, nullptr, std::string());
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The index i selects the material, its colour and cutoff and the part of the mesh, so a null
    // material is skipped without shifting the rest. The colour and cutoff lists must be at least
    // as long as the material list.
    for (size_t i = 0; i < prototype.imposterMaterials.size(); ++i)
    {
        Material* material = prototype.imposterMaterials[i];
        if (material == nullptr)
            continue;
        material->SetColor(Tintora::GetPropertyID("_Color"), prototype.materialColors[i]);
        material->SetFloat(Tintora::GetPropertyID("_HalfOverCutoff"), prototype.halfOverCutoff[i]);
        material->SetMatrix(Tintora::GetPropertyID("_TerrainEngineBendTree"), identity);
        for (int pass = 0; pass < material->GetPassCount(); ++pass)
        {
            if (!QualityAllowsPass(*material, pass))
                continue;
            const ChannelAssigns* channels = material->SetPass(pass);
            if (channels != nullptr)
                DrawMeshNowTR(*channels, *mesh, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity, int(i));
        }
    }
}

void TreeImposter::PitchFactors(float& first, float& second) const
{
    // Before the first rendering the angle is infinite, so a level view is assumed.
    TreePitchFactors(std::isfinite(m_LastAngleX) ? m_LastAngleX : 0.0f, first, second);
}
