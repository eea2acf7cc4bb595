/*
 * Turns parsed JSON descriptions of avatars, blend trees, controllers and animation clips into the
 * constant structures the runtime reads, with arrays and records made through the caller's
 * allocator. The builders stand alone except where one feeds another: a controller builds the
 * blend trees its states name, and a motion clip reads its curves, builds the clip from them and
 * then fills the slots and start and stop poses. Names become IDs through NameID, so the text
 * itself is not stored. Required JSON entries are read with at(), which throws when they are
 * absent, and optional ones with value() and a default. Curves are Hermite keys that must be in
 * ascending time order, since evaluation and segment building both look only at neighbouring keys.
 */
#include "DataBuilder/sarvel/SarvelSources.h"

#include "Runtime/animation/sarvel/human/HumanSetup.h"
#include "Runtime/animation/sarvel/names/NameID.h"
#include "Runtime/animation/sarvel/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>

namespace sarvelsources
{
using namespace sarvel;
using nlohmann::json;

namespace
{
const float kDegreesToRadians = 0.0174532924f;
// A muscle clip's slots: motion, body root and the four goals take 7 each.
const int32_t kFirstMuscleSlot = 42;

// Reads three or four numbers; w stands in only when the array has no fourth item. Callers pass 0
// for translations and limits, and 1 for rotations, scales and signs.
float4 Vector(const json& v, float w)
{
    return float4(v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(),
                  v.size() > 3 ? v.at(3).get<float>() : w);
}

float Slope(const json& value)
{
    // JSON has no number for infinity, so a stepped tangent arrives as text. "-inf" gives minus
    // infinity and every other string plus infinity; the curve code tests with isinf, so the sign
    // makes no difference there.
    if (value.is_string())
        return value.get<std::string>() == "-inf" ? -std::numeric_limits<float>::infinity()
                                                  : std::numeric_limits<float>::infinity();
    return value.get<float>();
}

// Moves a temporary vector's items into an array from the allocator, so the built structure does
// not point into a local that ends with its builder.
template <class T>
T* Copy(memory::Allocator& allocator, const std::vector<T>& items, size_t align = alignof(T))
{
    T* out = memory::NewArray<T>(allocator, static_cast<uint32_t>(items.size()), align);
    for (size_t i = 0; i < items.size(); ++i)
        out[i] = items[i];
    return out;
}
} // namespace

// Value of a keyed curve at a time: 0 without keys, the first or last key's value outside the
// keyed range, and the cubic between the two surrounding keys inside it. A single key is fully
// covered by the two range tests.
float EvaluateHermite(const std::vector<HermiteKey>& keys, float time)
{
    if (keys.empty())
        return 0.0f;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // At a key's own time its segment starts: the value a stepped curve
    // jumps to, as the key stream gives it.
    size_t i = 1;
    // The scan needs no bound check, because time is already known to be before the last key. With
    // keys at 0, 1, 1 and 2 and time 1 it stops at i = 3, so k0 is the second key at time 1. It
    // also leaves k0.time <= time < k1.time, so d below is above zero.
    while (keys[i].time <= time)
        ++i;
    const HermiteKey& k0 = keys[i - 1];
    const HermiteKey& k1 = keys[i];
    // An infinite slope on either side of the segment makes it stepped. It has to be caught before
    // the polynomial, where infinity times a zero weight would give NaN.
    if (std::isinf(k0.outSlope) || std::isinf(k1.inSlope))
        return k0.value;
    const float d = k1.time - k0.time;
    const float s = (time - k0.time) / d;
    const float s2 = s * s, s3 = s2 * s;
    // Slopes are per unit of time while s runs from 0 to 1, hence the factor d on both slope
    // terms. With keys (0, 0) and (2, 10) and flat slopes, time 1 gives s = 0.5, weights of 0.5
    // and 0.5, and the value 5.
    return k0.value * (2 * s3 - 3 * s2 + 1) + d * k0.outSlope * (s3 - 2 * s2 + s) + d * k1.inSlope * (s3 - s2) +
           k1.value * (3 * s2 - 2 * s3);
}

// Builds skeleton and pose from the listed nodes, and for a human source also the human record.
// The bone mapping is gathered in the node loop and written afterwards, since the record is
// created only once the mapped nodes have been counted.
AvatarConstant* BuildAvatar(const json& source, memory::Allocator& allocator)
{
    const json& nodes = source.at("nodes");
    const bool human = source.value("human", false);
    // A "root" names a node made above the listed ones, at the origin: the
    // node the body root is written into. Listed nodes then follow it.
    const bool hasRoot = source.contains("root");
    // Offset between a node's place in the JSON list and its index in the skeleton; parent indices
    // in the source count listed nodes only and must be shifted by it too.
    const uint32_t first = hasRoot ? 1u : 0u;
    const uint32_t count = static_cast<uint32_t>(nodes.size()) + first;
    // A human skeleton has one axes record per node, so node index and axes index are the same
    // number; other skeletons have none.
    Skeleton* skeleton = CreateSkeleton(count, human ? count : 0, allocator);
    SkeletonPose* pose = CreateSkeletonPose(skeleton, allocator);
    if (hasRoot)
    {
        skeleton->m_Node[0].m_ParentId = -1;
        skeleton->m_Node[0].m_AxesId = -1;
        skeleton->m_ID[0] = NameID(source.at("root").get<std::string>().c_str());
        pose->m_X[0] = xform();
    }
    // Stays -1 for a node without a bone, such as the added root, which the mapping loop further
    // down skips.
    std::vector<int32_t> boneOfNode(count, -1);
    uint32_t mappedBones = 0;
    for (uint32_t i = first; i < count; ++i)
    {
        const json& node = nodes[i - first];
        const int32_t parent = node.at("parent").get<int32_t>();
        // With an added root, a listed parent of 2 becomes 3 and a listed parent of -1 becomes 0,
        // the root itself. Without one, 2 stays 2 and -1 stays -1.
        skeleton->m_Node[i].m_ParentId = parent < 0 ? (hasRoot ? 0 : -1) : parent + static_cast<int32_t>(first);
        // The ID comes from the path if there is one, else from the name. The name is read as the
        // fallback argument either way, so a node needs one even when it has a path.
        skeleton->m_ID[i] = NameID(node.value("path", node.at("name").get<std::string>()).c_str());
        pose->m_X[i] = xform(Vector(node.at("t"), 0.0f), Vector(node.at("q"), 1.0f), Vector(node.at("s"), 1.0f));
        if (!human)
            continue;
        // Node i is human bone i unless it names its bone.
        const int32_t bone = node.value("bone", static_cast<int32_t>(i - first));
        // Checked here because the number later indexes m_HumanBoneIndex. The default can fail as
        // well: a human source that lists more nodes than there are bones must name the bones of
        // the extra ones.
        if (bone < 0 || bone >= static_cast<int32_t>(kHumanBoneCount))
            throw std::runtime_error("node " + node.at("name").get<std::string>() + ": no human bone " +
                                     std::to_string(bone));
        boneOfNode[i] = bone;
        ++mappedBones;
        // Set before the "axes" test, so a mapped node refers to its own record even when the
        // source gives no axes for it.
        skeleton->m_Node[i].m_AxesId = static_cast<int32_t>(i);
        if (!node.contains("axes"))
            continue;
        const json& axes = node.at("axes");
        Axes& record = skeleton->m_AxesArray[i];
        record.m_Type = axes.at("type").get<uint32_t>();
        // Limits are written in degrees and stored in radians, so 90 becomes about 1.5708. The
        // zero in the last lane clears w, whatever a four-item array held there.
        record.m_Limit.m_Min = Vector(axes.at("min"), 0.0f) * float4(kDegreesToRadians, kDegreesToRadians,
                                                                       kDegreesToRadians, 0.0f);
        record.m_Limit.m_Max = Vector(axes.at("max"), 0.0f) * float4(kDegreesToRadians, kDegreesToRadians,
                                                                       kDegreesToRadians, 0.0f);
        record.m_Sgn = Vector(axes.at("sgn"), 1.0f);
        record.m_PreQ = Vector(axes.at("preQ"), 1.0f);
        record.m_PostQ = Vector(axes.at("postQ"), 1.0f);
    }
    Human* humanRecord = nullptr;
    if (human)
    {
        // The human's own skeleton is the avatar's.
        const bool setup = source.value("setup", false);
        humanRecord = CreateHuman(skeleton, pose, 0, setup ? mappedBones : 0, allocator);
        // Inverts the node-to-bone list into bone-to-node. If two nodes name the same bone, the
        // one with the higher index is kept.
        for (uint32_t i = 0; i < count; ++i)
            if (boneOfNode[i] >= 0)
                humanRecord->m_HumanBoneIndex[boneOfNode[i]] = static_cast<int32_t>(i);
        // A missing "settings" object reads as an empty one, and each entry left out keeps the
        // value the record had after CreateHuman.
        const json settings = source.value("settings", json::object());
        humanRecord->m_ArmTwist = settings.value("armTwist", humanRecord->m_ArmTwist);
        humanRecord->m_ForeArmTwist = settings.value("foreArmTwist", humanRecord->m_ForeArmTwist);
        humanRecord->m_UpperLegTwist = settings.value("upperLegTwist", humanRecord->m_UpperLegTwist);
        humanRecord->m_LegTwist = settings.value("legTwist", humanRecord->m_LegTwist);
        humanRecord->m_ArmStretch = settings.value("armStretch", humanRecord->m_ArmStretch);
        humanRecord->m_LegStretch = settings.value("legStretch", humanRecord->m_LegStretch);
        humanRecord->m_FeetSpacing = settings.value("feetSpacing", humanRecord->m_FeetSpacing);
        if (setup)
        {
            // The avatar builder's set-up over the listed pose: masses,
            // body root, scale, axes from the bones' directions, colliders.
            SkeletonPose* global = CreateSkeletonPose(skeleton, allocator);
            // The source pose is local to each parent. The global pose must be computed before the
            // axes and collider steps, which take it as input.
            SkeletonPoseComputeGlobal(skeleton, pose, global);
            HumanAdjustMass(*humanRecord);
            HumanSetupAxes(*humanRecord, *global);
            HumanSetupCollider(*humanRecord, *global);
        }
    }
    return CreateAvatarConstant(skeleton, pose, nullptr, humanRecord, nullptr, -1, xform(), allocator);
}

namespace
{
struct Vec2
{
    float x, y;
};

// The pair data of a 2D node: every other child is a neighbour.
void BuildPairs(Blend2dDataConstant& data, const std::vector<Vec2>& p, uint32_t type, memory::Allocator& allocator)
{
    // Pair arrays hold n * n entries, the pair from child i to child j at i + j * n. With three
    // children, the pair from 1 to 2 is entry 1 + 2 * 3 = 7. The diagonal stays zero.
    const uint32_t n = static_cast<uint32_t>(p.size());
    std::vector<Vector2f> positions(n), pairs(n * n);
    std::vector<float> magnitudes(n), factors(n * n, 0.0f);
    for (uint32_t i = 0; i < n; ++i)
    {
        positions[i].x = p[i].x;
        positions[i].y = p[i].y;
        magnitudes[i] = std::sqrt(p[i].x * p[i].x + p[i].y * p[i].y);
    }
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j)
        {
            Vector2f& w = pairs[i + j * n];
            w.x = w.y = 0.0f;
            if (i == j)
                continue;
            // Cartesian pairs store the offset from i to j and the inverse of its squared length;
            // a dot product with the offset times that factor is the fraction of the way from i to
            // j. From (0, 0) to (0, 2) they are (0, 2) and 0.25. Two children at one position get
            // 0 instead of a division by zero.
            if (type == kBlendFreeformCartesian2d)
            {
                w.x = p[j].x - p[i].x;
                w.y = p[j].y - p[i].y;
                const float squared = w.x * w.x + w.y * w.y;
                factors[i + j * n] = squared > 0.0f ? 1.0f / squared : 0.0f;
                continue;
            }
            // The other 2D types compare angle and magnitude. The factor a is one over the average
            // magnitude: for magnitudes 1 and 3 it is 2 / 4 = 0.5, and w.y becomes 0.5 * (3 - 1) =
            // 1. Two children at the origin give 0.
            const float sum = magnitudes[i] + magnitudes[j];
            const float a = sum > 0.0f ? 2.0f / sum : 0.0f;
            float angle = 0.0f;
            // Signed angle from i to j, from their cross and dot products: (1, 0) to (0, 1) gives
            // a quarter turn, and the reverse order its negative. A child at the origin has no
            // direction, so its angles stay 0.
            if (magnitudes[i] > 0.0f && magnitudes[j] > 0.0f)
                angle = std::atan2(p[i].x * p[j].y - p[i].y * p[j].x, p[i].x * p[j].x + p[i].y * p[j].y);
            w.x = angle;
            w.y = a * (magnitudes[j] - magnitudes[i]);
            factors[i + j * n] = a;
        }
    data.m_ChildCount = n;
    data.m_ChildPositionArray = Copy(allocator, positions, 4);
    data.m_ChildMagnitudeCount = n;
    data.m_ChildMagnitudeArray = Copy(allocator, magnitudes, 4);
    data.m_ChildPairVectorCount = n * n;
    data.m_ChildPairVectorArray = Copy(allocator, pairs, 4);
    data.m_ChildPairAvgMagInvCount = n * n;
    data.m_ChildPairAvgMagInvArray = Copy(allocator, factors, 4);
    data.m_ChildNeighborListCount = n;
    MotionNeighborList* lists = CreateMotionNeighborListArray(allocator, n, 4);
    // With three children, child 1 gets the list {0, 2}; an only child gets an empty one.
    for (uint32_t i = 0; i < n; ++i)
    {
        std::vector<uint32_t> others;
        for (uint32_t j = 0; j < n; ++j)
            if (j != i)
                others.push_back(j);
        lists[i].m_Count = static_cast<uint32_t>(others.size());
        lists[i].m_NeighborArray = Copy(allocator, others, 4);
    }
    data.m_ChildNeighborListArray = lists;
}
} // namespace

