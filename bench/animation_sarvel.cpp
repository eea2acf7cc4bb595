// The animation runtime against bare loops doing the same arithmetic on
// plain arrays, measured in the same run: clip sampling (streamed cubics and
// dense samples), a backward seek against a forward step, freeform
// directional blend weights and the global pose of a skeleton; 100
// humanoids' muscles to their skeletons against the bare per-bone
// conversion and composition, and their IK and twist passes (time per
// humanoid, reported); and the heap calls of a state-machine step, counted.

#include "Runtime/animation/sarvel/blendtree/BlendTree.h"
#include "Runtime/animation/sarvel/clip/Clip.h"
#include "Runtime/animation/sarvel/human/HumanIK.h"
#include "Runtime/animation/sarvel/human/HumanRetarget.h"
#include "Runtime/animation/sarvel/human/HumanTraits.h"
#include "Runtime/animation/sarvel/human/HumanTwist.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"
#include "Runtime/animation/sarvel/validate/BlobValidation.h"
#include "Runtime/animation/tests/SarvelRig.h"
#include "Runtime/core/memory/MemoryManager.h"

#include "DataBuilder/sarvel/SarvelSources.h"

#include "bench/BenchFreeform.h"
#include "bench/BenchHeapCalls.h"
#include "bench/BenchRatios.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
using namespace sarvel;
using sarvelsources::CurveKind;
using sarvelsources::CurveSource;
using sarvelsources::HermiteKey;

// At kRate this makes a 10 s clip. The times sampled run from 0 to 599/60, about 9.983 s, so they
// stay just short of its end.
constexpr int kFrames = 600;
constexpr float kRate = 60.0f;
constexpr float kKeyStep = 0.25f;
constexpr int kStreamedCurves = 150;
constexpr int kDenseCurves = 50;

// Smooth keys every quarter second over the clip, different per curve.
std::vector<CurveSource> MakeCurves(int count, CurveKind kind)
{
    // The count is the seed, so a fixture gets the same curves on each run while the streamed and
    // dense sets differ.
    std::mt19937 engine(static_cast<unsigned>(count));
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<CurveSource> curves(static_cast<size_t>(count));
    // 10 s over 0.25 s is exactly 40, plus one gives 41 keys with the last at the clip's end. The
    // cast truncates, so a length that is not a multiple of the step would leave the last key
    // short of the end: 605 frames would still give 41 keys, ending at 10 s.
    const int keys = static_cast<int>(kFrames / kRate / kKeyStep) + 1;
    for (CurveSource& curve : curves)
    {
        curve.kind = kind;
        for (int k = 0; k < keys; ++k)
            curve.keys.push_back({k * kKeyStep, value(engine), value(engine), value(engine)});
    }
    return curves;
}

struct ClipFixture
{
    // The clip, its memory and its output are all created in this arena and live as long as it
    // does, which is why the fixture holds plain pointers and frees nothing itself.
    memory::ChainedAllocator arena{30720};
    std::vector<CurveSource> curves;
    ClipMuscleConstant* muscle;
    ClipMemory* memory;
    ClipOutput* output;
    std::vector<float> times;

    ClipFixture(int count, CurveKind kind) : curves(MakeCurves(count, kind))
    {
        const float stop = kFrames / kRate;
        muscle = sarvelsources::BuildClip(curves, 0.0f, stop, kRate, arena);
        // Memory and output are made for the same number of curves as the clip, since a sample
        // uses all three together.
        memory = CreateClipMemory(muscle->m_Clip.Get(), static_cast<uint32_t>(count), arena);
        output = CreateClipOutput(static_cast<uint32_t>(count), arena);
        for (int f = 0; f < kFrames; ++f)
            times.push_back(static_cast<float>(f) / kRate);
    }
};

// One fixture serves the streamed benchmarks and the two seeks. Its ClipMemory carries over
// between them, so code that depends on a starting position must set it, as SeekFrom does.
ClipFixture& Streamed()
{
    static ClipFixture fixture(kStreamedCurves, CurveKind::kStreamed);
    return fixture;
}

