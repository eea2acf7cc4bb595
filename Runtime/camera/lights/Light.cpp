/*
 * Keeps a light's derived state in step with its settings and its transform, and passes it on to
 * the renderer and to the halo and flare services. Precalc turns type, cookie, colour, intensity
 * and angle into the texture, keyword, matrix kind, final colour and cone values that the shader
 * setup methods read later, so code that changes one of those inputs has to run it again. The
 * vertex light data is a second cache: it is marked stale by the setters and rebuilt on the next
 * request, using the final colour from Precalc. Halo and flare exist outside the light and are
 * held by handles, where 0 and -1 mean none.
 */
#include "Runtime/camera/lights/Light.h"

#include "Runtime/camera/lights/LightManager.h"
#include "Runtime/camera/lights/LightServices.h"
#include "Runtime/camera/rendersettings/RenderSettings.h"
#include "Runtime/core/math/ColorSpaceConversion.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/gfxdevice/builtins/BuiltinShaderParamNames.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/MessageDispatchTable.h"
#include "Runtime/objects/model/MessageIdentifier.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertyNames.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TextureTexEnvLink.h"
#include "Runtime/textures/base/TextureServices.h"
#include "Runtime/textures/builtin/BuiltinTextures.h"

#include <algorithm>
#include <cmath>
#include <limits>

IMPLEMENT_CLASS_WITH_CALLBACKS(Light, &Light::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(Light)

namespace
{
// Lights of the ignore-raycast and water layers do not hide flares.
constexpr UInt32 kFlareIgnoreLayers = 6;

struct LightShaderNames
{
    // A negative value means that the parameter is not known, and SetLightColorAndTexture then
    // skips the colour.
    int lightColor0 = -1;
    int lightMatrix0 = -1;
};

const LightShaderNames& ShaderNames()
{
    // Looked up once, on the first call, and kept for the life of the process.
    static const LightShaderNames names = [] {
        LightShaderNames made;
        BuiltinShaderParamNames::FindVector("_LightColor0", &made.lightColor0);
        BuiltinShaderParamNames::FindMatrix("_LightMatrix0", &made.lightMatrix0);
        return made;
    }();
    return names;
}

// Adding 0.5 before the floor rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. The clamp
// must come first, because halo colours can exceed 1 and converting a float that does not fit a
// byte is undefined.
UInt8 UnitToByte(float value)
{
    return static_cast<UInt8>(std::floor(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f));
}

// The ID may no longer lead to an object, or may lead to one of another class. The class check is
// what makes the static_cast valid, and callers have to expect null.
Texture* ResolveTexture(const PPtr<Texture>& reference)
{
    Object* object = DerefInstanceID(reference.GetInstanceID());
    if (object == nullptr || !object->IsDerivedFromClassID(ClassID(Texture)))
        return nullptr;
    return static_cast<Texture*>(object);
}

float HaloStrength()
{
    const RenderSettings* settings = GetRenderSettingsPtr();
    return settings != nullptr ? settings->GetHaloStrength() : 0.5f;
}
} // namespace

// The factor q for a falloff of 1 / (1 + q * d^2). A range of 10 gives 0.25, and at d = 10 the
// light is down to 1/26, about 4 percent. A range of 0 gives infinity.
float QuadraticAttenuationForRange(float range)
{
    return 25.0f / (range * range);
}

Light::Light(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode), m_ManagerNode(this)
{
    m_VertexLightData.position = Vector4f(0.0f, 0.0f, 0.0f, 1.0f);
    m_VertexLightData.spotDirection = Vector4f(0.0f, 0.0f, 1.0f, 1.0f);
    m_VertexLightData.color = ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f);
    m_VertexLightData.range = 0.0f;
    m_VertexLightData.quadAtten = 0.0f;
    m_VertexLightData.spotAngle = 0.0f;
    m_VertexLightData.type = kLightTypeDirectional;
}

Light::~Light()
{
    // A light destroyed while shown must not leave its halo or flare drawn.
    RemoveFromManager();
    // Unlinks the node also when the light did not count as being in the manager, so no list keeps
    // a pointer into a destroyed light.
    m_ManagerNode.RemoveFromList();
}