// Builds the nodes as one flat array in source order. Children are indices into that array, not
// nested nodes, so reordering the source nodes means renumbering every "children" list.
BlendTreeConstant* BuildBlendTree(const json& tree, memory::Allocator& allocator)
{
    const json& nodes = tree.at("nodes");
    const uint32_t count = static_cast<uint32_t>(nodes.size());
    BlendTreeConstant* constant = memory::New<BlendTreeConstant>(allocator, 4);
    OffsetPtr<BlendTreeNodeConstant>* array = memory::NewArray<OffsetPtr<BlendTreeNodeConstant>>(allocator, count, 4);
    for (uint32_t n = 0; n < count; ++n)
    {
        const json& source = nodes[n];
        BlendTreeNodeConstant* node = CreateBlendTreeNodeConstant(allocator, 4);
        // A "clip" entry makes the node a leaf; without one it is a blend node that must give a
        // type, a parameter "x" and its children.
        if (source.contains("clip"))
        {
            node->m_ClipID = NameID(source.at("clip").get<std::string>().c_str());
            node->m_Duration = source.value("duration", 1.0f);
            node->m_CycleOffset = source.value("cycleOffset", 0.0f);
            node->m_Mirror = source.value("mirror", false);
        }
        else
        {
            node->m_BlendType = source.at("type").get<uint32_t>();
            node->m_BlendEventID = NameID(source.at("x").get<std::string>().c_str());
            // Only a node driven by two parameters needs "y"; without it the field keeps the value
            // it was created with.
            if (source.contains("y"))
                node->m_BlendEventYID = NameID(source.at("y").get<std::string>().c_str());
            const std::vector<uint32_t> children = source.at("children").get<std::vector<uint32_t>>();
            node->m_ChildCount = static_cast<uint32_t>(children.size());
            node->m_ChildIndices = Copy(allocator, children, 4);
            // One-dimensional nodes carry a threshold per child, and every other type is read as
            // two-dimensional and must list positions. The thresholds or positions follow the
            // order of "children".
            if (node->m_BlendType == kBlend1d)
            {
                Blend1dDataConstant* data = memory::New<Blend1dDataConstant>(allocator, 4);
                const std::vector<float> thresholds = source.at("thresholds").get<std::vector<float>>();
                data->m_ChildCount = static_cast<uint32_t>(thresholds.size());
                data->m_ChildThresholdArray = Copy(allocator, thresholds, 4);
                node->m_Blend1dData = data;
            }
            else
            {
                std::vector<Vec2> positions;
                for (const json& p : source.at("positions"))
                    positions.push_back(Vec2{p.at(0).get<float>(), p.at(1).get<float>()});
                Blend2dDataConstant* data = memory::New<Blend2dDataConstant>(allocator, 4);
                BuildPairs(*data, positions, node->m_BlendType, allocator);
                node->m_Blend2dData = data;
            }
        }
        array[n] = node;
    }
    constant->m_NodeCount = count;
    constant->m_NodeArray = array;
    return constant;
}

