/*
 * Fills two kinds of asset from JSON: an avatar, built from a character's GameObject and a bone
 * description, and an animator controller, built from state machines, trees and layers. Both entry
 * functions work inside one try block, so a std::exception from a helper or the JSON library
 * becomes error text and a false result. For a controller, the clip names that states play are
 * collected and resolved first, then the runtime constant is built, and its leaves are looked up
 * again to put the clips in order. A table from name hash to text grows along the way and is
 * handed over with the constant and the clip list.
 */
#include "DataBuilder/AnimatorAssetSource.h"

#include "DataBuilder/sarvel/SarvelSources.h"
#include "Runtime/animation/avatar/Avatar.h"
#include "Runtime/animation/avatar/AvatarBuilder.h"
#include "Runtime/animation/clips/AnimationClip.h"
#include "Runtime/animation/controller/AnimatorController.h"
#include "Runtime/animation/sarvel/controller/Controller.h"
#include "Runtime/animation/sarvel/names/NameID.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/objects/model/GameObject.h"

#include <map>
#include <set>

using nlohmann::json;

namespace
{
// Size and element types are checked before conversion so that the error can name the field.
Vector3f Vector(const json& value, const char* what)
{
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw std::runtime_error(std::string(what) + " must be three numbers");
    return Vector3f(value[0].get<float>(), value[1].get<float>(), value[2].get<float>());
}

// Only a missing key yields the fallback; a key that is present but null or a string is an error.
float OptionalNumber(const json& entry, const char* key, float fallback)
{
    const json::const_iterator found = entry.find(key);
    if (found == entry.end())
        return fallback;
    if (!found->is_number())
        throw std::runtime_error(std::string("\"") + key + "\" must be a number");
    return found->get<float>();
}

std::string Text(const json& entry, const char* key)
{
    const json::const_iterator found = entry.find(key);
    if (found == entry.end() || !found->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" must be a string");
    return found->get<std::string>();
}

// Starts from a default HumanDescription and overwrites what the entry gives. Each field passes
// its own initial value as the fallback, so the defaults are kept in that type alone.
HumanDescription ReadDescription(const json& entry)
{
    HumanDescription description;
    description.armTwist = OptionalNumber(entry, "armTwist", description.armTwist);
    description.foreArmTwist = OptionalNumber(entry, "foreArmTwist", description.foreArmTwist);
    description.upperLegTwist = OptionalNumber(entry, "upperLegTwist", description.upperLegTwist);
    description.legTwist = OptionalNumber(entry, "legTwist", description.legTwist);
    description.armStretch = OptionalNumber(entry, "armStretch", description.armStretch);
    description.legStretch = OptionalNumber(entry, "legStretch", description.legStretch);
    description.feetSpacing = OptionalNumber(entry, "feetSpacing", description.feetSpacing);
    if (entry.contains("rootMotionBone"))
        description.rootMotionBoneName = Text(entry, "rootMotionBone");
    const json::const_iterator human = entry.find("human");
    // Without "human" the description simply has no bones; the settings read so far still count.
    if (human == entry.end())
        return description;
    if (!human->is_array())
        throw std::runtime_error("\"human\" must be a list of bones");
    for (const json& bone : *human)
    {
        if (!bone.is_object())
            throw std::runtime_error("a \"human\" bone must be a JSON object");
        HumanBoneDescription record;
        record.boneName = Text(bone, "bone");
        record.humanName = Text(bone, "human");
        record.axisLength = OptionalNumber(bone, "axisLength", 0.0f);
        // Either bound switches the limits on, and the one left out becomes zero: "max": [10, 20,
        // 30] alone gives a minimum of (0, 0, 0). "center" is read only along with a bound.
        if (bone.contains("min") || bone.contains("max"))
        {
            record.limitGiven = true;
            record.limitMin = Vector(bone.value("min", json::array({0, 0, 0})), "a bone's \"min\"");
            record.limitMax = Vector(bone.value("max", json::array({0, 0, 0})), "a bone's \"max\"");
            if (bone.contains("center"))
                record.limitCenter = Vector(bone.at("center"), "a bone's \"center\"");
        }
        description.human.push_back(record);
    }
    return description;
}

// Every clip name a state of the description plays, by tree name.
void CollectClipNames(const json& treeName, const json& trees, std::set<std::string>& names)
{
    // A null tree means the state plays nothing there, which is allowed.
    if (treeName.is_null())
        return;
    const std::string text = treeName.get<std::string>();
    // "single:Walk" names a clip directly: the prefix has seven characters, so substr(7) leaves
    // "Walk", and no entry in "trees" is needed.
    if (text.rfind("single:", 0) == 0)
    {
        names.insert(text.substr(7));
        return;
    }
    for (const json& tree : trees)
        if (tree.at("name").get<std::string>() == text)
        {
            // Nodes without "clip" add no name. The set folds repeats, so a clip used by several
            // nodes is resolved once later.
            for (const json& node : tree.at("nodes"))
                if (node.contains("clip"))
                    names.insert(node.at("clip").get<std::string>());
            return;
        }
    throw std::runtime_error("a state plays the tree \"" + text + "\", which \"trees\" does not hold");
}
} // namespace

