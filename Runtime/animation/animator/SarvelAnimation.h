#pragma once
// The animation module as skinned meshes reach it: an animator's skeleton
// nodes for a mesh's bones, and skin matrices from its evaluated pose (or
// from the avatar's default pose where the animator has not made one).

#include "Runtime/player/modules/ModuleInterfaces.h"
#include "Runtime/renderers/skinned/AnimatorSkinning.h"

class SarvelAnimation final : public IAnimation
{
public:
    const void* GetGlobalSpaceSkeletonPose(Object& animator) override;
    bool CalculateSkinMatrices(Object& animator, const uint16_t* boneIndices, int32_t count, Matrix4x4f* out) override;
    AnimatorSkinMatricesJob GetCalculateAnimatorSkinMatricesFunc() override;
    bool PathHashesToIndices(Object& animator, const uint32_t* hashes, uint32_t count, int16_t* out) override;
};

/// Registers the module; the animator's class start-up calls it.
void CreateSarvelAnimation();
void CleanupSarvelAnimation();
