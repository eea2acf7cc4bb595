#pragma once
// The objects an animator's evaluation writes to. Transforms are found by
// the CRC-32 of their path under the animator; every value of the set
// bindings is bound to a transform, a field or a custom binding, and the
// bound properties' current values become the defaults. After each
// evaluation the writers below copy the value array and the skeleton pose
// out and send the transform notifications. A bound object that is
// destroyed is nulled in the records, so later writes skip it.

#include "Runtime/animation/binding/AnimationSetBindings.h"
#include "Runtime/animation/sarvel/avatar/Avatar.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/layers/LayerEvaluation.h"

class Transform;
class Vector3f;
class Quaternionf;

struct ExposedTransform
{
    Transform* transform = nullptr;
    /// The skeleton node of the transform's name: the pose written to it.
    int32_t nameIndex = -1;
    /// The node of a skinned mesh's root bone on it, or -1.
    int32_t skeletonIndex = -1;
};

struct AnimatorTransformBindings
{
    /// With a hierarchy: one transform or null per avatar skeleton node.
    uint32_t nodeCount = 0;
    Transform** nodeTransforms = nullptr;
    int transformChangedMask = 0;
    /// Without one: the root's children that stand for skeleton nodes.
    uint32_t exposedCount = 0;
    ExposedTransform* exposed = nullptr;
};

struct BoundTransform
{
    /// 1 position, 2 rotation, 3 scale.
    uint32_t kind = 0;
    Transform* transform = nullptr;
};

using SkeletonNodeValueIndices = sarvel::NodeValueIndices;

struct AnimatorDefaults
{
    sarvel::ValueArrayConstant* constant = nullptr;
    sarvel::ValueArray* values = nullptr;
    /// One per avatar skeleton node.
    uint32_t nodeCount = 0;
    SkeletonNodeValueIndices* nodeIndices = nullptr;
    /// One per controller layer: its mask holds the root-motion bone.
    uint32_t layerCount = 0;
    bool* layerHasRootMotion = nullptr;
    const sarvel::AvatarConstant* avatar = nullptr;
    const sarvel::ControllerConstant* controller = nullptr;
    const AnimationSet* animationSet = nullptr;
};

struct AnimatorGenericBindings
{
    uint32_t boundTransformCount = 0;
    BoundTransform* boundTransforms = nullptr;
    uint32_t floatCount = 0;
    GenericBoundCurve* floats = nullptr;
    uint32_t pptrCount = 0;
    GenericBoundCurve* pptrs = nullptr;
    int transformChangedMask = 0;
    AnimatorDefaults defaults;
    /// The constant transform bindings already held their values.
    bool defaultsComplete = false;
    int32_t rootPositionIndex = -1;
    int32_t rootRotationIndex = -1;
    int32_t rootScaleIndex = -1;
};

/// Conversions between the engine's vectors and the runtime's (w 0 for
/// a position); a rotation read back is normalised.
sarvel::float4 ToFloat4(const Vector3f& v);
sarvel::float4 ToFloat4(const Quaternionf& q);
Vector3f ToVector3(const sarvel::float4& v);
Quaternionf ToQuaternion(const sarvel::float4& q);

/// The layer pass's view of an animator's defaults and animation set.
sarvel::LayerEvaluationConstant MakeLayerEvaluationConstant(const AnimatorDefaults& defaults);

AnimatorTransformBindings* CreateAnimatorTransformBindings(Transform& root, const sarvel::AvatarConstant* avatar,
                                                           sarvel::memory::Allocator& allocator);
AnimatorTransformBindings* CreateExposedTransformBindings(Transform& root, const sarvel::AvatarConstant* avatar,
                                                          sarvel::memory::Allocator& allocator);
void DestroyAnimatorTransformBindings(AnimatorTransformBindings* bindings, sarvel::memory::Allocator& allocator);

/// allowConstantOptimization: constant transform bindings whose transforms
/// already hold their values are left unbound.
AnimatorGenericBindings* CreateAnimatorGenericBindings(const AnimationSetBindings& set, Transform& root,
                                                       const sarvel::AvatarConstant* avatar,
                                                       const sarvel::ControllerConstant* controller,
                                                       bool allowConstantOptimization,
                                                       sarvel::memory::Allocator& allocator);
AnimatorGenericBindings* CreateAnimatorGenericBindingsFromAvatar(const AnimationSetBindings& set, Transform& root,
                                                                 const sarvel::AvatarConstant* avatar,
                                                                 const sarvel::ControllerConstant* controller,
                                                                 bool allowConstantOptimization,
                                                                 sarvel::memory::Allocator& allocator);
void DestroyAnimatorGenericBindings(AnimatorGenericBindings* bindings, sarvel::memory::Allocator& allocator);

void WriteSkeletonPoseToTransforms(const AnimatorTransformBindings& bindings, const sarvel::SkeletonPose& pose);
void WriteExposedTransforms(const AnimatorTransformBindings& bindings, const sarvel::SkeletonPose& globalPose);
void WriteRootTransform(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values, Transform& root);
/// skip (the root, when the root is written apart) is not written.
void WriteBoundTransforms(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values,
                          const Transform* skip);
void WriteBoundFloats(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values);
void WriteBoundPPtrs(const AnimatorGenericBindings& bindings, const sarvel::ValueArray& values);
void NotifyBoundTransforms(Transform& root, const AnimatorGenericBindings& generic,
                           const AnimatorTransformBindings* transforms, bool hasHierarchy);