void Light::InitializeClass()
{
    RegisterMessageHandler<Light, &Light::OnTransformChangedMessage>(kOnTransformChanged, kMessageParameterInt);
}

void Light::Reset()
{
    Behaviour::Reset();
    m_Shadows = ShadowSettings();
    m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    m_Intensity = 1.0f;
    m_Range = 10.0f;
    m_SpotAngle = 30.0f;
    m_CookieSize = 10.0f;
    m_Lightmapping = kLightmappingAuto;
    // Cotangent and inverse cosine of 15 degrees, half the default spot angle above. The three
    // values must change together; Precalc derives these two from the angle again.
    m_CotanHalfSpotAngle = 3.7320508f;
    m_InvCosHalfSpotAngle = 1.0352762f;
    m_RenderMode = kLightRenderAuto;
    m_DrawHalo = false;
    m_Type = kLightTypePoint;
    m_CullingMask.m_Bits = 0xFFFFFFFF;
}

Texture* Light::GetCookie() const
{
    return ResolveTexture(m_Cookie);
}

void Light::CheckConsistency()
{
    Behaviour::CheckConsistency();
    if (Texture* cookie = GetCookie())
    {
        // A point light needs a cube cookie, and spot and directional lights need one that is not
        // a cube. A cookie of the wrong kind is dropped silently; only a spot cookie that is not
        // square is reported.
        const bool isCube = cookie->IsDerivedFromClassID(ClassID(Cubemap));
        if (m_Type == kLightTypePoint && !isCube)
            m_Cookie = nullptr;
        else if ((m_Type == kLightTypeSpot || m_Type == kLightTypeDirectional) && isCube)
            m_Cookie = nullptr;
        else if (m_Type == kLightTypeSpot && cookie->GetDataWidth() != cookie->GetDataHeight())
        {
            ErrorStringObject("Spotlight cookies must be square (width and height must be equal)", GetInstanceID());
            m_Cookie = nullptr;
        }
    }
    // A loaded NaN takes the low end: a clamp would keep it.
    const auto clamp = [](float value, float low, float high) { return std::isnan(value) ? low : std::clamp(value, low, high); };
    // As an upper bound this leaves large ranges and cookie sizes alone, so only the lower limit
    // of 0 has an effect.
    const float kUnbounded = std::numeric_limits<float>::infinity();
    m_Range = clamp(m_Range, 0.0f, kUnbounded);
    // Keeps the half angle between 0.5 and 89.5 degrees, where neither the sine nor the cosine
    // that Precalc divides by is zero.
    m_SpotAngle = clamp(m_SpotAngle, 1.0f, 179.0f);
    m_CookieSize = clamp(m_CookieSize, 0.0f, kUnbounded);
    m_Shadows.m_Bias = clamp(m_Shadows.m_Bias, 0.0f, 10.0f);
    m_Shadows.m_Softness = clamp(m_Shadows.m_Softness, 1.0f, 8.0f);
    m_Shadows.m_SoftnessFade = clamp(m_Shadows.m_SoftnessFade, 0.1f, 5.0f);
}

void Light::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Behaviour::AwakeAfterLoad(mode);
    if ((mode & kDidLoadFromDisk) == 0 && GetEnabled() && IsActive())
    {
        // Has to run before the halo and flare updates, which place themselves by the stored world
        // position.
        RefreshTransformData();
        UpdateHalo();
        UpdateFlare();
    }
    // Loading writes the fields without going through the setters, so both caches are renewed
    // here.
    InvalidateVertexLightData();
    Precalc();
}

void Light::AddToManager()
{
    // The stored position and matrix may be old, because transform changes are not copied while
    // the light is outside the manager.
    RefreshTransformData();
    GetLightManager().AddLight(*this);
    UpdateHalo();
    UpdateFlare();
}

