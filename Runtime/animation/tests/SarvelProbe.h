#pragma once
// What the probe's modes share: loading and validating images, reading
// the JSON sources, printing CSV fields, and a stand-in clip table.

#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace probe
{
using sarvel_rig::ClipLengths;
using sarvel_rig::Image;

/// Reads and validates an image of the image folder; null (reported) when
/// it cannot be read or is refused.
template <class T>
const T* LoadValid(const std::string& name, Image& image, const T* (*validate)(const void*, size_t, std::string&));
std::string ImagePath(const std::string& name);
void ReportRefused(const std::string& name, const std::string& error);
nlohmann::json ReadJson(const std::string& name);

/// The humanoid test avatar and four poses of its human skeleton for the
/// human passes: start (the avatar's pose), local, global and work.
struct HumanoidPoses
{
    Image image;
    const sarvel::AvatarConstant* avatar = nullptr;
    const sarvel::Human* human = nullptr;
    const sarvel::Skeleton* skeleton = nullptr;
    sarvel::memory::SarvelAllocator allocator{kMemAnimation};
    sarvel::SkeletonPose* start = nullptr;
    sarvel::SkeletonPose* local = nullptr;
    sarvel::SkeletonPose* global = nullptr;
    sarvel::SkeletonPose* work = nullptr;

    /// False (reported) when the avatar is refused.
    bool Load();
    ~HumanoidPoses();
};

inline void PrintFloat(float v) { std::printf(",%.9g", static_cast<double>(v)); }
void PrintXform(const sarvel::xform& x);

int ProbeBlendTrees();
int ProbeStateMachines();
int ProbeClips();
int ProbeSkeletons();
int ProbeAxes();
int ProbeNames();
int ProbeLimbs();
int ProbeTwist();
int ProbeHumanIK();
int ProbeHumanPoses();
int ProbeClipMotion();
int ProbeLayers();
int ProbeDampers();
int ProbeEvaluate();

/// Sets the parameters a timeline entry's "set" names (unknown names are
/// skipped).
void SetParameters(const sarvel::ValueArrayConstant& constant, sarvel::ValueArray& values, const nlohmann::json& set);
/// One "layer" line per layer: what the state machines chose this step.
void PrintLayerLines(int step, const sarvel::ControllerConstant& controller, const sarvel::ControllerMemory& memory,
                     const sarvel::ControllerWorkspace& workspace);

template <class T>
const T* LoadValid(const std::string& name, Image& image, const T* (*validate)(const void*, size_t, std::string&))
{
    std::string error;
    const T* root = sarvel_rig::LoadValid(ImagePath(name), image, validate, error);
    if (root == nullptr)
        ReportRefused(name, error);
    return root;
}
} // namespace probe
