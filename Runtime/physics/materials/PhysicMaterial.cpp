/*
 * Keeps a material asset's friction and bounce values in its own fields and mirrors them into one
 * kit material of the main scene. AwakeAfterLoad builds or refreshes that kit material from the
 * fields; until then the setters change the fields alone, afterwards they pass each value on. When
 * the asset is the manager's resolved default, every change ends by copying its kit material over
 * kit material 0, so the copy has to come last. Combine modes are stored in the kit's numbering
 * and translated only at the script accessors.
 */
#include "Runtime/physics/materials/PhysicMaterial.h"

#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/serialize/TransferFunctions.h"
#include "Runtime/objects/serialize/TypeTree.h"
#include "Runtime/physics/manager/PhysicsKitMath.h"
#include "Runtime/physics/manager/PhysicsKitState.h"
#include "Runtime/physics/manager/PhysicsManager.h"

#include <algorithm>
#include <cmath>
#include <string>

IMPLEMENT_CLASS_WITH_CALLBACKS(PhysicMaterial, &PhysicMaterial::InitializeClass, nullptr, nullptr)
IMPLEMENT_OBJECT_SERIALIZE(PhysicMaterial)

namespace
{
// Script order: average, multiply, minimum, maximum; the kit's: average,
// minimum, multiply, maximum. The table is its own inverse.
constexpr int kCombineModeMap[4] = {0, 2, 1, 3};
// Shorter second friction directions count as none, and anisotropy is switched off.
constexpr float kMinAnisotropyLength = 0.1f;

// The stored mode is already in the kit's numbering, so a cast is enough; a value outside 0..3,
// which loaded data can hold, becomes average.
NxCombineMode ToKitCombineMode(int stored)
{
    return static_cast<NxCombineMode>(stored >= 0 && stored <= 3 ? stored : 0);
}
} // namespace

PhysicMaterial::PhysicMaterial(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode),
      m_FrictionDirection2(0.0f, 0.0f, 0.0f),
      m_FrictionCombine(0),
      m_BounceCombine(0),
      m_DynamicFriction(0.4f),
      m_StaticFriction(0.4f),
      m_Bounciness(0.0f),
      m_DynamicFriction2(0.0f),
      m_StaticFriction2(0.0f)
{
}

PhysicMaterial::~PhysicMaterial()
{
    ReleaseResources();
}

void PhysicMaterial::InitializeClass()
{
    // Data that still uses the old spelling of the field loads into bounciness.
    AddAllowedFieldRename("PhysicMaterial", "bouncyness", "bounciness");
}

bool PhysicMaterial::ReleaseResources()
{
    if (m_Material != nullptr)
    {
        // Without a scene there is nothing to release the material from, and only the pointer is
        // dropped.
        if (NxScene* scene = FindPhysicsScene())
            scene->releaseMaterial(*m_Material);
        m_Material = nullptr;
    }
    return true;
}

int PhysicMaterial::CombineModeToKit(int scriptMode)
{
    // Script 1 (multiply) gives kit 2, and kit 2 gives script 1 again through the same table;
    // anything outside 0..3 becomes 0, average.
    return scriptMode >= 0 && scriptMode <= 3 ? kCombineModeMap[scriptMode] : 0;
}

int PhysicMaterial::CombineModeFromKit(int kitMode)
{
    return kitMode >= 0 && kitMode <= 3 ? kCombineModeMap[kitMode] : 0;
}

void PhysicMaterial::BuiltInDefaultDescription(NxMaterialDesc& desc)
{
    desc.setToDefault();
    // The built-in friction is 0.6, whereas a new or reset asset starts at 0.4.
    desc.dynamicFriction = 0.6f;
    desc.staticFriction = 0.6f;
    desc.restitution = 0.0f;
    desc.dirOfAnisotropy = NxVec3(1.0f, 0.0f, 0.0f);
    desc.frictionCombineMode = NX_CM_AVERAGE;
    desc.restitutionCombineMode = NX_CM_AVERAGE;
}

void PhysicMaterial::Reset()
{
    Super::Reset();
    m_DynamicFriction = 0.4f;
    m_StaticFriction = 0.4f;
    m_Bounciness = 0.0f;
    m_FrictionCombine = 0;
    m_BounceCombine = 0;
    m_DynamicFriction2 = 0.0f;
    m_StaticFriction2 = 0.0f;
    m_FrictionDirection2 = Vector3f(0.0f, 0.0f, 0.0f);
}