ClipFixture& Dense()
{
    static ClipFixture fixture(kDenseCurves, CurveKind::kDense);
    return fixture;
}

// The memory is kept from sample to sample, so 599 of the 600 samples in a pass step forward by
// one frame. From the second pass on, the first sample jumps back from 9.983 s to 0, and that jump
// is timed too.
void BM_SampleClipStreamed(benchmark::State& state)
{
    ClipFixture& f = Streamed();
    for (auto _ : state)
        for (float t : f.times)
        {
            SampleClip(*f.muscle->m_Clip, &t, *f.memory, *f.output);
            benchmark::DoNotOptimize(f.output->m_Values[0]);
        }
}

// The same cubic segments, as an array per curve, each curve keeping the
// segment it is in.
void BM_SampleClipStreamed_BareLoop(benchmark::State& state)
{
    ClipFixture& f = Streamed();
    struct Segment
    {
        // A segment covers t0 to t1 and holds the cubic a x^3 + b x^2 + c x + d, with x counted in
        // seconds from t0.
        float t0, t1, a, b, c, d;
    };
    std::vector<std::vector<Segment>> segments(f.curves.size());
    for (size_t c = 0; c < f.curves.size(); ++c)
    {
        const std::vector<HermiteKey>& keys = f.curves[c].keys;
        // Written as k + 1 < size so that an empty key list does not wrap the unsigned count. 41
        // keys give 40 segments; the timed loop needs at least one per curve.
        for (size_t k = 0; k + 1 < keys.size(); ++k)
        {
            const float dt = keys[k + 1].time - keys[k].time, y0 = keys[k].value, y1 = keys[k + 1].value;
            const float o0 = keys[k].outSlope, i1 = keys[k + 1].inSlope;
            // Power-basis form of the Hermite segment. With dt 0.25, values 0 and 1 and flat
            // slopes, a is -128 and b is 48, so at x = 0.25 the sum is -2 + 3 = 1, the second
            // key's value.
            segments[c].push_back({keys[k].time, keys[k + 1].time,
                                   (2 * (y0 - y1) + dt * (o0 + i1)) / (dt * dt * dt),
                                   (3 * (y1 - y0) - dt * (2 * o0 + i1)) / (dt * dt), o0, y0});
        }
    }
    std::vector<uint32_t> at(f.curves.size());
    std::vector<float> out(f.curves.size());
    for (auto _ : state)
    {
        // The search below only moves forward, while each pass starts again at time 0. Without the
        // reset, the second pass would evaluate the last segment with x near -9.75.
        std::fill(at.begin(), at.end(), 0u);
        for (float t : f.times)
        {
            for (size_t c = 0; c < segments.size(); ++c)
            {
                const std::vector<Segment>& s = segments[c];
                uint32_t i = at[c];
                // A time equal to t1 belongs to the next segment: t = 0.25 moves on to segment 1
                // with x = 0. The size test keeps i on the last segment, whose cubic would simply
                // be continued for times past its end.
                while (i + 1 < s.size() && t >= s[i].t1)
                    ++i;
                at[c] = i;
                const float x = t - s[i].t0;
                // Nested form, so a curve costs three multiplications and three additions.
                out[c] = ((s[i].a * x + s[i].b) * x + s[i].c) * x + s[i].d;
            }
            benchmark::DoNotOptimize(out[0]);
        }
    }
}

void BM_SampleClipDense(benchmark::State& state)
{
    ClipFixture& f = Dense();
    for (auto _ : state)
        for (float t : f.times)
        {
            SampleClip(*f.muscle->m_Clip, &t, *f.memory, *f.output);
            benchmark::DoNotOptimize(f.output->m_Values[0]);
        }
}

