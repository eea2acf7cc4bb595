// The animation module's entry points: its classes enter the registry. The
// runtime under sarvel/ needs no registration of its own: it is a library
// of free functions over blobs.
#include "Runtime/animation/RegisterAnimation.h"

#include "Runtime/animation/AnimationClasses.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/binding/LegacyCurveBinding.h"

void InitializeAnimation()
{
    RegisterAnimationClasses();
}

void CleanupAnimation()
{
    // Classes stay registered until the registry itself is freed; the
    // binding tables made from type trees go now.
    CleanupGenericCurveBinding();
    CleanupLegacyCurveBinding();
}
