/*
 * Setters take the scene's lock, check their argument where a check is needed, write it to core
 * and then pass the change on: filtering through the scene's Refilter, poses through the actor's
 * UpdateChild, sizes through a newly built Bullet shape. Core is written first, because those
 * later steps are given the core and read from it. The protected helpers, apart from
 * SetRadiusOfRoundShape, take no lock and count on the caller holding it. Getters read core
 * without the lock. A refused value is reported and changes nothing.
 */
#pragma once
// The interface half every kind of kit shape shares: it forwards the common
// NxShape calls to the shape's core under the scene's write lock.

#include "KitInternal.h"

template <class Face>
class KitShapeFace : public Face
{
public:
    // The core is handed this object while it is still being built, so its constructor may use the
    // interface base but no virtual call.
    KitShapeFace(KitActor& actor, const NxShapeDesc& desc) : core(actor, *this, desc) {}
    ~KitShapeFace() override = default;

    NxActor& getActor() const override { return core.actor; }
    NxShapeType getType() const override { return core.type; }
    void setGroup(NxU16 group) override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        // Groups are picked by a 32-bit mask in the scene's queries, one bit to a group, so 31 is
        // the highest that fits.
        if (group >= 32)
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, "NxShape::setGroup: groups are 0 to 31");
            return;
        }
        core.group = group;
        Refilter();
    }
    NxU16 getGroup() const override { return core.group; }
    void setFlag(NxShapeFlag flag, bool value) override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        // Remembered before the flags change, since only a change of trigger state calls for a new
        // Bullet shape.
        const bool wasTrigger = core.IsTrigger();
        core.flags = value ? (core.flags | flag) : (core.flags & ~static_cast<NxU32>(flag));
        if (value && (flag & NX_SF_DISABLE_COLLISION) != 0)
            core.actor.Scene().NoteShapeFilter();
        if (wasTrigger != core.IsTrigger())
        {
            // The shape moves between the compound and a trigger object of its own.
            btCollisionShape* shape = core.MakeBulletShape();
            core.actor.ReplaceBulletShape(core, shape);
        }
        Refilter();
    }
    bool getFlag(NxShapeFlag flag) const override { return (core.flags & flag) != 0; }
    NxU32 getFlags() const override { return core.flags; }
    void setMaterial(NxU16 materialIndex) override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        core.material = materialIndex;
    }
    NxU16 getMaterial() const override { return core.material; }
    void setLocalPose(const NxMat34& pose) override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        SetLocalPoseUnlocked(pose);
    }
    NxMat34 getLocalPose() const override { return core.localPose; }
    void setGlobalPose(const NxMat34& pose) override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        // Solves actor * local = pose for local. With an unturned actor at x = 10, a global x of
        // 12 gives a local x of 2, and getGlobalPose then returns 12 again.
        SetLocalPoseUnlocked(core.actor.getGlobalPose().inverseRT() * pose);
    }
    NxMat34 getGlobalPose() const override { return core.GlobalPose(); }
    void getWorldBounds(NxBounds3& bounds) const override { core.WorldBounds(bounds); }
    // The unnamed arguments, hint flags and first-hit wish, are ignored: the core looks for the
    // closest hit and fills in its fields regardless.
    bool raycast(const NxRay& worldRay, NxReal maxDistance, NxU32, NxRaycastHit& hit, bool) const override
    {
        return core.Raycast(worldRay, maxDistance, hit);
    }
    bool checkOverlapSphere(const NxSphere& worldSphere) const override { return core.OverlapsSphere(worldSphere); }
    void setCCDSkeleton(NxCCDSkeleton* skeleton) override
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        core.skeleton = static_cast<KitSkeleton*>(skeleton);
        core.actor.UpdateContinuousCollision();
    }
    NxCCDSkeleton* getCCDSkeleton() const override { return core.skeleton; }
    // Answers the width in effect, with the global parameter already applied, while
    // SaveCommonToDesc keeps the raw value, so a negative "not given" survives in a saved
    // description.
    NxReal getSkinWidth() const override { return core.Margin(); }

    KitShapeCore core;

protected:
    void SetLocalPoseUnlocked(const NxMat34& pose)
    {
        // setGlobalPose comes through here too, so the limit is put to the pose relative to the
        // actor, not to the world position.
        if (!pose.isFinite() || !WithinWorldLimit(pose.t))
        {
            KIT_REPORT(NXE_INVALID_PARAMETER, "NxShape::setLocalPose: a NaN, infinite or far pose is refused");
            return;
        }
        core.localPose = pose;
        core.actor.UpdateChild(core);
    }
    void Refilter() { core.actor.Scene().Refilter(core); }
    /// What every kind's description holds of the shape, after its defaults.
    void SaveCommonToDesc(NxShapeDesc& desc) const
    {
        desc.localPose = core.localPose;
        desc.shapeFlags = core.flags;
        desc.group = core.group;
        desc.materialIndex = core.material;
        desc.skinWidth = core.skinWidth;
        desc.userData = this->userData;
    }
    /// A new Bullet shape for new dimensions.
    void Reshape()
    {
        core.actor.ReplaceBulletShape(core, core.MakeBulletShape());
    }
    // Returns true when the value was refused, so callers leave on true.
    bool RefuseDimension(bool valid, const char* call)
    {
        if (valid)
            return false;
        KIT_REPORT(NXE_INVALID_PARAMETER, call);
        return true;
    }
    /// A sphere's or capsule's radius: finite and above 0, else refused with the call's message.
    void SetRadiusOfRoundShape(NxReal radius, const char* refusal)
    {
        KitWriteLock lock(core.actor.Scene().Lock());
        if (RefuseDimension(NxIsFinite(radius) && radius > 0.0f, refusal))
            return;
        core.radius = radius;
        Reshape();
    }
};