namespace
{
// Maps a source type name to the runtime's type; any name other than "float", "int" and "bool"
// counts as a trigger.
uint32_t ParameterType(const std::string& type)
{
    if (type == "float")
        return kFloatType;
    if (type == "int")
        return kIntType;
    if (type == "bool")
        return kBoolType;
    return kTriggerType;
}

// Resolves the tree a state names for one motion set. A null name means no tree. A named tree is
// built anew on each call, so two states that share a name get separate copies.
BlendTreeConstant* TreeByName(const json& trees, const json& name, memory::Allocator& allocator)
{
    if (name.is_null())
        return nullptr;
    const std::string text = name.get<std::string>();
    // rfind with position 0 can match only at the start, which makes it a prefix test, and 7 is
    // the length of "single:". Thus "single:Walk" gives a tree holding just the clip Walk, with no
    // entry needed in the tree list.
    if (text.rfind("single:", 0) == 0)
        return CreateSingleClipBlendTreeConstant(NameID(text.substr(7).c_str()), allocator);
    for (const json& tree : trees.at("trees"))
        if (tree.at("name").get<std::string>() == text)
            return BuildBlendTree(tree, allocator);
    return nullptr;
}

TransitionConstant* BuildTransition(const json& source, uint32_t id, memory::Allocator& allocator)
{
    std::vector<ConditionConstant*> conditions;
    // Threshold and exit time are optional because a condition need not use both; one that reads
    // no parameter has a null "param" and gets ID 0.
    for (const json& c : source.at("conditions"))
    {
        const json& param = c.at("param");
        conditions.push_back(CreateConditionConstant(c.at("mode").get<uint32_t>(),
                                                     param.is_null() ? 0u : NameID(param.get<std::string>().c_str()),
                                                     c.value("threshold", 0.0f), c.value("exitTime", 0.0f),
                                                     allocator));
    }
    TransitionConstant* transition = CreateTransitionConstant(
        conditions.data(), static_cast<uint32_t>(conditions.size()), source.at("destination").get<uint32_t>(),
        source.at("duration").get<float>(), source.at("offset").get<float>(), source.at("atomic").get<bool>(), id,
        id + 1000, allocator);
    // Not among the creation arguments, so it is set on the finished record.
    transition->m_CanTransitionToSelf = source.value("canTransitionToSelf", false);
    return transition;
}
} // namespace