void BM_SampleClipDense_BareLoop(benchmark::State& state)
{
    ClipFixture& f = Dense();
    const DenseClip& dense = f.muscle->m_Clip->m_DenseClip;
    // A copy of the samples the engine's own clip holds, made outside the timed loop, so both
    // sides interpolate the same numbers. They lie frame by frame: curve c of frame f is at f * n
    // + c.
    const std::vector<float> samples(dense.m_SampleArray.Get(), dense.m_SampleArray.Get() + dense.m_SampleArraySize);
    const int frames = dense.m_FrameCount;
    const uint32_t n = dense.m_CurveCount;
    std::vector<float> out(n);
    for (auto _ : state)
        for (float t : f.times)
        {
            const float position = (t - dense.m_BeginTime) * dense.m_SampleRate;
            int frame = static_cast<int>(std::floor(position));
            // The frame is held to 0 up to frames - 2 so that the row after it exists; the clip
            // must have at least two frames. With 601 frames, position 600 gives frame 599 and u =
            // 1, which is the last row.
            frame = frame < 0 ? 0 : (frame > frames - 2 ? frames - 2 : frame);
            // Taken from the clamped frame, so a position outside the samples extends the first or
            // last pair in a straight line.
            const float u = position - static_cast<float>(frame);
            const float* a = samples.data() + static_cast<size_t>(frame) * n;
            const float* b = a + n;
            for (uint32_t c = 0; c < n; ++c)
                out[c] = a[c] + (b[c] - a[c]) * u;
            benchmark::DoNotOptimize(out[0]);
        }
}

// One sample from a memory put back each time to where it was: 9 s in for
// the backward seek to 5 s (a restart), one frame before 5 s for the step.
void SeekFrom(benchmark::State& state, float from)
{
    ClipFixture& f = Streamed();
    const Clip& clip = *f.muscle->m_Clip;
    // Brings the shared memory to the starting time, whatever an earlier benchmark left in it.
    SampleClip(clip, &from, *f.memory, *f.output);
    // This copies the struct but not the keys behind m_Cache, which both copies still point to.
    // The cache contents are therefore saved separately in the vector below.
    const ClipMemory saved = *f.memory;
    std::vector<StreamedKeyCache> cache(f.memory->m_Cache, f.memory->m_Cache + f.memory->m_CacheCount);
    const float to = 5.0f;
    for (auto _ : state)
    {
        // Cache, cached time and read position describe one state and are put back together.
        // Without this, iterations after the first would sample 5 s from a memory already at 5 s.
        // The restore is timed, at the same cost for both seeks.
        std::memcpy(f.memory->m_Cache, cache.data(), cache.size() * sizeof(StreamedKeyCache));
        f.memory->m_CachedTime = saved.m_CachedTime;
        f.memory->m_ReadPosition = saved.m_ReadPosition;
        SampleClip(clip, &to, *f.memory, *f.output);
        benchmark::DoNotOptimize(f.output->m_Values[0]);
    }
}

void BM_SeekBackward(benchmark::State& state)
{
    SeekFrom(state, 9.0f);
}

void BM_SeekForwardStep(benchmark::State& state)
{
    // The start is about 4.983 s. The target, 5 s, is a key time (20 * 0.25), so all 150 curves
    // enter a new segment in this step, which most single-frame steps do not ask for.
    SeekFrom(state, 5.0f - 1.0f / kRate);
}

struct TreeFixture
{
    sarvel_rig::Image image;
    // Stays null when the tree is refused; the benchmarks check it and skip. It is reached through
    // the loaded tree, so image is kept beside it for as long as the fixture lives.
    const Blend2dDataConstant* data = nullptr;
    std::vector<std::pair<float, float>> points;

    TreeFixture()
    {
        std::string error;
        const BlendTreeConstant* tree = sarvel_rig::LoadValid(
            std::string(VELTO_SARVEL_IMAGES) + "/blendtree-freeform-directional.tree", image, ValidateBlendTree, error);
        if (tree == nullptr)
        {
            std::fprintf(stderr, "the freeform directional tree is refused: %s\n", error.c_str());
            return;
        }
        data = tree->m_NodeArray[0]->m_Blend2dData.Get();
        // A fixed seed, so that both freeform benchmarks and repeated runs see the same 256
        // points, spread over a square from -1.5 to 1.5 on each axis.
        std::mt19937 engine(3);
        std::uniform_real_distribution<float> value(-1.5f, 1.5f);
        for (int i = 0; i < 256; ++i)
            points.push_back({value(engine), value(engine)});
    }
};

