#pragma once
// The 3D material asset: friction and bounce. Each loaded asset owns one kit
// material in the main scene; colliders put its index on their shapes. The
// manager's default material is kit material 0: an asset named as the
// default has its values copied there and kept in step by every setter.
//
// The kit has one friction coefficient: contacts use the dynamic friction;
// the static and the second-axis values are kept and read back.

#include "Runtime/core/math/Vector3f.h"
#include "Runtime/objects/model/NamedObject.h"

class NxMaterial;
class NxMaterialDesc;

class PhysicMaterial : public NamedObject
{
    REGISTER_DERIVED_CLASS(PhysicMaterial, NamedObject)
    DECLARE_OBJECT_SERIALIZE()

    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    /// Releases the kit material.
    ~PhysicMaterial() override;

    bool ReleaseResources() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void Reset() override;

    float GetDynamicFriction() const { return m_DynamicFriction; }
    /// Negative values are reported and taken as 0; likewise the other frictions.
    void SetDynamicFriction(float value);
    float GetStaticFriction() const { return m_StaticFriction; }
    void SetStaticFriction(float value);
    float GetDynamicFriction2() const { return m_DynamicFriction2; }
    void SetDynamicFriction2(float value);
    float GetStaticFriction2() const { return m_StaticFriction2; }
    void SetStaticFriction2(float value);
    float GetBounciness() const { return m_Bounciness; }
    /// Outside 0..1 reported and clamped.
    void SetBounciness(float value);
    const Vector3f& GetFrictionDirection2() const { return m_FrictionDirection2; }
    void SetFrictionDirection2(const Vector3f& direction);
    /// The script's numbering (0 average, 1 multiply, 2 minimum, 3 maximum).
    int GetFrictionCombine() const;
    void SetFrictionCombine(int mode);
    int GetBounceCombine() const;
    void SetBounceCombine(int mode);

    /// The kit material's index; -1 before the first awake.
    int GetMaterialIndex() const { return m_MaterialIndex; }
    NxMaterial* GetKitMaterial() const { return m_Material; }
    /// The scene that held the kit material goes: the next AwakeAfterLoad
    /// makes a new one from the fields.
    void ForgetKitMaterial()
    {
        m_Material = nullptr;
        m_MaterialIndex = -1;
    }
    /// Copies this asset's kit material into kit material 0.
    void ApplyToDefaultMaterial() const;
    /// The collider's own copy behind its material property (see the .cpp).
    static PhysicMaterial* GetInstantiatedMaterial(PhysicMaterial* shared, const Object& owner);
    int GetOwnerInstanceID() const { return m_OwnerInstanceID; }

    /// Script and kit numberings of the combine modes map through one table both ways.
    static int CombineModeToKit(int scriptMode);
    static int CombineModeFromKit(int kitMode);
    /// The description kit material 0 takes when no asset is the default.
    static void BuiltInDefaultDescription(NxMaterialDesc& desc);

    static void InitializeClass();

private:
    float CheckedFriction(float value, const char* name) const;
    void ApplyAnisotropy();
    /// Kit material 0 follows when this asset is the manager's default.
    void UpdateDefaultMaterialIfDefault() const;

    Vector3f m_FrictionDirection2;
    int m_FrictionCombine;
    int m_BounceCombine;
    float m_DynamicFriction;
    float m_StaticFriction;
    float m_Bounciness;
    float m_DynamicFriction2;
    float m_StaticFriction2;
    int m_MaterialIndex = -1;
    NxMaterial* m_Material = nullptr;
    int m_OwnerInstanceID = 0;
};

template <class TransferFunction>
void PhysicMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DynamicFriction, "dynamicFriction");
    transfer.Transfer(m_StaticFriction, "staticFriction");
    transfer.Transfer(m_Bounciness, "bounciness");
    transfer.Transfer(m_FrictionCombine, "frictionCombine");
    transfer.Transfer(m_BounceCombine, "bounceCombine");
    transfer.Transfer(m_FrictionDirection2, "frictionDirection2");
    transfer.Transfer(m_DynamicFriction2, "dynamicFriction2");
    transfer.Transfer(m_StaticFriction2, "staticFriction2");
}

void RegisterClass_PhysicMaterial();