// Builds parameters first, then state machines, then the layers that refer to those machines by
// index. The order of "stateMachines" in the source is therefore part of its meaning.
ControllerConstant* BuildController(const json& source, const json& trees, memory::Allocator& allocator)
{
    const json& parameters = source.at("parameters");
    std::vector<uint32_t> types;
    for (const json& p : parameters)
        types.push_back(ParameterType(p.at("type").get<std::string>()));
    // Only the types are needed to lay out the values; the IDs are filled in afterwards, in the
    // same order as the source parameters.
    ValueArrayConstant* values = CreateValueArrayConstant(types.data(), static_cast<uint32_t>(types.size()), allocator);
    for (uint32_t i = 0; i < values->m_Count; ++i)
        values->m_ValueArray[i].m_ID = NameID(parameters[i].at("name").get<std::string>().c_str());
    ValueArray* defaults = CreateValueArray(values, allocator);
    for (uint32_t i = 0; i < values->m_Count; ++i)
    {
        // m_Index is the place within the array of the entry's own type, not the parameter's
        // position in the source. Booleans and triggers share the bool array, so a trigger's
        // default must also be a JSON true or false.
        const ValueConstant& entry = values->m_ValueArray[i];
        const json& value = parameters[i].at("default");
        if (entry.m_Type == kFloatType)
            defaults->m_FloatValues[entry.m_Index] = value.get<float>();
        else if (entry.m_Type == kIntType)
            defaults->m_IntValues[entry.m_Index] = value.get<int32_t>();
        else
            defaults->m_BoolValues[entry.m_Index] = value.get<bool>() ? 1 : 0;
    }
    std::vector<StateMachineConstant*> machines;
    // Numbers transitions across the whole controller, each machine's state transitions before its
    // any-state ones. Two states with 2 and 1 transitions and one any-state transition take 1, 2,
    // 3 and 4, and the next machine goes on at 5. Inserting a transition shifts the numbers of all
    // later ones.
    uint32_t transitionID = 1;
    for (const json& machine : source.at("stateMachines"))
    {
        const uint32_t sets = machine.at("motionSets").get<uint32_t>();
        std::vector<StateConstant*> states;
        for (const json& state : machine.at("states"))
        {
            std::vector<TransitionConstant*> transitions;
            for (const json& t : state.at("transitions"))
                transitions.push_back(BuildTransition(t, transitionID++, allocator));
            std::vector<BlendTreeConstant*> motionTrees;
            // Each state must list an entry for every motion set of its machine, null where it has
            // no motion, since at(m) throws on a shorter list.
            for (uint32_t m = 0; m < sets; ++m)
                motionTrees.push_back(TreeByName(trees, state.at("trees").at(m), allocator));
            const std::string name = state.at("name").get<std::string>();
            // The state gets two IDs, one from its bare name and one from the path with the
            // machine in front, as in "Base.Idle". States of the same name in different machines
            // differ only in the second.
            const std::string path = machine.at("name").get<std::string>() + "." + name;
            states.push_back(CreateStateConstant(
                transitions.data(), static_cast<uint32_t>(transitions.size()), state.at("speed").get<float>(),
                state.at("ikOnFeet").get<bool>(), state.at("mirror").get<bool>(), state.at("cycleOffset").get<float>(),
                motionTrees.data(), sets, NameID(name.c_str()), NameID(path.c_str()), NameID("Untagged"),
                state.at("loop").get<bool>(), allocator));
        }
        std::vector<TransitionConstant*> any;
        for (const json& t : machine.at("anyState"))
            any.push_back(BuildTransition(t, transitionID++, allocator));
        machines.push_back(CreateStateMachineConstant(states.data(), static_cast<uint32_t>(states.size()),
                                                      machine.at("default").get<uint32_t>(), any.data(),
                                                      static_cast<uint32_t>(any.size()), sets, allocator));
    }
    std::vector<LayerConstant*> layers;
    for (const json& layer : source.at("layers"))
    {
        LayerConstant* constant = CreateLayerConstant(layer.at("stateMachine").get<uint32_t>(),
                                                      layer.at("motionSet").get<uint32_t>(), allocator);
        constant->m_DefaultWeight = layer.at("defaultWeight").get<float>();
        constant->m_SyncedLayerAffectsTiming = layer.at("synced").get<bool>();
        // A named layer answers its name's hash; an unnamed one its index.
        constant->m_Binding = layer.contains("name") ? NameID(layer.at("name").get<std::string>().c_str())
                                                     : static_cast<uint32_t>(layers.size());
        HumanPoseMaskSetFull(constant->m_BodyMask);
        // Appended only after the binding is chosen, so that layers.size() above is this layer's
        // own index: 0 for the first.
        layers.push_back(constant);
    }
    return CreateControllerConstant(static_cast<uint32_t>(layers.size()), layers.data(),
                                    static_cast<uint32_t>(machines.size()), machines.data(), values, defaults,
                                    allocator);
}