TreeFixture& Tree()
{
    static TreeFixture fixture;
    return fixture;
}

void BM_FreeformDirectional(benchmark::State& state)
{
    TreeFixture& f = Tree();
    if (f.data == nullptr)
    {
        state.SkipWithError("no tree");
        return;
    }
    // Room for one entry per child, so the tree may have at most eight children.
    float weights[8];
    Vector2f vectors[8];
    for (auto _ : state)
        for (const auto& p : f.points)
        {
            ComputeWeightsFreeformDirectional2d(*f.data, weights, vectors, p.first, p.second);
            benchmark::DoNotOptimize(weights[0]);
        }
}

// The same formula over plain arrays (BenchFreeform.h).
void BM_FreeformDirectional_BareLoop(benchmark::State& state)
{
    TreeFixture& f = Tree();
    if (f.data == nullptr)
    {
        state.SkipWithError("no tree");
        return;
    }
    // Built before the timed loop, so that only the weight computation is compared and not the
    // preparation of the arrays.
    BareFreeformDirectional bare(*f.data);
    std::vector<float> weights(f.data->m_ChildCount);
    for (auto _ : state)
        for (const auto& p : f.points)
        {
            bare.Weights(p.first, p.second, weights.data());
            benchmark::DoNotOptimize(weights[0]);
        }
}

constexpr uint32_t kNodes = 100;

struct PoseFixture
{
    memory::ChainedAllocator arena{30720};
    Skeleton* skeleton;
    SkeletonPose* local;
    SkeletonPose* global;

    PoseFixture()
    {
        skeleton = CreateSkeleton(kNodes, 0, arena);
        local = CreateSkeletonPose(skeleton, arena);
        global = CreateSkeletonPose(skeleton, arena);
        std::mt19937 engine(5);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        for (uint32_t i = 0; i < kNodes; ++i)
        {
            // A binary tree in array order: nodes 1 and 2 hang from 0, and node 99 from 49, six
            // levels below the root. A parent has a lower index than its children, so one forward
            // pass can compose the whole pose. Node 0 is handled apart because i - 1 would wrap.
            skeleton->m_Node[i].m_ParentId = i == 0 ? -1 : static_cast<int32_t>((i - 1) / 2);
            // The fixed w of 1.5 keeps the quaternion's length well above zero before it is
            // normalized. The scales stay positive, from 0.8 to 1.2 in x and 0.9 to 1.1 in z, and
            // differ per axis so that scaling is not a uniform factor.
            local->m_X[i] = xform(float4(value(engine), value(engine), value(engine), 0.0f),
                                  normalize4(float4(value(engine), value(engine), value(engine), 1.5f)),
                                  float4(1.0f + 0.2f * value(engine), 1.0f, 1.0f - 0.1f * value(engine), 1.0f));
        }
    }
};

PoseFixture& Pose()
{
    static PoseFixture fixture;
    return fixture;
}

void BM_SkeletonPoseComputeGlobal(benchmark::State& state)
{
    PoseFixture& f = Pose();
    for (auto _ : state)
    {
        SkeletonPoseComputeGlobal(f.skeleton, f.local, f.global);
        benchmark::DoNotOptimize(f.global->m_X[kNodes - 1].t.x());
    }
}

