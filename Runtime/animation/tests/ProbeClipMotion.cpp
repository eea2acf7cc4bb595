// Clip time and root motion: for each motion clip and each case of
// motionclips.json, "time" lines hold the clip time, position and cycles
// of the previous and current normalized times, "motion" lines the
// generic root motion (m_DX, m_MotionX), "previous" lines the previous
// root and feet, "pose" lines the human pose the clip's values make at the
// current time, "body" lines the reference start and the motion transform
// derived from that pose's body root and feet, "muscle" and "mirrored"
// lines the human clip's evaluation (delta, motion, pose root, feet goals,
// previous feet, target, muscles 0 and 36 and the left hand's first),
// plain and mirrored, matching the case's target (the motion at the stop
// unless it names another). A "run" line per clip holds
// the position and rotation accumulated from m_DX over the run of fixed
// steps from time 0, a "humanrun" line the same through the human clip's
// evaluation.

#include "Runtime/animation/sarvel/clip/ClipMotion.h"
#include "Runtime/animation/sarvel/clip/MuscleClip.h"
#include "Runtime/animation/tests/SarvelProbe.h"

namespace probe
{
using namespace sarvel;

int ProbeClipMotion()
{
    const nlohmann::json source = ReadJson("motionclips.json");
    memory::SarvelAllocator allocator(kMemAnimation);
    int status = 0;
    for (const nlohmann::json& clipSource : source.at("clips"))
    {
        const std::string name = clipSource.at("name").get<std::string>();
        Image image;
        const ClipMuscleConstant* muscle = LoadValid("motionclip-" + name + ".clip", image, ValidateClip);
        if (muscle == nullptr)
        {
            status = 1;
            continue;
        }
        const Clip& clip = *muscle->m_Clip;
        const uint32_t curves = GetClipCurveCount(*muscle);
        ClipMemory* memory = CreateClipMemory(&clip, curves, allocator);
        ClipOutput* values = CreateClipOutput(curves, allocator);
        int caseIndex = 0;
        for (const nlohmann::json& c : source.at("cases"))
        {
            ClipMuscleInput input;
            input.m_PreviousTime = c.at("previous").get<float>();
            input.m_Time = c.at("current").get<float>();
            input.m_Reverse = c.value("reverse", false);
            input.m_CycleOffset = c.value("cycleOffset", 0.0f);
            const float offset = muscle->m_CycleOffset + input.m_CycleOffset;
            std::printf("time,%s,%d,%d", name.c_str(), caseIndex, HasMotionCurves(*muscle) ? 1 : 0);
            for (float n : {input.m_PreviousTime, input.m_Time})
            {
                float position, cycles;
                const float t = ComputeClipTime(n, muscle->m_StartTime, muscle->m_StopTime, offset,
                                                muscle->m_LoopTime, input.m_Reverse, position, cycles);
                PrintFloat(t);
                PrintFloat(position);
                PrintFloat(cycles);
            }
            MotionOutput output;
            EvaluateClipGenericMotion(*muscle, input, output, *memory);
            std::printf("\nmotion,%s,%d", name.c_str(), caseIndex);
            PrintXform(output.m_DX);
            PrintXform(output.m_MotionX);
            EvaluateClipPreviousHumanX(*muscle, input, output, *memory);
            std::printf("\nprevious,%s,%d", name.c_str(), caseIndex);
            PrintXform(output.m_PrevRootX);
            PrintXform(output.m_PrevLeftFootX);
            PrintXform(output.m_PrevRightFootX);

            float position, cycles;
            const float time = ComputeClipTime(input.m_Time, muscle->m_StartTime, muscle->m_StopTime, offset,
                                               muscle->m_LoopTime, input.m_Reverse, position, cycles);
            SampleClip(clip, &time, *memory, *values);
            HumanPose pose;
            ValuesToHumanPose(*muscle, values->m_Values, pose);
            std::printf("\npose,%s,%d", name.c_str(), caseIndex);
            PrintXform(pose.m_RootX);
            for (const HumanGoal& goal : pose.m_GoalArray)
                PrintXform(goal.m_X);
            PrintFloat(pose.m_DoFArray[0]);
            PrintFloat(pose.m_LeftHandPose.m_DoFArray[0]);
            PrintFloat(pose.m_RightHandPose.m_DoFArray[kHandMuscleCount - 1]);
            std::printf("\nbody,%s,%d", name.c_str(), caseIndex);
            const xform start = ComputeBodyMotionStartX(*muscle);
            PrintXform(start);
            PrintXform(DeriveBodyMotionX(*muscle, pose.m_RootX, pose.m_GoalArray[0].m_X, pose.m_GoalArray[1].m_X,
                                         start));
            // The human clip's evaluation at the case's times, plain and mirrored.
            for (int mirror = 0; mirror < 2; ++mirror)
            {
                ClipMuscleInput human = input;
                human.m_Mirror = mirror == 1;
                human.m_TargetIndex = c.value("targetIndex", 0);
                human.m_TargetTime = c.value("targetTime", 1.0f);
                MotionOutput motion;
                EvaluateClipPreviousHumanX(*muscle, human, motion, *memory);
                SampleClip(clip, &time, *memory, *values);
                HumanPose musclePose;
                EvaluateMuscleClip(*muscle, human, values->m_Values, motion, musclePose, *memory);
                std::printf("\n%s,%s,%d", mirror == 1 ? "mirrored" : "muscle", name.c_str(), caseIndex);
                for (const xform* x : {&motion.m_DX, &motion.m_MotionX, &musclePose.m_RootX,
                                       &musclePose.m_GoalArray[0].m_X, &musclePose.m_GoalArray[1].m_X,
                                       &motion.m_PrevLeftFootX, &motion.m_PrevRightFootX, &motion.m_TargetX})
                    PrintXform(*x);
                PrintFloat(musclePose.m_DoFArray[0]);
                PrintFloat(musclePose.m_DoFArray[36]);
                PrintFloat(musclePose.m_LeftHandPose.m_DoFArray[0]);
            }
            std::printf("\n");
            ++caseIndex;
        }

        const float dt = source.at("run").at("dt").get<float>();
        const int steps = source.at("run").at("steps").get<int>();
        const float length = muscle->m_StopTime - muscle->m_StartTime;
        xform body;
        ClipMuscleInput input;
        for (int step = 0; step < steps; ++step)
        {
            input.m_PreviousTime = input.m_Time;
            input.m_Time = input.m_PreviousTime + dt / length;
            MotionOutput output;
            EvaluateClipGenericMotion(*muscle, input, output, *memory);
            body = xformMul(body, output.m_DX);
        }
        std::printf("run,%s", name.c_str());
        PrintXform(body);
        std::printf("\n");
        // The same run through the human clip's evaluation: the body's
        // motion, turning only about y for a clip without motion curves.
        xform human;
        ClipMuscleInput step;
        for (int i = 0; i < steps; ++i)
        {
            step.m_PreviousTime = step.m_Time;
            step.m_Time = step.m_PreviousTime + dt / length;
            MotionOutput output;
            EvaluateClipPreviousHumanX(*muscle, step, output, *memory);
            float position, cycles;
            const float time = ComputeClipTime(step.m_Time, muscle->m_StartTime, muscle->m_StopTime,
                                               muscle->m_CycleOffset, muscle->m_LoopTime, false, position, cycles);
            SampleClip(clip, &time, *memory, *values);
            HumanPose pose;
            EvaluateMuscleClip(*muscle, step, values->m_Values, output, pose, *memory);
            human = xformMul(human, output.m_DX);
        }
        std::printf("humanrun,%s", name.c_str());
        PrintXform(human);
        std::printf("\n");
        DestroyClipOutput(values, allocator);
        DestroyClipMemory(memory, allocator);
    }
    return status;
}
} // namespace probe