// Reads the curves in source order, which the slot numbers of motion clips rely on. Any kind other
// than "dense" or "constant" is taken as streamed. Keys are not sorted here, so the source must
// list them by time.
std::vector<CurveSource> ReadCurves(const json& clip)
{
    std::vector<CurveSource> curves;
    for (const json& curve : clip.at("curves"))
    {
        CurveSource source;
        const std::string kind = curve.at("kind").get<std::string>();
        source.kind = kind == "dense" ? CurveKind::kDense : (kind == "constant" ? CurveKind::kConstant
                                                                                 : CurveKind::kStreamed);
        for (const json& key : curve.at("keys"))
            source.keys.push_back(HermiteKey{key.at("t").get<float>(), key.at("v").get<float>(), Slope(key.at("in")),
                                             Slope(key.at("out"))});
        curves.push_back(source);
    }
    return curves;
}

namespace
{
// One curve's cubic a*x^3 + b*x^2 + c*x + d from a key onwards, with x the time since that key.
// The curve number counts streamed curves only.
struct Segment
{
    uint32_t curve;
    float a, b, c, d;
};

// The cubic of the segment from k0 on, in x = t - k0.time; after the last
// key (or when stepped) the constant k0.value.
Segment Cubic(uint32_t curve, const HermiteKey& k0, const HermiteKey* k1)
{
    // The null test must come first, as the last key has no following key whose slope could be
    // read.
    if (k1 == nullptr || std::isinf(k0.outSlope) || std::isinf(k1->inSlope))
        return Segment{curve, 0.0f, 0.0f, 0.0f, k0.value};
    const float d = k1->time - k0.time;
    const float d2 = d * d;
    // The same Hermite curve as EvaluateHermite, written as powers of x. For keys (0, 0) and (2,
    // 10) with flat slopes, d = 2, a = -20 / 8 = -2.5 and b = 30 / 4 = 7.5; at x = 1 this gives 5
    // and at x = 2 it gives 10.
    const float a = (2.0f * (k0.value - k1->value) + d * (k0.outSlope + k1->inSlope)) / (d2 * d);
    const float b = (3.0f * (k1->value - k0.value) - d * (2.0f * k0.outSlope + k1->inSlope)) / d2;
    return Segment{curve, a, b, k0.outSlope, k0.value};
}
} // namespace