// Scalar transforms: t = pt + rotate(pq, ps * t), q = normalize(pq q), s = ps s.
void BM_SkeletonPoseComputeGlobal_ScalarLoop(benchmark::State& state)
{
    PoseFixture& f = Pose();
    struct X
    {
        float t[3], q[4], s[3];
    };
    std::vector<X> local(kNodes), global(kNodes);
    std::vector<int32_t> parent(kNodes);
    for (uint32_t i = 0; i < kNodes; ++i)
    {
        const xform& x = f.local->m_X[i];
        local[i] = {{x.t.x(), x.t.y(), x.t.z()}, {x.q.x(), x.q.y(), x.q.z(), x.q.w()}, {x.s.x(), x.s.y(), x.s.z()}};
        parent[i] = f.skeleton->m_Node[i].m_ParentId;
    }
    for (auto _ : state)
    {
        // The root has parent -1, which must not be used as an index, so it is copied and the loop
        // starts at 1. From there global[parent] is already final when its child reads it.
        global[0] = local[0];
        for (uint32_t i = 1; i < kNodes; ++i)
        {
            const X& p = global[static_cast<size_t>(parent[i])];
            const X& l = local[i];
            X& g = global[i];
            // The parent's scale is applied before its rotation, as a child's offset is given in
            // the parent's unrotated axes.
            const float v[3] = {p.s[0] * l.t[0], p.s[1] * l.t[1], p.s[2] * l.t[2]};
            const float qx = p.q[0], qy = p.q[1], qz = p.q[2], qw = p.q[3];
            // rotate v by q: v + 2w (q x v) + 2 q x (q x v)
            const float cx = qy * v[2] - qz * v[1], cy = qz * v[0] - qx * v[2], cz = qx * v[1] - qy * v[0];
            // The second cross product, taken of q and the first one. A quarter turn about z, with
            // qz = qw = 0.7071, takes v = (1, 0, 0) to c = (0, 0.7071, 0) and cc = (-0.5, 0, 0),
            // so v + 2 (qw c + cc) is (0, 1, 0).
            const float ccx = qy * cz - qz * cy, ccy = qz * cx - qx * cz, ccz = qx * cy - qy * cx;
            g.t[0] = p.t[0] + v[0] + 2 * (qw * cx + ccx);
            g.t[1] = p.t[1] + v[1] + 2 * (qw * cy + ccy);
            g.t[2] = p.t[2] + v[2] + 2 * (qw * cz + ccz);
            const float* b = l.q;
            // Parent times local, in that order; swapping the factors would turn the child about
            // the wrong axes.
            float r[4] = {qw * b[0] + qx * b[3] + qy * b[2] - qz * b[1], qw * b[1] - qx * b[2] + qy * b[3] + qz * b[0],
                          qw * b[2] + qx * b[1] - qy * b[0] + qz * b[3], qw * b[3] - qx * b[0] - qy * b[1] - qz * b[2]};
            // Normalizing at each node keeps rounding errors from building up down the tree. The
            // inputs are unit quaternions, so the length is close to 1 and never near zero.
            const float inverse = 1.0f / std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2] + r[3] * r[3]);
            for (int k = 0; k < 4; ++k)
                g.q[k] = r[k] * inverse;
            for (int k = 0; k < 3; ++k)
                g.s[k] = p.s[k] * l.s[k];
        }
        benchmark::DoNotOptimize(global[kNodes - 1].t[0]);
    }
}

BENCHMARK(BM_SampleClipStreamed);
BENCHMARK(BM_SampleClipStreamed_BareLoop);
BENCHMARK(BM_SampleClipDense);
BENCHMARK(BM_SampleClipDense_BareLoop);
BENCHMARK(BM_SeekBackward);
BENCHMARK(BM_SeekForwardStep);
BENCHMARK(BM_FreeformDirectional);
BENCHMARK(BM_FreeformDirectional_BareLoop);
BENCHMARK(BM_SkeletonPoseComputeGlobal);
BENCHMARK(BM_SkeletonPoseComputeGlobal_ScalarLoop);

// ---- 100 humanoids: muscles to the skeleton, then the IK and twist passes

constexpr int kHumanoids = 100;

struct HumanoidFixture
{
    sarvel_rig::Image image;
    const Human* human = nullptr;
    memory::ChainedAllocator arena{30720};
    std::vector<HumanPose> poses;
    // One set of poses is shared by all the humanoids and overwritten by each in turn. work is the
    // extra pose handed to the IK and twist passes.
    SkeletonPose* local = nullptr;
    SkeletonPose* global = nullptr;
    SkeletonPose* work = nullptr;
    /// The bare loop's table: each mapped body bone's node and muscles.
    struct Bone
    {
        int32_t node;
        // Muscle indices for x, y and z; a negative one means the bone has no muscle on that axis.
        int muscles[3];
    };
    std::vector<Bone> bones;

