#pragma once
// Turns the JSON sources of the animation runtime's test data into
// constants, through the runtime's own constant builders: skeletons (as
// avatars), blend trees with their pair data, controllers and clips with
// their streamed, dense and constant curves.

#include "Runtime/animation/sarvel/validate/BlobValidation.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sarvelsources
{
/// A Hermite key; an infinite slope makes its segment constant.
struct HermiteKey
{
    float time, value, inSlope, outSlope;
};

enum class CurveKind
{
    kStreamed,
    kDense,
    kConstant
};

struct CurveSource
{
    CurveKind kind;
    std::vector<HermiteKey> keys;
};

/// The value of Hermite keys at a time: the first key's value before it,
/// the last one's after it.
float EvaluateHermite(const std::vector<HermiteKey>& keys, float time);

/// A skeleton source as an avatar. A human one's nodes are its bones (node
/// i bone i, or the node's "bone"), with their "axes" or, with "setup",
/// the set-up's masses, body root, scale, axes and colliders over the
/// listed pose; a "root" names a node made above the listed ones; the
/// "settings" give the twist, stretch and feet spacing.
sarvel::AvatarConstant* BuildAvatar(const nlohmann::json& source, sarvel::memory::Allocator& allocator);
sarvel::BlendTreeConstant* BuildBlendTree(const nlohmann::json& tree, sarvel::memory::Allocator& allocator);
/// Tree names that are "single:<clip>" become one-leaf trees.
sarvel::ControllerConstant* BuildController(const nlohmann::json& source, const nlohmann::json& trees,
                                            sarvel::memory::Allocator& allocator);
sarvel::ClipMuscleConstant* BuildClip(const std::vector<CurveSource>& curves, float start, float stop,
                                      float sampleRate, sarvel::memory::Allocator& allocator);
std::vector<CurveSource> ReadCurves(const nlohmann::json& clip);
/// Maps the muscle clip's slots onto curves (slot index -> curve index),
/// derives the motion, body and feet transforms at its start and stop and
/// the change of the pose (root, feet, muscles) from stop to start from
/// them, and takes the loop and root settings of motionclips.json's clips
/// ("loop", "loopBlend", "loopBlendOrientation", "keepOriginalPositionY",
/// "cycleOffset", "mirror", ...); throws on a slot or curve out of range.
void SetMotionSlots(sarvel::ClipMuscleConstant& clip, const std::vector<CurveSource>& curves,
                    const nlohmann::json& slots, const nlohmann::json& settings);
/// A clip of motionclips.json: its curve set's curves and slots, its root
/// settings, and the motion transforms at its start and stop.
sarvel::ClipMuscleConstant* BuildMotionClip(const nlohmann::json& clip, const nlohmann::json& curveSets,
                                            sarvel::memory::Allocator& allocator);
} // namespace sarvelsources