// Splits the curves by kind and stores each group in its own form: cubic segments, evenly spaced
// samples or single values. Curves are then numbered streamed first, dense next and constant last,
// which differs from source order as soon as the kinds are mixed.
ClipMuscleConstant* BuildClip(const std::vector<CurveSource>& curves, float start, float stop, float sampleRate,
                              memory::Allocator& allocator)
{
    std::vector<const CurveSource*> streamed, dense, constant;
    for (const CurveSource& curve : curves)
        (curve.kind == CurveKind::kStreamed ? streamed : (curve.kind == CurveKind::kDense ? dense : constant))
            .push_back(&curve);
    // Frames by time: a first frame at the clip's start keys every curve;
    // each later key starts a segment of its curve.
    std::map<float, std::vector<Segment>> frames;
    for (uint32_t c = 0; c < streamed.size(); ++c)
    {
        const std::vector<HermiteKey>& keys = streamed[c]->keys;
        // A curve without keys still gets a zero segment, so the first frame has an entry for it.
        if (keys.empty())
        {
            frames[start].push_back(Segment{c, 0, 0, 0, 0});
            continue;
        }
        // A curve whose first key comes later holds that key's value until then: with a start of 0
        // and a first key of value 3 at 0.5, the first frame carries a constant 3.
        if (keys.front().time > start)
            frames[start].push_back(Segment{c, 0.0f, 0.0f, 0.0f, keys.front().value});
        for (size_t k = 0; k < keys.size(); ++k)
            frames[std::max(keys[k].time, start)].push_back(
                Cubic(c, keys[k], k + 1 < keys.size() ? &keys[k + 1] : nullptr));
    }
    std::vector<uint32_t> words;
    // Copies the raw four bytes, so a float keeps its exact bits inside the word array. Only
    // four-byte values may be passed.
    auto push = [&words](const void* value) {
        uint32_t word;
        std::memcpy(&word, value, 4);
        words.push_back(word);
    };
    // A frame is its time, its key count and five words per key, so a frame with two keys takes 2
    // + 2 * 5 = 12 words. The order of the pushes is the stream's layout.
    auto pushFrame = [&](float time, const std::vector<Segment>& keys) {
        push(&time);
        const uint32_t count = static_cast<uint32_t>(keys.size());
        push(&count);
        for (const Segment& s : keys)
        {
            push(&s.curve);
            push(&s.a);
            push(&s.b);
            push(&s.c);
            push(&s.d);
        }
    };
    for (const auto& frame : frames)
    {
        // A later segment of the same curve in one frame wins, as the reader
        // stores keys in order.
        pushFrame(frame.first, frame.second);
    }
    // A closing frame at infinity: whatever the time, there is a later frame ahead of it in the
    // stream. Without streamed curves the stream stays empty.
    if (!streamed.empty())
        pushFrame(std::numeric_limits<float>::infinity(), {Segment{0, 0, 0, 0, 0}});

    ClipMuscleConstant* muscle = memory::New<ClipMuscleConstant>(allocator, 16);
    Clip* clip = memory::New<Clip>(allocator, 4);
    clip->m_StreamedClip.curveCount = static_cast<uint32_t>(streamed.size());
    // Counted in 32-bit words, not in bytes.
    clip->m_StreamedClip.dataSize = static_cast<uint32_t>(words.size());
    clip->m_StreamedClip.data = Copy(allocator, words, 4);
    DenseClip& denseClip = clip->m_DenseClip;
    if (!dense.empty())
    {
        // Counts both end frames and rounds to the nearest whole number, so that a product just
        // under 30 does not lose a frame: 0 to 1 at 30 samples a second gives 31.
        const int32_t frameCount = static_cast<int32_t>(std::floor((stop - start) * sampleRate + 0.5f)) + 1;
        std::vector<float> samples;
        // Samples lie frame by frame, so curve c of frame f is at f * curveCount + c; with three
        // curves, curve 1 of frame 2 is sample 7.
        for (int32_t f = 0; f < frameCount; ++f)
            for (const CurveSource* curve : dense)
                samples.push_back(EvaluateHermite(curve->keys, start + static_cast<float>(f) / sampleRate));
        denseClip.m_FrameCount = frameCount;
        denseClip.m_CurveCount = static_cast<uint32_t>(dense.size());
        denseClip.m_SampleRate = sampleRate;
        denseClip.m_BeginTime = start;
        denseClip.m_SampleArraySize = static_cast<uint32_t>(samples.size());
        denseClip.m_SampleArray = Copy(allocator, samples, 4);
    }
    std::vector<float> constants;
    // Only the first key counts for a constant curve; further keys are ignored.
    for (const CurveSource* curve : constant)
        constants.push_back(curve->keys.empty() ? 0.0f : curve->keys.front().value);
    clip->m_ConstantClip.dataSize = static_cast<uint32_t>(constants.size());
    clip->m_ConstantClip.data = Copy(allocator, constants, 4);
    // Each curve's value at the clip's start and stop, in sampling order,
    // for additive layers and loop blending.
    std::vector<ValueDelta> deltas;
    for (const std::vector<const CurveSource*>* group : {&streamed, &dense, &constant})
        for (const CurveSource* curve : *group)
        {
            // A constant curve must not be evaluated here: with a second key of another value, its
            // stop value would differ from the one value stored for it above.
            const bool still = curve->kind == CurveKind::kConstant || curve->keys.empty();
            const float first = curve->keys.empty() ? 0.0f : curve->keys.front().value;
            deltas.push_back(ValueDelta{still ? first : EvaluateHermite(curve->keys, start),
                                        still ? first : EvaluateHermite(curve->keys, stop)});
        }
    muscle->m_ValueArrayDeltaCount = static_cast<uint32_t>(deltas.size());
    muscle->m_ValueArrayDelta = Copy(allocator, deltas, 4);
    muscle->m_Clip = clip;
    muscle->m_StartTime = start;
    muscle->m_StopTime = stop;
    return muscle;
}