void PhysicMaterial::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Super::AwakeAfterLoad(mode);
    NxScene* scene = FindPhysicsScene();
    if (scene == nullptr)
        return;
    NxMaterialDesc desc;
    desc.dynamicFriction = m_DynamicFriction;
    desc.staticFriction = m_StaticFriction;
    // Loading writes the fields without the setters' checks, so the bounce is limited here for the
    // kit; the field keeps what was loaded.
    desc.restitution = std::clamp(m_Bounciness, 0.0f, 1.0f);
    desc.dynamicFrictionV = m_DynamicFriction2;
    desc.staticFrictionV = m_StaticFriction2;
    desc.dirOfAnisotropy = NxVec3(1.0f, 0.0f, 0.0f);
    desc.flags = 0;
    desc.frictionCombineMode = ToKitCombineMode(m_FrictionCombine);
    desc.restitutionCombineMode = ToKitCombineMode(m_BounceCombine);
    // An existing kit material is refilled in place, so its index stays valid for the shapes that
    // carry it.
    if (m_Material != nullptr)
        m_Material->loadFromDesc(desc);
    else
    {
        m_Material = scene->createMaterial(desc);
        // If creation fails the index is 0, so colliders using this asset get the default kit
        // material.
        m_MaterialIndex = m_Material != nullptr ? m_Material->getMaterialIndex() : 0;
        if (m_Material == nullptr)
            ErrorStringObject(std::string("Invalid physics material ") + GetName(), GetInstanceID());
    }
    // The description above cleared the flags, so the anisotropy is put back from the field before
    // the result is copied to material 0.
    ApplyAnisotropy();
    UpdateDefaultMaterialIfDefault();
}

float PhysicMaterial::CheckedFriction(float value, const char* name) const
{
    if (value < 0.0f)
    {
        ErrorString(FormatString("Physics material %s cannot have %s = %f", GetName(), name, value));
        return 0.0f;
    }
    return value;
}

void PhysicMaterial::SetDynamicFriction(float value)
{
    m_DynamicFriction = CheckedFriction(value, "dynamicFriction");
    if (m_Material != nullptr)
        m_Material->setDynamicFriction(m_DynamicFriction);
    UpdateDefaultMaterialIfDefault();
}

void PhysicMaterial::SetStaticFriction(float value)
{
    m_StaticFriction = CheckedFriction(value, "staticFriction");
    if (m_Material != nullptr)
        m_Material->setStaticFriction(m_StaticFriction);
    UpdateDefaultMaterialIfDefault();
}

void PhysicMaterial::SetDynamicFriction2(float value)
{
    m_DynamicFriction2 = CheckedFriction(value, "dynamicFriction2");
    if (m_Material != nullptr)
        m_Material->setDynamicFrictionV(m_DynamicFriction2);
    UpdateDefaultMaterialIfDefault();
}

void PhysicMaterial::SetStaticFriction2(float value)
{
    m_StaticFriction2 = CheckedFriction(value, "staticFriction2");
    if (m_Material != nullptr)
        m_Material->setStaticFrictionV(m_StaticFriction2);
    UpdateDefaultMaterialIfDefault();
}

void PhysicMaterial::SetBounciness(float value)
{
    // A bounce of 1.5 is reported and stored as 1; -0.2 is reported and stored as 0.
    if (value < 0.0f || value > 1.0f)
    {
        ErrorString(FormatString("Physics material %s cannot have bounciness = %f", GetName(), value));
        value = std::clamp(value, 0.0f, 1.0f);
    }
    m_Bounciness = value;
    if (m_Material != nullptr)
        m_Material->setRestitution(m_Bounciness);
    UpdateDefaultMaterialIfDefault();
}

void PhysicMaterial::SetFrictionDirection2(const Vector3f& direction)
{
    m_FrictionDirection2 = direction;
    ApplyAnisotropy();
    UpdateDefaultMaterialIfDefault();
}

int PhysicMaterial::GetFrictionCombine() const
{
    return CombineModeFromKit(m_FrictionCombine);
}

