// Materials: the values contacts combine (see the SDK's contact callback).

#include "KitInternal.h"

namespace
{
// Inverts the check's sense so that a setter can stop on true: a value that passes gives false and
// reports nothing, while one that fails is reported under the call's text and gives true, which
// leaves m_Desc as it was.
bool Refused(bool valid, const char* call)
{
    if (valid)
        return false;
    KIT_REPORT(NXE_INVALID_PARAMETER, call);
    return true;
}

// Zero passes and there is no upper bound, so a friction of 1.5 is accepted.
bool FrictionValid(NxReal value)
{
    return NxIsFinite(value) && value >= 0.0f;
}

// The range test relies on NX_CM_AVERAGE being the lowest mode and NX_CM_MAX the highest, with no
// gaps; a number cast to the enum from outside that range is refused.
bool ModeValid(NxCombineMode mode)
{
    return mode >= NX_CM_AVERAGE && mode <= NX_CM_MAX;
}
} // namespace

void KitMaterial::loadFromDesc(const NxMaterialDesc& desc)
{
    // The whole description is checked before the copy, so a refused one changes no field.
    if (Refused(desc.isValid(), "NxMaterial::loadFromDesc: invalid material description"))
        return;
    m_Desc = desc;
}

void KitMaterial::setDynamicFriction(NxReal value)
{
    if (!Refused(FrictionValid(value), "NxMaterial::setDynamicFriction: a friction must be finite and not negative"))
        m_Desc.dynamicFriction = value;
}

void KitMaterial::setStaticFriction(NxReal value)
{
    if (!Refused(FrictionValid(value), "NxMaterial::setStaticFriction: a friction must be finite and not negative"))
        m_Desc.staticFriction = value;
}

void KitMaterial::setRestitution(NxReal value)
{
    // Both ends are allowed: 0 and 1 are stored, 1.01 is refused.
    if (!Refused(NxIsFinite(value) && value >= 0.0f && value <= 1.0f,
                 "NxMaterial::setRestitution: a restitution must be in 0 to 1"))
        m_Desc.restitution = value;
}

void KitMaterial::setDynamicFrictionV(NxReal value)
{
    if (!Refused(FrictionValid(value), "NxMaterial::setDynamicFrictionV: a friction must be finite and not negative"))
        m_Desc.dynamicFrictionV = value;
}

void KitMaterial::setStaticFrictionV(NxReal value)
{
    if (!Refused(FrictionValid(value), "NxMaterial::setStaticFrictionV: a friction must be finite and not negative"))
        m_Desc.staticFrictionV = value;
}

void KitMaterial::setDirOfAnisotropy(const NxVec3& direction)
{
    // Only finiteness is checked; the direction is stored at the length given.
    if (!Refused(direction.isFinite(), "NxMaterial::setDirOfAnisotropy: a NaN or infinite direction is refused"))
        m_Desc.dirOfAnisotropy = direction;
}

void KitMaterial::setFrictionCombineMode(NxCombineMode mode)
{
    if (!Refused(ModeValid(mode), "NxMaterial::setFrictionCombineMode: unknown combine mode"))
        m_Desc.frictionCombineMode = mode;
}

void KitMaterial::setRestitutionCombineMode(NxCombineMode mode)
{
    if (!Refused(ModeValid(mode), "NxMaterial::setRestitutionCombineMode: unknown combine mode"))
        m_Desc.restitutionCombineMode = mode;
}