    HumanoidFixture()
    {
        std::string error;
        const AvatarConstant* avatar = sarvel_rig::LoadValid(
            std::string(VELTO_SARVEL_IMAGES) + "/skeleton-humanoid.avatar", image, ValidateAvatar, error);
        if (avatar == nullptr || avatar->m_Human.IsNull())
        {
            std::fprintf(stderr, "the humanoid is refused: %s\n", error.c_str());
            return;
        }
        // Reached only with a valid avatar that has a human. Until then human is null, which is
        // what the humanoid benchmarks test before touching the poses.
        human = avatar->m_Human.Get();
        const Skeleton* skeleton = human->m_Skeleton.Get();
        local = CreateSkeletonPose(skeleton, arena);
        global = CreateSkeletonPose(skeleton, arena);
        work = CreateSkeletonPose(skeleton, arena);
        std::mt19937 engine(5);
        std::uniform_real_distribution<float> muscle(-0.8f, 0.8f);
        poses.resize(kHumanoids);
        for (HumanPose& pose : poses)
        {
            for (float& value : pose.m_DoFArray)
                value = muscle(engine);
            pose.m_RootX.t = float4(0.0f, 1.0f, 0.0f, 0.0f);
            // Goals get full weight so that the IK pass has limbs to move. Their heights lie
            // between -0.3 and 0.5, from 0.1 + 0.5 * (-0.8 to 0.8).
            for (HumanGoal& goal : pose.m_GoalArray)
            {
                goal.m_X.t = float4(muscle(engine), 0.1f + 0.5f * muscle(engine), muscle(engine), 0.0f);
                goal.m_WeightT = 1.0f;
                goal.m_WeightR = 1.0f;
            }
            pose.m_LookAtPosition = float4(0.0f, 1.6f, 2.0f, 0.0f);
            pose.m_LookAtWeight = float4(1.0f, 0.3f, 0.6f, 1.0f);
        }
        // Bone 0 is left out, since the bare loop does not place the root. Bones with a negative
        // index are not in this skeleton and would have no node to write. Looking the muscles up
        // here keeps that work out of the timed loop.
        for (int bone = 1; bone < kHumanBoneCount; ++bone)
            if (human->m_HumanBoneIndex[bone] >= 0)
                bones.push_back({human->m_HumanBoneIndex[bone],
                                 {MuscleFromBone(bone, 0), MuscleFromBone(bone, 1), MuscleFromBone(bone, 2)}});
    }
};

HumanoidFixture& Humanoids()
{
    static HumanoidFixture fixture;
    return fixture;
}

void BM_HumanPoseToSkeletonPose(benchmark::State& state)
{
    HumanoidFixture& f = Humanoids();
    if (f.human == nullptr)
    {
        state.SkipWithError("no humanoid");
        return;
    }
    // Output of the conversion, reused for each pose; its contents are not read here.
    HumanPose applied;
    for (auto _ : state)
        for (const HumanPose& pose : f.poses)
        {
            HumanPoseToSkeletonPose(f.human, pose, nullptr, xform(), applied, f.local, f.global);
            benchmark::DoNotOptimize(f.global->m_X[1]);
        }
}