void Light::RemoveFromManager()
{
    // Running this twice is harmless: the second call finds no list membership and no handles. If
    // the manager is already gone, the node takes itself out of the list.
    if (IsInManager())
    {
        if (LightManager* manager = GetLightManagerPtr())
            manager->RemoveLight(*this);
        else
            m_ManagerNode.RemoveFromList();
    }
    const LightServices& services = GetLightServices();
    if (m_HaloHandle != 0)
    {
        if (services.deleteHalo != nullptr)
            services.deleteHalo(m_HaloHandle);
        // Cleared even when there is no delete callback, so a later UpdateHalo asks for a new halo
        // instead of using an old handle.
        m_HaloHandle = 0;
    }
    if (m_FlareHandle != -1)
    {
        if (services.deleteFlare != nullptr)
            services.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

void Light::RefreshTransformData()
{
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // Without a transform the last known position and matrix stay in use.
    if (transform == nullptr)
        return;
    transform->GetWorldToLocalMatrixNoScale(m_WorldToLocalMatrix);
    m_WorldPosition = transform->GetPosition();
}

// A light shines along its local z axis; without a transform the world's z axis stands in.
Vector3f Light::GetForwardDirection() const
{
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    return transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f(0.0f, 0.0f, 1.0f);
}

void Light::OnTransformChangedMessage(MessageData&)
{
    // Outside the manager the copied position can wait, since AddToManager refreshes it. The
    // vertex data is marked stale in either case, because it reads the transform directly.
    if (IsAddedToManager())
    {
        RefreshTransformData();
        Precalc();
    }
    InvalidateVertexLightData();
}

void Light::Precalc()
{
    switch (m_Type)
    {
    case kLightTypePoint:
        if (Texture* cookie = GetCookie())
        {
            m_LightTexture = cookie;
            m_LightKeyword = kLightKeywordPointCookie;
        }
        else
        {
            // A point light has a texture with or without a cookie, so both variants share one
            // matrix kind and differ in the keyword.
            m_LightTexture = GetBuiltinAttenuationTexture();
            m_LightKeyword = kLightKeywordPoint;
        }
        m_LightMatrixKind = kLightMatrixPoint;
        break;
    case kLightTypeDirectional:
        if (Texture* cookie = GetCookie())
        {
            m_LightTexture = cookie;
            m_LightMatrixKind = kLightMatrixDirectionalCookie;
            m_LightKeyword = kLightKeywordDirectionalCookie;
        }
        else
        {
            // With no texture SetLightColorAndTexture leaves the global light texture alone, and
            // with no matrix kind GetLightMatrix writes nothing.
            m_LightTexture = nullptr;
            m_LightMatrixKind = kLightMatrixNone;
            m_LightKeyword = kLightKeywordDirectional;
        }
        break;
    case kLightTypeSpot:
        if (Texture* cookie = GetCookie())
            m_LightTexture = cookie;
        else
        {
            // A spot light without its own cookie takes a fallback one, so a single keyword serves
            // both cases.
            const RenderSettings* settings = GetRenderSettingsPtr();
            m_LightTexture = settings != nullptr ? settings->GetSpotCookie() : GetBuiltinSpotCookie();
        }
        m_LightMatrixKind = kLightMatrixSpot;
        m_LightKeyword = kLightKeywordSpot;
        break;
    default:
        break;
    }

    // The intensity is applied after the colour space conversion and scales alpha as well. With a
    // conversion that is not linear, the other order would change the brightness.
    ColorRGBAf color = ColorForActiveColorSpace(m_Color);
    m_FinalColor = ColorRGBAf(color.r * m_Intensity, color.g * m_Intensity, color.b * m_Intensity,
                              color.a * m_Intensity);

    // Halves the angle and turns degrees into radians: 30 becomes 15 degrees or 0.2618, which
    // gives a cotangent of 3.732 and an inverse cosine of 1.0353.
    const float halfAngle = m_SpotAngle * 0.5f / 360.0f * 2.0f * 3.1415927f;
    m_CotanHalfSpotAngle = std::cos(halfAngle) / std::sin(halfAngle);
    m_InvCosHalfSpotAngle = 1.0f / std::cos(halfAngle);

    // Comes last because the flare is drawn with the final colour computed above.
    UpdateHalo();
    UpdateFlare();
}

bool Light::IsShownInScene() const
{
    return GetGameObjectPtr() != nullptr && IsActive() && GetEnabled();
}

UInt32 Light::GetGameObjectLayerMask() const
{
    const GameObject* gameObject = GetGameObjectPtr();
    const UInt32 layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
    // Layer 5 gives the mask 32, and a light without a game object counts as layer 0. The test is
    // needed because shifting a 32-bit value by 32 or more is undefined.
    return layer < 32 ? UInt32(1) << layer : 0;
}

// Brings the halo in line with the current state: it is created when first needed, updated while
// shown and deleted once the light is hidden or the halo is switched off.
void Light::UpdateHalo()
{
    const LightServices& services = GetLightServices();
    if (m_DrawHalo && IsShownInScene())
    {
        const float strength = HaloStrength();
        if (m_HaloHandle == 0)
        {
            m_HaloHandle = services.addHalo != nullptr ? services.addHalo() : 0;
            // No halo could be had, so the handle stays 0 and the next update tries again.
            if (m_HaloHandle == 0)
                return;
        }
        // Starts from the plain colour, not the final one. The colour's alpha enters the scale and
        // then multiplies the alpha byte again: with strength 0.5, intensity 1 and white at alpha
        // 0.5 the scale is 0.25, giving 64 for each colour byte and 32 for alpha.
        const float scale = strength * m_Intensity * m_Color.a;
        const ColorRGBA32 color(UnitToByte(m_Color.r * scale), UnitToByte(m_Color.g * scale),
                                UnitToByte(m_Color.b * scale), UnitToByte(m_Color.a * scale));
        if (services.updateHalo != nullptr)
            services.updateHalo(m_HaloHandle, m_WorldPosition, color, strength * m_Range, GetGameObjectLayerMask());
    }
    else if (m_HaloHandle != 0)
    {
        if (services.deleteHalo != nullptr)
            services.deleteHalo(m_HaloHandle);
        m_HaloHandle = 0;
    }
}

void Light::UpdateFlare()
{
    const LightServices& services = GetLightServices();
    if (!m_Flare.IsNull() && IsShownInScene())
    {
        if (m_FlareHandle == -1)
        {
            m_FlareHandle = services.addFlare != nullptr ? services.addFlare() : -1;
            if (m_FlareHandle == -1)
                return;
        }
        const bool directional = m_Type == kLightTypeDirectional;
        // A directional light has no meaningful position, so its direction is passed instead, and
        // the flag beside it tells the service how to read the vector.
        const Vector3f position = directional ? GetForwardDirection() : m_WorldPosition;
        const RenderSettings* settings = GetRenderSettingsPtr();
        const float brightness = settings != nullptr ? settings->GetFlareStrength() : 1.0f;
        const float fadeSpeed = settings != nullptr ? settings->GetFlareFadeSpeed() : 3.0f;
        if (services.updateFlare != nullptr)
            services.updateFlare(m_FlareHandle, m_Flare.GetInstanceID(), position, directional, brightness,
                                 m_FinalColor, fadeSpeed, GetGameObjectLayerMask(), kFlareIgnoreLayers);
    }
    else if (m_FlareHandle != -1)
    {
        if (services.deleteFlare != nullptr)
            services.deleteFlare(m_FlareHandle);
        m_FlareHandle = -1;
    }
}

// Script setters.

void Light::SetType(int type)
{
    m_Type = type;
    InvalidateVertexLightData();
    Precalc();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    InvalidateVertexLightData();
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    if (std::isnan(intensity))
        return; // no place in the range: the light keeps its value
    // Values outside the range are moved to its nearer end, so 12 becomes 8 and -1 becomes 0.
    m_Intensity = std::clamp(intensity, 0.0f, 8.0f);
    InvalidateVertexLightData();
    Precalc();
}

void Light::SetCookie(Texture* cookie)
{
    const int id = cookie != nullptr ? cookie->GetInstanceID() : 0;
    if (m_Cookie.GetInstanceID() == id)
        return;
    m_Cookie = cookie;
    // May drop the cookie just assigned if its shape does not suit the type, so it must run before
    // Precalc picks the texture and keyword. The vertex data holds nothing of the cookie and stays
    // valid.
    CheckConsistency();
    Precalc();
}

void Light::SetFlare(Object* flare)
{
    const int id = flare != nullptr ? flare->GetInstanceID() : 0;
    if (m_Flare.GetInstanceID() == id)
        return;
    m_Flare.SetInstanceID(id);
    // A hidden light only stores the reference; AddToManager creates the flare once the light is
    // shown.
    if (GetEnabled() && IsActive())
        UpdateFlare();
}

void Light::SetActuallyLightmapped(bool lightmapped)
{
    if (m_ActuallyLightmapped == lightmapped)
        return;
    m_ActuallyLightmapped = lightmapped;
    InvalidateVertexLightData();
}

void Light::SetRange(float range)
{
    if (std::isnan(range))
        return; // no place in the range: the light keeps its value
    m_Range = std::max(range, 0.0f);
    InvalidateVertexLightData();
    Precalc();
}

void Light::SetSpotAngle(float angle)
{
    if (std::isnan(angle))
        return; // no place in the range: the light keeps its value
    m_SpotAngle = angle;
    // Limits the angle to 1 to 179 degrees before Precalc divides by its sine and cosine, so 200
    // is used as 179.
    CheckConsistency();
    InvalidateVertexLightData();
    Precalc();
}

void Light::SetCookieSize(float size)
{
    if (std::isnan(size))
        return; // no place in the range: the light keeps its value
    m_CookieSize = size;
    CheckConsistency();
    InvalidateVertexLightData();
    Precalc();
}

void Light::SetRenderMode(int mode)
{
    // Precalc does not read the render mode, so only the vertex data is marked stale.
    m_RenderMode = mode;
    InvalidateVertexLightData();
}

void Light::SetDrawHalo(bool draw)
{
    m_DrawHalo = draw;
    UpdateHalo();
}

int Light::GetShadowResolution() const
{
    // -1 means that the light has no resolution of its own and follows the current one from the
    // services, or 0 when no service supplies it.
    if (m_Shadows.m_Resolution != -1)
        return m_Shadows.m_Resolution;
    const LightServices& services = GetLightServices();
    return services.currentShadowResolution != nullptr ? services.currentShadowResolution() : 0;
}

bool Light::IsValidToRender() const
{
    switch (m_Type)
    {
    case kLightTypePoint:
        // CheckConsistency lets a range of 0 through, but GetLightMatrix divides by the range, so
        // such lights are turned away here. Directional lights do not depend on it.
        return m_Range >= 1e-8f;
    case kLightTypeSpot:
        return m_Range >= 0.001f && m_SpotAngle >= 0.001f;
    default:
        return true;
    }
}

const VertexLightData& Light::GetVertexLightData()
{
    if (m_VertexLightDataValid)
        return m_VertexLightData;
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    // Read from the transform and not from the stored position, which is not refreshed while the
    // light is outside the manager.
    const Vector3f position = transform != nullptr ? transform->GetPosition() : m_WorldPosition;
    const Vector3f forward = GetForwardDirection();
    VertexLightData& data = m_VertexLightData;
    data.color = m_FinalColor;
    data.range = m_Range;
    switch (m_Type)
    {
    case kLightTypeSpot:
        // The fourth component tells the two uses of this field apart: 1 for a position, and 0 for
        // the direction that a directional light puts here.
        data.position = Vector4f(position.x, position.y, position.z, 1.0f);
        data.spotDirection = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        data.quadAtten = QuadraticAttenuationForRange(m_Range);
        data.spotAngle = m_SpotAngle;
        data.type = kLightTypeSpot;
        break;
    case kLightTypeDirectional:
        data.position = Vector4f(forward.x, forward.y, forward.z, 0.0f);
        data.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        data.quadAtten = 0.0f;
        data.spotAngle = -1.0f;
        data.type = kLightTypeDirectional;
        break;
    case kLightTypePoint:
        data.position = Vector4f(position.x, position.y, position.z, 1.0f);
        data.spotDirection = Vector4f(1.0f, 0.0f, 0.0f, 0.0f);
        data.quadAtten = QuadraticAttenuationForRange(m_Range);
        // -1 marks a light without a cone, as for the directional type.
        data.spotAngle = -1.0f;
        data.type = kLightTypePoint;
        break;
    case kLightTypeArea:
        // Only type, colour and range are set for an area light; the other fields keep their
        // earlier values.
        data.type = kLightTypeArea;
        break;
    default:
        ErrorStringObject("Unsupported light type", GetInstanceID());
        break;
    }
    // Set for an unsupported type too, so the error is reported once per invalidation and not on
    // every call.
    m_VertexLightDataValid = true;
    return m_VertexLightData;
}

void Light::SetupVertexLight(int index, float multiplier)
{
    // Works on a copy so that the multiplier does not end up in the cached data. Alpha is passed
    // on without it.
    VertexLightData data = GetVertexLightData();
    data.color = ColorRGBAf(m_FinalColor.r * multiplier, m_FinalColor.g * multiplier, m_FinalColor.b * multiplier,
                            m_FinalColor.a);
    GetGfxDevice().SetLight(index, data);
}

void Light::GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const
{
    switch (m_LightMatrixKind)
    {
    case kLightMatrixPoint:
    {
        // Scales by the range so that the light's reach becomes length 1: with a range of 10, a
        // point 5 units away lands at 0.5.
        const float scale = 1.0f / m_Range;
        Matrix4x4f s;
        s.SetScale(Vector3f(scale, scale, scale));
        out = s * worldToLight;
        break;
    }
    case kLightMatrixDirectionalCookie:
    {
        // The rightmost factor applies first: into light space, scaled by the cookie size, then
        // moved by half. With a size of 10, x from -5 to 5 becomes 0 to 1, and depth is flattened
        // to 0 because the cookie looks the same at any distance.
        const float scale = 1.0f / m_CookieSize;
        Matrix4x4f s;
        s.SetScale(Vector3f(scale, scale, 0.0f));
        Matrix4x4f t;
        t.SetTranslate(Vector3f(0.5f, 0.5f, 0.0f));
        out = t * s * worldToLight;
        break;
    }
    case kLightMatrixSpot:
    {
        const float scale = 1.0f / m_Range;
        Matrix4x4f s;
        s.SetScale(Vector3f(scale, scale, scale));
        Matrix4x4f p = Matrix4x4f::identity;
        p.Get(3, 0) = 0.0f;
        p.Get(3, 1) = 0.0f;
        // Makes w grow with depth, so that dividing by it projects the cone. At 30 degrees w is
        // 0.536 times the depth and the cone's edge lies at 0.268 times the depth, so the edge
        // comes out at 0.5 on either side of the centre.
        p.Get(3, 2) = 2.0f / m_CotanHalfSpotAngle;
        p.Get(3, 3) = 0.0f;
        out = p * s * worldToLight;
        break;
    }
    default:
        break;
    }
}

void Light::SetLightKeyword() const
{
    ShaderKeywordSet& keywords = GlobalShaderKeywords();
    // At most one light keyword may be on, so all of them are cleared first. The loop relies on
    // the light keywords having the numbers from 0 up to the count.
    for (int keyword = 0; keyword < kLightKeywordCount; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(m_LightKeyword);
}

void Light::SetLightColorAndTexture(float multiplier) const
{
    const LightShaderNames& names = ShaderNames();
    if (names.lightColor0 >= 0)
    {
        const ColorRGBAf color = m_FinalColor * multiplier;
        GetGfxDevice().GetBuiltinParamValues().SetVectorParam(names.lightColor0,
                                                              Vector4f(color.r, color.g, color.b, color.a));
    }
    // Resolved from its reference on each call, so a texture destroyed since the last Precalc
    // gives null here and is skipped.
    Texture* texture = ResolveTexture(m_LightTexture);
    Tintora::PropertySheet* global = Tintora::GetGlobalProperties();
    // Not kept: the names get new IDs whenever the shader runtime starts over.
    if (texture != nullptr && global != nullptr)
        global->SetTexture(Tintora::GetPropertyID("_LightTexture0"), Tintora::TextureTexEnvLink::Of(texture));
}

// Takes the squared distance, which spares the caller a square root. The result is 1 at the light,
// 1 / 7.25 or about 0.14 at half the range, and 1/26 at the full range; it does not reach zero
// beyond that.
float Light::AttenuationForSquaredDistance(float squaredDistance) const
{
    return 1.0f / (squaredDistance * 25.0f / (m_Range * m_Range) + 1.0f);
}
