/*
 * Chooses the sky material for a camera and draws it as a cube centred on the eye. The camera's
 * own enabled Skybox component comes first and the scene's render settings second. RenderSkybox
 * replaces the device's world and projection matrices, then hands over to one of two drawing paths
 * by the shader's pass count; both read the same face table. The view matrix is used as the device
 * holds it, so the caller has to set the camera's view beforehand. A scope object restores the
 * matrices on every way out.
 */
#include "Runtime/camera/skybox/Skybox.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/buffers/DynamicVBO.h"
#include "Runtime/gfxdevice/channels/ChannelAssigns.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"

#include <bit>
#include <cstring>

IMPLEMENT_CLASS(Skybox)
IMPLEMENT_OBJECT_SERIALIZE(Skybox)

namespace
{
// DrawSixSided copies these as raw bytes into the vertex buffer, so the order and packing
// (position, then u and v) must match its channel mask. DrawCube reads only the position.
struct SkyVertex
{
    float x, y, z;
    float u, v;
};

// One quad per face (+z, -z, +x, -x, +y, -y), in drawing order.
constexpr SkyVertex kSkyFaces[6][4] = {
    {{-1, 1, 1, 0, 1}, {1, 1, 1, 1, 1}, {1, -1, 1, 1, 0}, {-1, -1, 1, 0, 0}},
    {{1, 1, -1, 0, 1}, {-1, 1, -1, 1, 1}, {-1, -1, -1, 1, 0}, {1, -1, -1, 0, 0}},
    {{1, 1, 1, 0, 1}, {1, 1, -1, 1, 1}, {1, -1, -1, 1, 0}, {1, -1, 1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {-1, 1, 1, 1, 1}, {-1, -1, 1, 1, 0}, {-1, -1, -1, 0, 0}},
    {{-1, 1, -1, 0, 1}, {1, 1, -1, 1, 1}, {1, 1, 1, 1, 0}, {-1, 1, 1, 0, 0}},
    {{-1, -1, 1, 0, 1}, {1, -1, 1, 1, 1}, {1, -1, -1, 1, 0}, {-1, -1, -1, 0, 0}},
};

// Each face's outward normal, which the cube's vertices carry: a one-pass
// sky can tell its faces apart by it (a corner's position is shared by three).
constexpr float kSkyFaceNormals[6][3] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};

// Depth of the sky just short of the far plane at infinity: the float right
// below -1 for z, and -2 x near rounded down by a few units of the last place.
const float kSkyDepthScale = std::bit_cast<float>(0xbf7fffefu);
const float kSkyDepthOffset = std::bit_cast<float>(0xbffffff8u);

/// Saves the device's world, view and projection matrices and puts them back.
class SavedDeviceMatrices
{
public:
    // The matrices are copied by value, so later changes on the device don't reach them. The
    // object must be built before the first matrix is replaced.
    explicit SavedDeviceMatrices(GfxDevice& device)
        : m_Device(device), m_World(device.GetWorldMatrix()), m_View(device.GetViewMatrix()),
          m_Projection(device.GetProjectionMatrix())
    {
    }
    ~SavedDeviceMatrices()
    {
        m_Device.SetViewMatrix(m_View);
        m_Device.SetProjectionMatrix(m_Projection);
        m_Device.SetWorldMatrix(m_World);
    }
    // A copy would put the matrices back a second time, when its own destructor runs.
    SavedDeviceMatrices(const SavedDeviceMatrices&) = delete;
    SavedDeviceMatrices& operator=(const SavedDeviceMatrices&) = delete;

private:
    GfxDevice& m_Device;
    Matrix4x4f m_World;
    Matrix4x4f m_View;
    Matrix4x4f m_Projection;
};

// The face number is also the pass number, so the shader needs at least six passes; RenderSkybox
// comes here only for exactly six.
void DrawSixSided(GfxDevice& device, Material& material, Shader* shader, int subShader)
{
    const uint32_t channels = 1u << kShaderChannelVertex | 1u << kShaderChannelTexCoord0;
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (int face = 0; face < 6; ++face)
    {
        void* vertices = nullptr;
        // Without a chunk only this face is skipped; the others still get their turn.
        if (!vbo.GetChunk(channels, 4, 0, kDrawQuads, &vertices, nullptr))
            continue;
        // One face is 4 vertices of five floats, 80 bytes, which fills the chunk asked for above.
        std::memcpy(vertices, kSkyFaces[face], sizeof(kSkyFaces[face]));
        vbo.ReleaseChunk(4, 0);
        // The pass gives the channel binding the draw needs; when it gives none, the filled chunk
        // is left undrawn.
        const ChannelAssigns* binding = material.SetPassWithShader(face, shader, subShader);
        if (binding != nullptr)
            vbo.DrawChunk(*binding);
    }
}

// Draws all 24 corners once per pass. The corner position doubles as the texture coordinate, so a
// shader can use it as a direction from the eye.
void DrawCube(GfxDevice& device, Material& material, Shader* shader, int subShader, int passCount)
{
    for (int pass = 0; pass < passCount; ++pass)
    {
        material.SetPassWithShader(pass, shader, subShader);
        device.ImmediateBegin(kPrimitiveQuads);
        for (int face = 0; face < 6; ++face)
        {
            // Set before the corners, as an immediate-mode normal applies to the vertices that
            // follow it.
            device.ImmediateNormal(kSkyFaceNormals[face][0], kSkyFaceNormals[face][1], kSkyFaceNormals[face][2]);
            for (const SkyVertex& vertex : kSkyFaces[face])
            {
                device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
                device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
            }
        }
        device.ImmediateEnd();
    }
}
} // namespace