void PhysicMaterial::SetFrictionCombine(int mode)
{
    // The field takes the kit's number: script mode 2 (minimum) is stored as 1, and
    // GetFrictionCombine turns it back into 2.
    m_FrictionCombine = CombineModeToKit(mode);
    if (m_Material != nullptr)
        m_Material->setFrictionCombineMode(ToKitCombineMode(m_FrictionCombine));
    UpdateDefaultMaterialIfDefault();
}

int PhysicMaterial::GetBounceCombine() const
{
    return CombineModeFromKit(m_BounceCombine);
}

void PhysicMaterial::SetBounceCombine(int mode)
{
    m_BounceCombine = CombineModeToKit(mode);
    if (m_Material != nullptr)
        m_Material->setRestitutionCombineMode(ToKitCombineMode(m_BounceCombine));
    UpdateDefaultMaterialIfDefault();
}

void PhysicMaterial::ApplyAnisotropy()
{
    if (m_Material == nullptr)
        return;
    const float length = Magnitude(m_FrictionDirection2);
    // Written as a negated comparison so that a NaN length also lands here; an infinite one could
    // not be normalised. A direction of (0, 0, 2) passes and becomes (0, 0, 1), while (0.05, 0, 0)
    // turns anisotropy off.
    if (!(length >= kMinAnisotropyLength) || !std::isfinite(length))
    {
        m_Material->setDirOfAnisotropy(NxVec3(0.0f, 0.0f, 0.0f));
        // Only the anisotropic bit is cleared; other flags stay as they are.
        m_Material->setFlags(m_Material->getFlags() & ~static_cast<NxU32>(NX_MF_ANISOTROPIC));
        return;
    }
    m_Material->setDirOfAnisotropy(ToNx(m_FrictionDirection2 / length));
    m_Material->setFlags(m_Material->getFlags() | NX_MF_ANISOTROPIC);
}

void PhysicMaterial::ApplyToDefaultMaterial() const
{
    NxScene* scene = FindPhysicsScene();
    if (scene == nullptr || m_Material == nullptr)
        return;
    NxMaterialDesc desc;
    // The values come from the kit material, not the fields, so the kit material must be up to
    // date before this call.
    m_Material->saveToDesc(desc);
    if (NxMaterial* defaultMaterial = scene->getMaterialFromIndex(0))
        defaultMaterial->loadFromDesc(desc);
}

void PhysicMaterial::UpdateDefaultMaterialIfDefault() const
{
    // Every setter, the frictions too: material 0 never lags the asset.
    const PhysicsManager* manager = GetPhysicsManagerPtr();
    // Compares with the asset resolved at the manager's last default update, so a newly assigned
    // default does not count before then.
    if (manager != nullptr && manager->GetResolvedDefaultMaterial() == this)
        ApplyToDefaultMaterial();
}

// The owner's instance ID marks a copy: asking again with that copy and the same owner returns it,
// while a shared asset or another owner's copy is duplicated.
PhysicMaterial* PhysicMaterial::GetInstantiatedMaterial(PhysicMaterial* shared, const Object& owner)
{
    // A copy of one collider: it is handed back as it is.
    if (shared != nullptr && shared->m_OwnerInstanceID == owner.GetInstanceID())
        return shared;
    PhysicMaterial* copy = ProduceObject<PhysicMaterial>();
    // Supplies the values when there is no shared material: frictions of 0.4 and no bounce.
    copy->Reset();
    if (shared != nullptr)
    {
        copy->SetName((std::string(shared->GetName()) + " (Instance)").c_str());
        // Both sides hold the kit's numbering, so the modes are copied directly; going through the
        // setters would translate them a second time.
        copy->m_FrictionCombine = shared->m_FrictionCombine;
        copy->m_BounceCombine = shared->m_BounceCombine;
        copy->m_DynamicFriction = shared->m_DynamicFriction;
        copy->m_StaticFriction = shared->m_StaticFriction;
        copy->m_Bounciness = shared->m_Bounciness;
        copy->m_DynamicFriction2 = shared->m_DynamicFriction2;
        copy->m_StaticFriction2 = shared->m_StaticFriction2;
        copy->m_FrictionDirection2 = shared->m_FrictionDirection2;
    }
    else
        copy->SetName("Default (Instance)");
    copy->m_OwnerInstanceID = owner.GetInstanceID();
    // Makes the copy's own kit material, so it must follow the field copies.
    copy->AwakeAfterLoad(kDefaultAwakeFromLoad);
    return copy;
}