// Fills the slot table of a clip from BuildClip and derives its start and stop poses by evaluating
// the source curves. The table's numbers are used both as clip curves and as indices into the
// given list, so the two orders must agree.
void SetMotionSlots(ClipMuscleConstant& clip, const std::vector<CurveSource>& curves, const json& slots,
                    const json& settings)
{
    ClipMuscleConstant* muscle = &clip;
    const float start = clip.m_StartTime, stop = clip.m_StopTime;
    for (const auto& slot : slots.items())
    {
        const int32_t index = std::stoi(slot.key());
        const int32_t curve = slot.value().get<int32_t>();
        // Negative curve numbers are refused too, so a slot without a curve is expressed by
        // leaving it out of the source.
        if (index < 0 || index >= kMuscleClipSlotCount || curve < 0 || curve >= static_cast<int32_t>(curves.size()))
            throw std::runtime_error("motion clip slot " + slot.key() + " out of range");
        muscle->m_IndexArray[index] = curve;
    }
    // Reads seven slots in a row as a transform: three of translation, then a quaternion as x, y,
    // z, w. A slot without a curve reads 0, or 1 for w, so seven empty slots give the identity.
    auto slotsAt = [&](int32_t first, float time) {
        float lane[7];
        for (int32_t i = 0; i < 7; ++i)
        {
            const int32_t curve = muscle->m_IndexArray[first + i];
            lane[i] = curve < 0 ? (i == 6 ? 1.0f : 0.0f) : EvaluateHermite(curves[curve].keys, time);
        }
        // The four quaternion curves are interpolated separately, which does not keep unit length
        // between keys, so the result is normalised.
        const float length = std::sqrt(lane[3] * lane[3] + lane[4] * lane[4] + lane[5] * lane[5] + lane[6] * lane[6]);
        return xform(float4(lane[0], lane[1], lane[2], 0.0f),
                     float4(lane[3] / length, lane[4] / length, lane[5] / length, lane[6] / length),
                     float4(1.0f, 1.0f, 1.0f, 1.0f));
    };
    // Slots 0 to 6 are the motion, 7 to 13 the body root, 14 to 20 the left foot and 21 to 27 the
    // right foot.
    muscle->m_MotionStartX = slotsAt(0, start);
    muscle->m_MotionStopX = slotsAt(0, stop);
    // The body root at the start, and the feet goals relative to it.
    muscle->m_StartX = slotsAt(7, start);
    muscle->m_LeftFootStartX = xformInvMul(muscle->m_StartX, slotsAt(14, start));
    muscle->m_RightFootStartX = xformInvMul(muscle->m_StartX, slotsAt(21, start));
    // The stop against the start: the body root, and each foot relative to
    // the root, at the stop taken back to the start.
    const xform stopRoot = slotsAt(7, stop);
    muscle->m_DeltaPose.m_RootX = xformInvMul(stopRoot, muscle->m_StartX);
    // The two foot start transforms set above are the start side of these deltas, so they must be
    // computed first.
    muscle->m_DeltaPose.m_GoalArray[0].m_X =
        xformInvMul(xformInvMul(stopRoot, slotsAt(14, stop)), muscle->m_LeftFootStartX);
    muscle->m_DeltaPose.m_GoalArray[1].m_X =
        xformInvMul(xformInvMul(stopRoot, slotsAt(21, stop)), muscle->m_RightFootStartX);
    // The muscles' change from the stop to the start, hands included.
    auto muscleAt = [&](int32_t slot, float time) {
        const int32_t curve = muscle->m_IndexArray[slot];
        return curve < 0 ? 0.0f : EvaluateHermite(curves[curve].keys, time);
    };
    // Start minus stop, so that adding the delta to the stop value gives the start value: 0.2 at
    // the start and 0.5 at the stop store -0.3. A muscle without a curve reads 0 at both ends and
    // gets no delta.
    for (int32_t i = 0; i < kHumanMuscleCount; ++i)
        muscle->m_DeltaPose.m_DoFArray[i] = muscleAt(kFirstMuscleSlot + i, start) - muscleAt(kFirstMuscleSlot + i, stop);
    for (int32_t i = 0; i < kHandMuscleCount; ++i)
    {
        // Hand slots follow the body muscles, the whole left hand before the right.
        const int32_t left = kFirstMuscleSlot + kHumanMuscleCount + i, right = left + kHandMuscleCount;
        muscle->m_DeltaPose.m_LeftHandPose.m_DoFArray[i] = muscleAt(left, start) - muscleAt(left, stop);
        muscle->m_DeltaPose.m_RightHandPose.m_DoFArray[i] = muscleAt(right, start) - muscleAt(right, stop);
    }
    muscle->m_HeightFromFeet = settings.value("heightFromFeet", false);
    muscle->m_LoopTime = settings.value("loop", false);
    muscle->m_LoopBlend = settings.value("loopBlend", false);
    muscle->m_Mirror = settings.value("mirror", false);
    muscle->m_LoopBlendOrientation = settings.value("loopBlendOrientation", false);
    muscle->m_LoopBlendPositionY = settings.value("loopBlendPositionY", false);
    muscle->m_LoopBlendPositionXZ = settings.value("loopBlendPositionXZ", false);
    muscle->m_KeepOriginalOrientation = settings.value("keepOriginalOrientation", false);
    muscle->m_KeepOriginalPositionY = settings.value("keepOriginalPositionY", false);
    muscle->m_KeepOriginalPositionXZ = settings.value("keepOriginalPositionXZ", false);
    muscle->m_OrientationOffsetY = settings.value("orientationOffsetY", 0.0f);
    muscle->m_Level = settings.value("level", 0.0f);
    muscle->m_CycleOffset = settings.value("cycleOffset", 0.0f);
}

// Curves, times and slots come from the named curve set, but the loop and mirror settings from the
// clip entry itself, so several clips can share one set and differ in their settings.
ClipMuscleConstant* BuildMotionClip(const json& clip, const json& curveSets, memory::Allocator& allocator)
{
    const json& set = curveSets.at(clip.at("curveSet").get<std::string>());
    const std::vector<CurveSource> curves = ReadCurves(set);
    // Slots name curves by source position, while BuildClip groups them by kind. With a dense
    // curve listed before a streamed one, the streamed one would become curve 0 and the slots
    // would point at the wrong curves.
    for (const CurveSource& curve : curves)
        if (curve.kind != CurveKind::kStreamed)
            throw std::runtime_error("motion clip curves are streamed, so source order is curve order");
    const float start = set.at("start").get<float>(), stop = set.at("stop").get<float>();
    // The sample rate matters only to dense curves, which have just been ruled out. This call must
    // precede SetMotionSlots, which reads the start and stop times from the clip.
    ClipMuscleConstant* muscle = BuildClip(curves, start, stop, 30.0f, allocator);
    SetMotionSlots(*muscle, curves, set.at("slots"), clip);
    return muscle;
}
} // namespace sarvelsources