Material* Skybox::GetMaterial() const
{
    // The stored ID may resolve to nothing or to an object of another class, so the class is
    // checked before the cast.
    Object* object = DerefInstanceID(m_CustomSkybox.GetInstanceID());
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Material)))
        return nullptr;
    return static_cast<Material*>(object);
}

void Skybox::SetMaterial(Material* material)
{
    // ID 0 stands for no material.
    m_CustomSkybox.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

Material* GetCameraSkyboxMaterial(Camera& camera)
{
    if (GameObject* gameObject = camera.GetGameObjectPtr())
    {
        Component* component = gameObject->FindComponentDerivedFrom(ClassID(Skybox));
        if (component != nullptr)
        {
            Skybox& skybox = static_cast<Skybox&>(*component);
            // A disabled component, or one whose material doesn't resolve, falls through to the
            // scene's sky instead of leaving the camera without one.
            if (skybox.GetEnabled())
            {
                if (Material* material = skybox.GetMaterial())
                    return material;
            }
        }
    }
    RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetSkyboxMaterial() : nullptr;
}

void RenderSkybox(Material* material, Camera& camera)
{
    if (material == nullptr)
        return;
    Shader* shader = material->GetShader();
    GfxDevice& device = GetGfxDevice();
    // Has to come before the matrices are set below; its destructor also covers the early return
    // for a missing shader.
    SavedDeviceMatrices saved(device);

    // With a far plane of 1000 the cube reaches 10000 units each way. The projection below keeps
    // it from being clipped there.
    const float scale = camera.GetFar() * 10.0f;
    Matrix4x4f world;
    world.SetScale(Vector3f(scale, scale, scale));
    world.SetPosition(camera.GetPosition());

    const float nearPlane = camera.GetNear() * 0.01f;
    // A script's projection (an off-centre frustum) shapes the sky too.
    Matrix4x4f projection = Matrix4x4f::identity;
    // An orthographic camera keeps the identity's x and y terms. With the depth written into w
    // below, that gives a view of about 90 degrees, since a truly parallel projection could not
    // show directions.
    if (!camera.GetOrthographic())
        projection = camera.GetProjectionMatrixWithNear(nearPlane);
    // For a point at distance d ahead, a perspective camera gets w = d and a depth of about
    // 0.999999 - 2 x nearPlane / d. That stays below 1 however large d is, so the far plane can't
    // cut the sky, yet it lies behind nearly everything else. These entries must be written after
    // the camera's projection is copied, or they would be lost.
    projection[10] = kSkyDepthScale;
    projection[11] = -1.0f;
    projection[14] = kSkyDepthOffset * nearPlane;
    device.SetWorldMatrix(world);
    device.SetProjectionMatrix(projection);

    if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
        return;
    const int subShader = shader->GetDefaultSubShaderIndex();
    const int passCount = shader->GetRuntimeShader()->GetSubShader(subShader).passCount;
    // Exactly six passes means one per face; any other positive number draws the whole cube that
    // many times, and zero draws nothing.
    if (passCount == 6)
        DrawSixSided(device, *material, shader, subShader);
    else if (passCount > 0)
        DrawCube(device, *material, shader, subShader, passCount);
}
