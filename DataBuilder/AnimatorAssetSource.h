#pragma once
// The avatars and controllers the builder makes for animators.
//
// An Avatar's "avatar" entry describes a character whose transforms are
// objects of the build; the avatar builder collects them, takes their local
// pose as the reference pose and writes the image:
//
//   "avatar": { "root": REF,                 the character's GameObject
//               "type": "generic",           or "human"
//               "rootMotionBone": "Hips",    optional: a transform's name
//               "human": [ { "bone": "hips", "human": "Hips",
//                            "min": [x, y, z], "max": [x, y, z],     optional limit, degrees
//                            "center": [x, y, z], "axisLength": 0 } ],  optional
//               "armTwist": 0.5, "foreArmTwist": 0.5, "upperLegTwist": 0.5, "legTwist": 0.5,
//               "armStretch": 0.05, "legStretch": 0.05, "feetSpacing": 0 }   optional
//
// An AnimatorController's "controller" entry is the animation runtime's
// controller description (the format of Assets/tests/sarvel/controller.json:
// "parameters", "stateMachines" and "layers", a layer's optional "name"
// naming it), with the blend trees its states name and the clips its leaves
// play:
//
//   "controller": { "parameters": [ ... ], "stateMachines": [ ... ], "layers": [ ... ],
//                   "trees": [ { "name": "Speed", "nodes": [ ... ] } ],    optional
//                   "clips": { "Walk": REF, ... } }
//
// A leaf plays the clip "clips" gives for its clip name ("single:Walk" or a
// tree node's "clip"); every name a leaf plays must be there. The hash
// texts hold the names of the parameters, states (and their full paths
// "<machine>.<state>"), layers and clips. Other keys ("clipLengths",
// "timeline") are the oracles' and ignored.

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class Avatar;
class AnimatorController;

/// Resolves a reference of the source to an instance ID of className.
using AnimatorReferenceResolver =
    std::function<bool(const nlohmann::json& reference, const char* className, int& instanceID, std::string& error)>;

/// False with error set when the entry is malformed or the avatar builder
/// refuses the character.
bool FillAvatarFromSource(Avatar& avatar, const nlohmann::json& entry, const AnimatorReferenceResolver& resolve,
                          std::string& error);
/// False with error set when the entry is malformed, a name is unknown or
/// the image fails its check.
bool FillAnimatorControllerFromSource(AnimatorController& controller, const nlohmann::json& entry,
                                      const AnimatorReferenceResolver& resolve, std::string& error);
