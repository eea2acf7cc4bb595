#pragma once
// The component that lights the scene: a spot, directional, point or area
// light with colour, intensity, range, cookie, shadow settings, halo and lens
// flare. While enabled and active it sits in the light manager, which camera
// culling walks. It keeps what the render loops, the per-object light choice
// and the device set-up read every frame, recomputed on each change so they
// never redo it: the final colour, the spot cone's cotangent, the texture to
// bind as the light texture, the light matrix kind, the light keyword and a
// ready-made record for per-vertex lighting. Main thread.

#include "Runtime/camera/component/Camera.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/math/Vector3f.h"
#include "Runtime/gfxdevice/GfxDeviceTypes.h"
#include "Runtime/objects/model/Behaviour.h"
#include "Runtime/objects/model/BehaviourManager.h"
#include "Runtime/objects/model/PPtr.h"
#include "Runtime/objects/serialize/TransferBase.h"
#include "Runtime/textures/base/Texture.h"

struct MessageData;

enum LightType
{
    kLightTypeSpot = 0,
    kLightTypeDirectional = 1,
    kLightTypePoint = 2,
    kLightTypeArea = 3,
};

enum LightShadowType
{
    kShadowNone = 0,
    kShadowHard = 1,
    kShadowSoft = 2,
};

enum LightRenderMode
{
    kLightRenderAuto = 0,
    kLightRenderImportant = 1,
    kLightRenderNotImportant = 2,
};

enum LightmappingMode
{
    kLightmappingRealtimeOnly = 0,
    kLightmappingAuto = 1,
    kLightmappingBakedOnly = 2,
};

/// Which "_LightMatrix0" a light sets up.
enum LightMatrixKind
{
    kLightMatrixSpot = 0,
    kLightMatrixPoint = 1,
    kLightMatrixDirectionalCookie = 2,
    kLightMatrixNone = 3,
};

/// The light keywords; their values are the global keyword indices (the
/// keyword registry enters these names first).
enum LightKeyword
{
    kLightKeywordSpot = 0,
    kLightKeywordDirectional = 1,
    kLightKeywordDirectionalCookie = 2,
    kLightKeywordPoint = 3,
    kLightKeywordPointCookie = 4,
    kLightKeywordCount = 5,
};

/// The flare class sits with the flares; a reference only needs its name.
struct LightFlareClassName
{
    static const char* GetClassStringStatic() { return "Flare"; }
};

struct ShadowSettings
{
    int m_Type = kShadowNone;
    /// 0 low ... 3 very high; -1 follows the quality level.
    int m_Resolution = -1;
    float m_Strength = 1.0f;
    float m_Bias = 0.05f;
    float m_Softness = 4.0f;
    float m_SoftnessFade = 1.0f;

    static const char* GetTypeString() { return "ShadowSettings"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Type, "m_Type", 0x800);
        TRANSFER(m_Resolution);
        TRANSFER(m_Strength);
        TRANSFER(m_Bias);
        TRANSFER(m_Softness);
        TRANSFER(m_SoftnessFade);
    }
};

/// What the device's per-vertex light call takes, as the light keeps it.
using VertexLightData = GfxVertexLight;

class Light : public Behaviour
{
    REGISTER_DERIVED_CLASS(Light, Behaviour)
    DECLARE_OBJECT_SERIALIZE()

    Light(MemoryLabel label, ObjectCreationMode mode);
    /// Leaves the light manager and any list.
    ~Light() override;

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    /// Drops cookies of the wrong kind and clamps range, angle and shadow values.
    void CheckConsistency() override;
    void Reset() override;
    /// Called by the behaviour machinery when the light becomes enabled and active.
    void JoinUpdateManager() override { AddToManager(); }
    void LeaveUpdateManager() override { RemoveFromManager(); }
    void AddToManager();
    void RemoveFromManager();

    /// Recomputes texture, matrix kind, keyword, final colour and spot values;
    /// then the halo and the flare.
    void Precalc();
    void UpdateHalo();
    void UpdateFlare();

    // Script setters (each recomputes what depends on it).
    void SetType(int type);
    void SetColor(const ColorRGBAf& color);
    /// Clamped to [0, 8].
    void SetIntensity(float intensity);
    void SetCookie(Texture* cookie);
    void SetFlare(Object* flare);
    void SetShadows(int type) { m_Shadows.m_Type = type; }
    void SetActuallyLightmapped(bool lightmapped);
    /// Stored as max(range, 0).
    void SetRange(float range);
    void SetSpotAngle(float angle);
    void SetCookieSize(float size);
    /// 0..2 (the script binding refuses others).
    void SetRenderMode(int mode);
    void SetCullingMask(UInt32 mask) { m_CullingMask.m_Bits = mask; }
    void SetShadowStrength(float strength) { m_Shadows.m_Strength = strength; }
    void SetShadowBias(float bias) { m_Shadows.m_Bias = bias; }
    void SetShadowSoftness(float softness) { m_Shadows.m_Softness = softness; }
    void SetShadowSoftnessFade(float fade) { m_Shadows.m_SoftnessFade = fade; }
    void SetDrawHalo(bool draw);