// The same muscle-to-rotation per mapped bone and global composition,
// without the root placement and the folding of missing bones.
void BM_HumanPoseToSkeletonPose_BareLoop(benchmark::State& state)
{
    HumanoidFixture& f = Humanoids();
    if (f.human == nullptr)
    {
        state.SkipWithError("no humanoid");
        return;
    }
    const Skeleton* skeleton = f.human->m_Skeleton.Get();
    const SkeletonPose* reference = f.human->m_SkeletonPose.Get();
    for (auto _ : state)
        for (const HumanPose& pose : f.poses)
        {
            // Starts from the reference pose so that nodes without a mapped bone keep their
            // resting transforms, and nothing of the previous humanoid remains.
            std::memcpy(f.local->m_X.Get(), reference->m_X.Get(), sizeof(xform) * reference->m_Count);
            for (const HumanoidFixture::Bone& bone : f.bones)
            {
                // A missing muscle counts as 0 instead of being read from a negative index.
                const float x = bone.muscles[0] >= 0 ? pose.m_DoFArray[bone.muscles[0]] : 0.0f;
                const float y = bone.muscles[1] >= 0 ? pose.m_DoFArray[bone.muscles[1]] : 0.0f;
                const float z = bone.muscles[2] >= 0 ? pose.m_DoFArray[bone.muscles[2]] : 0.0f;
                SkeletonNodeFromAxes(skeleton, f.local, float4(x, y, z, 0.0f), bone.node);
            }
            // Runs after all the bones are set, since it composes the local transforms. This and
            // SkeletonNodeFromAxes are the engine's own functions, so the ratio shows what the
            // full conversion spends around them.
            SkeletonPoseComputeGlobal(skeleton, f.local, f.global);
            benchmark::DoNotOptimize(f.global->m_X[1]);
        }
}
BENCHMARK(BM_HumanPoseToSkeletonPose)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HumanPoseToSkeletonPose_BareLoop)->Unit(benchmark::kMicrosecond);

// The IK and twist passes of each humanoid after its retargeted pose (the
// two copies that restore that pose are timed with them).
void BM_HumanIKAndTwist(benchmark::State& state)
{
    HumanoidFixture& f = Humanoids();
    if (f.human == nullptr)
    {
        state.SkipWithError("no humanoid");
        return;
    }
    HumanPose applied;
    const size_t nodes = f.local->m_Count;
    std::vector<std::vector<xform>> locals(f.poses.size()), globals(f.poses.size());
    // The retargeted poses are prepared outside the timed loop. The global pose is computed again
    // from the local one before both are saved, so that the saved pair agrees.
    for (size_t i = 0; i < f.poses.size(); ++i)
    {
        HumanPoseToSkeletonPose(f.human, f.poses[i], nullptr, xform(), applied, f.local, f.global);
        SkeletonPoseComputeGlobal(f.human->m_Skeleton.Get(), f.local, f.global);
        locals[i].assign(f.local->m_X.Get(), f.local->m_X.Get() + nodes);
        globals[i].assign(f.global->m_X.Get(), f.global->m_X.Get() + nodes);
    }
    for (auto _ : state)
        for (size_t i = 0; i < f.poses.size(); ++i)
        {
            // The passes write into these poses, so without the restore a later iteration would
            // start from a pose already solved. The shared buffers also still hold the previous
            // humanoid.
            std::memcpy(f.local->m_X.Get(), locals[i].data(), sizeof(xform) * nodes);
            std::memcpy(f.global->m_X.Get(), globals[i].data(), sizeof(xform) * nodes);
            // IK goes first and twist works on the local pose it leaves behind.
            HumanIKPass(f.human, &f.poses[i], f.local, f.global, f.work);
            HumanTwistPass(f.human, f.local, f.work);
            benchmark::DoNotOptimize(f.local->m_X[1]);
        }
}
// main divides this time by kHumanoids and prints it as microseconds, so the unit here matters.
BENCHMARK(BM_HumanIKAndTwist)->Unit(benchmark::kMicrosecond);

