#pragma once
// An animation clip made by the builder from its source's "clip" entry:
//
//   "clip": {
//     "sampleRate": 30, "wrapMode": 2,          optional; defaults 60 and 0
//     "compressed": true,                       optional: rotations stored packed
//     "positions": [ CURVE3 ], "scales": [ CURVE3 ],
//     "rotations": [ { "path": "arm", "keys": [ KEY4 ... ] } or
//                    { "path": "arm", "euler": [ KEY3 ... ] } ],
//     "floats": [ { "path": "", "classID": 23, "attribute": "m_Value",
//                   "script": REF, "keys": [ KEY ... ] } ],    script optional
//     "pptrs": [ { "path": "", "classID": 212, "attribute": "m_Sprite",
//                  "script": REF, "keys": [ {"t": 0, "v": REF} ... ] } ],
//     "events": [ { "time": 0.5, "function": "Step", "string": "", "float": 0,
//                   "int": 0, "object": REF, "options": 0 } ],   all but time and function optional
//     "muscle": { ... }                         a state-machine clip (below)
//   }
//
// A CURVE3 is { "path", "keys": [ KEY3 ... ], "pre": 8, "post": 8 } (wrap
// modes in the script coding, optional). A key is {"t", "v", "in", "out"}
// with "v", "in" and "out" numbers (KEY), three-number arrays (KEY3) or
// four (KEY4); a slope may be "inf". A curve whose keys all leave out
// "in" and "out" gets smooth tangents (weight 0). Euler keys are degrees;
// they are sampled at the sample rate into quaternion keys (rotation about
// z, then x, then y), kept on one hemisphere and smoothed.
//
// "muscle" makes the clip a state-machine clip (type 2 unless "type" says 3):
//
//   { "start": 0, "stop": 1, "curves": [ ... ],   the runtime's curve sources
//     "bindings": [ { "path": "a/b",              (streamed, dense, constant)
//                     "attribute": "m_LocalPosition",
//                     "classID": 4, "customType": 0,
//                     "script": REF, "pptr": false } ],
//     "pptrCurveMapping": [ REF ... ] }
//
// The bindings name the curves in order: a Transform position or scale
// takes three curves, a rotation four, anything else one. A muscle or
// motion curve binds to the Animator (classID 95, customType 8, attribute
// a name such as "MotionT.x"); "slots" then maps the muscle clip's slots to
// curve numbers ({"0": 0, ..., "6": 6}: slots 0-6 are the motion
// transform's t and q), which gives the clip motion curves, and the
// muscle entry may carry motionclips.json's loop and root settings
// ("loop", "loopBlendOrientation", "keepOriginalPositionY", "cycleOffset",
// ...). A clip with slots has streamed curves only.
//
// A binding's path and attribute become CRC-32 hashes (a Transform's three
// attributes 1, 2, 3; a custom type's attribute its binding's value).
// Without "slots" the clip's muscle slots stay unbound (-1).

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

class AnimationClip;

/// Resolves a reference of the source to an instance ID of className.
using ClipReferenceResolver =
    std::function<bool(const nlohmann::json& reference, const char* className, int& instanceID, std::string& error)>;

/// False with error set when the entry is malformed.
bool FillAnimationClipFromSource(AnimationClip& clip, const nlohmann::json& entry, const ClipReferenceResolver& resolve,
                                 std::string& error);
