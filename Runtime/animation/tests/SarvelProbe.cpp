// sarvel-probe MODE IMAGE_FOLDER SOURCE_FOLDER
//
// Loads the animation runtime's test images, runs one kind of evaluation
// over the inputs its JSON source lists and prints one CSV line per step,
// for the Python oracles in this folder. Modes: blendtree, fsm, clip,
// skeleton, axes, names, limbs, twist, ik, poses, clipmotion, layers, dampers,
// evaluate.

#include "Runtime/animation/tests/SarvelProbe.h"

#include "Runtime/core/utilities/LogReport.h"

#include <fstream>

namespace probe
{
namespace
{
std::string g_Images, g_Sources;
}

std::string ImagePath(const std::string& name)
{
    return g_Images + "/" + name;
}

void ReportRefused(const std::string& name, const std::string& error)
{
    ErrorString("sarvel-probe: " + name + " is refused: " + error);
}

nlohmann::json ReadJson(const std::string& name)
{
    std::ifstream in(g_Sources + "/" + name);
    return nlohmann::json::parse(in);
}

bool HumanoidPoses::Load()
{
    avatar = LoadValid("skeleton-humanoid.avatar", image, sarvel::ValidateAvatar);
    if (avatar == nullptr)
        return false;
    human = avatar->m_Human.Get();
    skeleton = human->m_Skeleton.Get();
    for (sarvel::SkeletonPose** pose : {&start, &local, &global, &work})
        *pose = sarvel::CreateSkeletonPose(skeleton, allocator);
    sarvel::SkeletonPoseCopy(avatar->m_AvatarSkeletonPose.Get(), start);
    return true;
}

HumanoidPoses::~HumanoidPoses()
{
    for (sarvel::SkeletonPose* pose : {work, global, local, start})
        if (pose != nullptr)
            sarvel::DestroySkeletonPose(pose, allocator);
}

void PrintXform(const sarvel::xform& x)
{
    for (const sarvel::float4* v : {&x.t, &x.q, &x.s})
        for (int i = 0; i < 4; ++i)
            PrintFloat((*v)[i]);
}

} // namespace probe

int main(int argc, char** argv)
{
    using namespace probe;
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: sarvel-probe MODE IMAGE_FOLDER SOURCE_FOLDER\n");
        return 2;
    }
    g_Images = argv[2];
    g_Sources = argv[3];
    const std::string mode = argv[1];
    if (mode == "blendtree")
        return ProbeBlendTrees();
    if (mode == "fsm")
        return ProbeStateMachines();
    if (mode == "clip")
        return ProbeClips();
    if (mode == "skeleton")
        return ProbeSkeletons();
    if (mode == "axes")
        return ProbeAxes();
    if (mode == "limbs")
        return ProbeLimbs();
    if (mode == "twist")
        return ProbeTwist();
    if (mode == "ik")
        return ProbeHumanIK();
    if (mode == "poses")
        return ProbeHumanPoses();
    if (mode == "clipmotion")
        return ProbeClipMotion();
    if (mode == "layers")
        return ProbeLayers();
    if (mode == "names")
        return ProbeNames();
    if (mode == "dampers")
        return ProbeDampers();
    if (mode == "evaluate")
        return ProbeEvaluate();
    std::fprintf(stderr, "sarvel-probe: unknown mode %s\n", mode.c_str());
    return 2;
}