// Heap calls of 600 steps of the test controller after its first, with the
// parameters changing: C heap calls plus blocks left in the engine's
// allocators (the Animation label's among them).
void ReportStepHeapCalls()
{
    sarvel_rig::Image image;
    std::string error;
    const ControllerConstant* controller = sarvel_rig::LoadValid(
        std::string(VELTO_SARVEL_IMAGES) + "/controller.controller", image, ValidateController, error);
    if (controller == nullptr)
    {
        std::printf("ratio sarvel_fsm_step_heap_calls: (controller refused: %s)\n", error.c_str());
        return;
    }
    // The vector holds one value of 1 for each leaf clip ID of the controller, so its size follows
    // the controller and not a fixed number.
    sarvel_rig::ControllerRig rig(controller, std::vector<float>(sarvel_rig::LeafClipIDs(*controller).size(), 1.0f));
    // The first step runs before counting starts, so that anything allocated once on first use is
    // left out. Parameters are driven before the step that reads them.
    rig.DriveParameters(0, 0);
    rig.Step(1.0f / 60.0f);
    const int animationBefore = GetMemoryManager().GetAllocator(kMemAnimation)->GetAllocationCount();
    const int before = benchheap::LiveBlocks();
    // The block counts are taken and the counter cleared before counting is switched on, so the
    // bookkeeping does not count itself.
    benchheap::g_HeapCalls = 0;
    benchheap::g_Counting = true;
    for (int step = 1; step <= 600; ++step)
    {
        rig.DriveParameters(step, 0);
        rig.Step(1.0f / 60.0f);
    }
    // Counting ends before the report, as printing may use the heap itself.
    benchheap::g_Counting = false;
    // Adds the net change in live engine blocks to the C heap calls. A block taken and released
    // again within the loop cancels out in the second part.
    const long calls = benchheap::g_HeapCalls.load() + (benchheap::LiveBlocks() - before);
    const int animation = GetMemoryManager().GetAllocator(kMemAnimation)->GetAllocationCount() - animationBefore;
    // Averaged over the steps, so one call in every hundred steps would show as 0.01.
    std::printf("ratio sarvel_fsm_step_heap_calls: %.2f (goal 0; per step over 600 steps, %d Animation blocks)\n",
                static_cast<double>(calls) / 600.0, animation);
}
} // namespace

int main(int argc, char** argv)
{
    // Comes first because the fixtures and the reports allocate through the memory manager.
    GetMemoryManager().AttachThread(0);
    if (!InitializeBenchmarks(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    struct Row
    {
        const char* name;
        const char* runtime;
        const char* baseline;
        const char* goal;
    };
    // Benchmarks are looked up by these strings, so renaming a function means changing its row as
    // well. The goal is text for the printed line; nothing here fails when a ratio exceeds it.
    const Row rows[] = {
        {"sarvel_sample_clip_150_streamed_curves_vs_bare_cubic_loop", "BM_SampleClipStreamed",
         "BM_SampleClipStreamed_BareLoop", "at most 1.20"},
        {"sarvel_sample_clip_50_dense_curves_vs_bare_lerp_loop", "BM_SampleClipDense", "BM_SampleClipDense_BareLoop",
         "at most 1.10"},
        {"sarvel_backward_seek_vs_forward_step", "BM_SeekBackward", "BM_SeekForwardStep", "none (reported)"},
        {"sarvel_freeform_directional_8_children_vs_bare_loop", "BM_FreeformDirectional",
         "BM_FreeformDirectional_BareLoop", "at most 1.20"},
        {"sarvel_skeleton_global_pose_100_nodes_vs_scalar_loop", "BM_SkeletonPoseComputeGlobal",
         "BM_SkeletonPoseComputeGlobal_ScalarLoop", "at most 1.00"},
        {"sarvel_human_pose_to_skeleton_pose_100_humanoids_vs_bare_loop", "BM_HumanPoseToSkeletonPose",
         "BM_HumanPoseToSkeletonPose_BareLoop", "at most 1.50"},
    };
    for (const Row& row : rows)
    {
        // Both times must be positive, which also keeps a zero baseline out of the ratio.
        const double runtime = reporter.Time(row.runtime), baseline = reporter.Time(row.baseline);
        if (runtime <= 0.0 || baseline <= 0.0)
            continue; // filtered out
        PrintRatio(row.name, runtime, baseline, reporter.Unit(row.runtime), row.goal);
    }
    // One iteration covers all 100 humanoids, so the time is divided by that count: 250 would
    // print as 2.50.
    const double ikAndTwist = reporter.Time("BM_HumanIKAndTwist");
    if (ikAndTwist > 0.0)
        std::printf("ratio sarvel_ik_and_twist_us_per_humanoid: %.2f (reported)\n", ikAndTwist / kHumanoids);
    ReportStepHeapCalls();
    return 0;
}