    int GetType() const { return m_Type; }
    const ColorRGBAf& GetColor() const { return m_Color; }
    float GetIntensity() const { return m_Intensity; }
    float GetRange() const { return m_Range; }
    float GetSpotAngle() const { return m_SpotAngle; }
    float GetCookieSize() const { return m_CookieSize; }
    /// Null when none is set or it does not resolve to a texture.
    Texture* GetCookie() const;
    int GetCookieInstanceID() const { return m_Cookie.GetInstanceID(); }
    int GetFlareInstanceID() const { return m_Flare.GetInstanceID(); }
    bool GetDrawHalo() const { return m_DrawHalo; }
    bool GetActuallyLightmapped() const { return m_ActuallyLightmapped; }
    int GetRenderMode() const { return m_RenderMode; }
    UInt32 GetCullingMask() const { return m_CullingMask.m_Bits; }
    int GetLightmappingMode() const { return m_Lightmapping; }
    /// As baking leaves it (0 realtime only, 1 auto, 2 baked only).
    void SetLightmappingMode(int mode) { m_Lightmapping = mode; }
    const ShadowSettings& GetShadowSettings() const { return m_Shadows; }
    int GetShadows() const { return m_Shadows.m_Type; }
    float GetShadowStrength() const { return m_Shadows.m_Strength; }
    float GetShadowBias() const { return m_Shadows.m_Bias; }
    float GetShadowSoftness() const { return m_Shadows.m_Softness; }
    float GetShadowSoftnessFade() const { return m_Shadows.m_SoftnessFade; }
    /// The stored resolution, or the quality level's when it is -1.
    int GetShadowResolution() const;

    // Derived values.
    const Matrix4x4f& GetWorldToLocalMatrix() const { return m_WorldToLocalMatrix; }
    const Vector3f& GetWorldPosition() const { return m_WorldPosition; }
    /// Colour (linear when the project renders in linear space) times intensity.
    const ColorRGBAf& GetFinalColor() const { return m_FinalColor; }
    float GetCotanHalfSpotAngle() const { return m_CotanHalfSpotAngle; }
    float GetInvCosHalfSpotAngle() const { return m_InvCosHalfSpotAngle; }
    /// The instance ID of the texture bound as "_LightTexture0", or 0.
    int GetLightTextureID() const { return m_LightTexture.GetInstanceID(); }
    int GetLightMatrixKind() const { return m_LightMatrixKind; }
    int GetLightKeyword() const { return m_LightKeyword; }
    int GetHaloHandle() const { return m_HaloHandle; }
    int GetFlareHandle() const { return m_FlareHandle; }
    /// The light's local +z axis in world space.
    Vector3f GetForwardDirection() const;

    /// Point lights need a range, spot lights a range and an angle.
    bool IsValidToRender() const;
    /// Built on first use after a change.
    const VertexLightData& GetVertexLightData();
    /// Fixed-function light index with the final colour's rgb times multiplier.
    void SetupVertexLight(int index, float multiplier);
    /// "_LightMatrix0" for the light seen from worldToLight; out is left
    /// untouched for a light that sets none.
    void GetLightMatrix(const Matrix4x4f& worldToLight, Matrix4x4f& out) const;
    /// Clears the five light keywords in the global set and sets this light's.
    void SetLightKeyword() const;
    /// "_LightColor0" = final colour x multiplier; "_LightTexture0" = the light texture.
    void SetLightColorAndTexture(float multiplier) const;
    /// 1 / (1 + 25 d2 / range^2).
    float AttenuationForSquaredDistance(float squaredDistance) const;

    void OnTransformChangedMessage(MessageData& data);
    static void InitializeClass();

    /// The light manager's link; the manager's lists hold it.
    ListNode& GetManagerNode() { return m_ManagerNode; }
    bool IsInManager() const { return m_ManagerNode.IsInList(); }

private:
    void RefreshTransformData();
    void InvalidateVertexLightData() { m_VertexLightDataValid = false; }
    bool IsShownInScene() const;
    UInt32 GetGameObjectLayerMask() const;

    // Serialized.
    int m_Type = kLightTypePoint;
    ColorRGBAf m_Color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    float m_Intensity = 1.0f;
    float m_Range = 10.0f;
    float m_SpotAngle = 30.0f;
    float m_CookieSize = 10.0f;
    ShadowSettings m_Shadows;
    PPtr<Texture> m_Cookie;
    bool m_DrawHalo = false;
    bool m_ActuallyLightmapped = false;
    PPtr<LightFlareClassName> m_Flare;
    int m_RenderMode = kLightRenderAuto;
    BitField m_CullingMask;
    int m_Lightmapping = kLightmappingAuto;

    // Derived and run time.
    ListNode m_ManagerNode;
    Matrix4x4f m_WorldToLocalMatrix = Matrix4x4f::identity;
    Vector3f m_WorldPosition = Vector3f(0.0f, 0.0f, 0.0f);
    ColorRGBAf m_FinalColor = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    float m_CotanHalfSpotAngle = 3.7320508f;
    float m_InvCosHalfSpotAngle = 1.0352762f;
    PPtr<Texture> m_LightTexture;
    int m_LightMatrixKind = kLightMatrixNone;
    int m_LightKeyword = kLightKeywordDirectional;
    int m_HaloHandle = 0;
    int m_FlareHandle = -1;
    VertexLightData m_VertexLightData;
    bool m_VertexLightDataValid = false;
};

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    transfer.Transfer(m_Type, "m_Type", 0x800);
    transfer.Transfer(m_Color, "m_Color", 0x800);
    TRANSFER(m_Intensity);
    transfer.Transfer(m_Range, "m_Range", 0x800);
    transfer.Transfer(m_SpotAngle, "m_SpotAngle", 0x800);
    TRANSFER(m_CookieSize);
    TRANSFER(m_Shadows);
    TRANSFER(m_Cookie);
    transfer.Transfer(m_DrawHalo, "m_DrawHalo", 0x800);
    transfer.Transfer(m_ActuallyLightmapped, "m_ActuallyLightmapped", 0x800000);
    transfer.Align();
    TRANSFER(m_Flare);
    TRANSFER(m_RenderMode);
    TRANSFER(m_CullingMask);
    TRANSFER(m_Lightmapping);
}

/// 25 / range^2: the quadratic term of the light falloff.
float QuadraticAttenuationForRange(float range);

void RegisterClass_Light();