bool FillAvatarFromSource(Avatar& avatar, const json& entry, const AnimatorReferenceResolver& resolve,
                          std::string& error)
{
    try
    {
        // Unknown keys are refused before any work, since a misspelt optional key would otherwise
        // silently fall back to its default. A new key read by ReadDescription must also be added
        // to this set.
        for (json::const_iterator key = entry.begin(); key != entry.end(); ++key)
        {
            static const std::set<std::string> kKeys = {"root", "type", "rootMotionBone", "human", "armTwist",
                                                        "foreArmTwist", "upperLegTwist", "legTwist", "armStretch",
                                                        "legStretch", "feetSpacing"};
            if (kKeys.count(key.key()) == 0)
                throw std::runtime_error("unknown key \"" + key.key() + "\" in \"avatar\"");
        }
        const std::string type = Text(entry, "type");
        if (type != "generic" && type != "human")
            throw std::runtime_error("\"type\" is \"generic\" or \"human\", not \"" + type + "\"");
        const json::const_iterator root = entry.find("root");
        if (root == entry.end())
            throw std::runtime_error("missing \"root\", the character's GameObject");
        int instanceID = 0;
        // The resolver has already filled error, so the function adds a prefix and returns
        // directly; a throw would have the handler below replace that text.
        if (!resolve(*root, "GameObject", instanceID, error))
        {
            error = "\"root\": " + error;
            return false;
        }
        // The cast gives null for an object of another type too, so one test covers both that and
        // an ID that finds nothing.
        GameObject* gameObject = dynamic_cast<GameObject*>(Object::FindObjectByInstanceID(instanceID));
        if (gameObject == nullptr)
            throw std::runtime_error("\"root\" names no GameObject");
        const HumanDescription description = ReadDescription(entry);
        // BuildAvatar reports through its returned text, and an empty one means success. The
        // assignment also replaces whatever the caller had in error.
        error = AvatarBuilder::BuildAvatar(avatar, *gameObject, description,
                                           type == "human" ? AvatarBuilder::kHuman : AvatarBuilder::kGeneric,
                                           AvatarBuilder::kUseLocalPose);
        return error.empty();
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
}

bool FillAnimatorControllerFromSource(AnimatorController& controller, const json& entry,
                                      const AnimatorReferenceResolver& resolve, std::string& error)
{
    try
    {
        // The list is wrapped in an object under "trees", the form in which BuildController
        // receives it. Without "trees" the array is empty, and states can then play only "single:"
        // clips or nothing.
        const json trees = json{{"trees", entry.value("trees", json::array())}};
        const json::const_iterator clips = entry.find("clips");
        if (clips == entry.end() || !clips->is_object())
            throw std::runtime_error("\"clips\" must map each clip name the leaves play to a reference");
        // Only names that a state really plays are resolved; further entries in "clips" are
        // ignored, even if their references are bad.
        std::set<std::string> played;
        for (const json& machine : entry.at("stateMachines"))
            for (const json& state : machine.at("states"))
                for (const json& tree : state.at("trees"))
                    CollectClipNames(tree, trees.at("trees"), played);
        // Keyed by name hash because the built constant's leaves hold IDs, not text.
        std::map<uint32_t, PPtr<AnimationClip>> clipByID;
        AnimatorController::TOSMap tos;
        for (const std::string& name : played)
        {
            const json::const_iterator reference = clips->find(name);
            if (reference == clips->end())
                throw std::runtime_error("a leaf plays the clip \"" + name + "\", which \"clips\" does not name");
            int instanceID = 0;
            if (!resolve(*reference, "AnimationClip", instanceID, error))
            {
                error = "clip \"" + name + "\": " + error;
                return false;
            }
            clipByID[sarvel::NameID(name.c_str())] = PPtr<AnimationClip>::FromInstanceID(instanceID);
            tos[sarvel::NameID(name.c_str())] = name;
        }

        // The constant is built with this allocator, so scratch has to live until SetAsset has
        // been called.
        sarvel::memory::ChainedAllocator scratch(1 << 16);
        sarvel::ControllerConstant* constant = sarvelsources::BuildController(entry, trees, scratch);
        // The clip list in leaf order: layer by layer, each state's leaves
        // of the layer's motion set, as the controller numbers them.
        AnimationClipVector list;
        for (uint32_t l = 0; l < constant->m_LayerCount; ++l)
        {
            const sarvel::LayerConstant& layer = *constant->m_LayerArray[l];
            // The index comes from the source's layer, so it is checked before it is used on the
            // machine array.
            if (layer.m_StateMachineIndex >= constant->m_StateMachineCount)
                throw std::runtime_error(FormatString("layer %u names no state machine", l));
            const sarvel::StateMachineConstant& machine = *constant->m_StateMachineArray[layer.m_StateMachineIndex];
            for (uint32_t s = 0; s < machine.m_StateConstantCount; ++s)
            {
                const sarvel::StateConstant& state = *machine.m_StateConstantArray[s];
                // A state with fewer motion sets than the layer asks for has no leaves to list:
                // with set index 1 and a count of 1 it is skipped.
                if (layer.m_StateMachineMotionSetIndex >= state.m_MotionSetCount)
                    continue;
                const sarvel::LeafInfoConstant& info = state.m_LeafInfoArray[layer.m_StateMachineMotionSetIndex];
                // A clip played by two leaves is listed twice on purpose, because position in the
                // list stands for the leaf. An ID that was never collected makes at throw, which
                // ends as an error below.
                for (uint32_t leaf = 0; leaf < info.m_Count; ++leaf)
                    list.push_back(clipByID.at(info.m_IDArray[leaf]));
            }
        }
        // From here on the table takes in the names that are not clips, so their hashes can be
        // turned back into text.
        for (const json& parameter : entry.at("parameters"))
        {
            const std::string name = parameter.at("name").get<std::string>();
            tos[sarvel::NameID(name.c_str())] = name;
        }
        for (const json& machine : entry.at("stateMachines"))
        {
            const std::string machineName = machine.at("name").get<std::string>();
            tos[sarvel::NameID(machineName.c_str())] = machineName;
            for (const json& state : machine.at("states"))
            {
                const std::string name = state.at("name").get<std::string>();
                // A state is entered under its short name and its full path: state "Run" in
                // machine "Base" gives both "Run" and "Base.Run".
                const std::string path = machineName + "." + name;
                tos[sarvel::NameID(name.c_str())] = name;
                tos[sarvel::NameID(path.c_str())] = path;
            }
        }
        // A layer's name is optional, and a layer without one adds nothing to the table.
        for (const json& layer : entry.at("layers"))
            if (layer.contains("name"))
            {
                const std::string name = layer.at("name").get<std::string>();
                tos[sarvel::NameID(name.c_str())] = name;
            }
        // SetAsset's outcome is read from the controller: a null asset afterwards means the image
        // was not accepted.
        controller.SetAsset(constant, tos, list);
        if (controller.GetAsset() == nullptr)
            throw std::runtime_error("the controller's image fails its check");
        // error is not cleared on success, so callers should go by the result.
        return true;
    }
    catch (const std::exception& failure)
    {
        error = failure.what();
        return false;
    }
}
