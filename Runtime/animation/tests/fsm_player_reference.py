#!/usr/bin/env python3
"""The test controller's state machines in the player against the state
machine model of fsm_reference.py. The data builder makes the
"animator-fsm" scene (the controller from its "controller" entry), the
player runs it headless, and three animators, one per update mode (Normal,
AnimatePhysics, UnscaledTime), play the controller through its timeline;
from frame 300 on the time scale is 0.5. Each animator has its own model,
stepped as the player steps it: by each fixed step the script saw, or by
the frame's scaled or unscaled time. Every frame, for every layer, the
current and next state's path hash, normalized time and length, the
transition's hashes, time and the in-transition flag, and the bools, must
match: hashes and flags exactly, times within 1e-5. Body, which only the
base layer's clips move (x the clip's number), must stand at the blend
of that layer within 1e-4: each state's leaves by their blend-tree
weights, the current and next state by the transition's blend, and while
a transition is interrupted the layer's result of the frame before in the
current state's place (a layer in transition saves its result every
frame).

    fsm_player_reference.py --databuild PROGRAM --player PROGRAM --reader SCRIPT --scene FOLDER
"""
import argparse
import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import clip_sources  # noqa: E402
import blendtree_reference  # noqa: E402
import fsm_reference  # noqa: E402
import player_scene  # noqa: E402
import sarvel_oracle  # noqa: E402
from fsm_reference import ANY_BASE, GOTO_ID, f32  # noqa: E402

FRAMES = 600
CHARACTERS = ("Normal", "Physics", "Unscaled")


def signed(value):
    value &= 0xFFFFFFFF
    return value - (1 << 32) if value >= 1 << 31 else value


def transition_ids(source):
    """(machine, model transition ID) -> the stored transition ID, numbered
    as the builder numbers them: each machine's states' transitions in
    order, then its any-state transitions."""
    ids, next_id = {}, 1
    for m, machine in enumerate(source["stateMachines"]):
        for state in machine["states"]:
            for t in range(len(state["transitions"])):
                ids[(m, state["name"], t)] = next_id
                next_id += 1
        for t in range(len(machine["anyState"])):
            ids[(m, None, ANY_BASE + t)] = next_id
            next_id += 1
    return ids


def stored_transition(ids, machine, model_machine):
    if not model_machine.in_transition or model_machine.transition_id == GOTO_ID:
        return 0, 0
    state = model_machine.source["states"][model_machine.current]["name"]
    key = (machine, None if model_machine.transition_id >= ANY_BASE else state, model_machine.transition_id)
    stored = ids.get(key)
    return (stored, stored + 1000) if stored is not None else (-1, -1)


class BodyModel:
    """Body's x under the base layer: the clip numbers blended as the
    layer blends its clips."""

    def __init__(self, source, trees, model):
        self.source = source
        self.trees = {t["name"]: t for t in trees["trees"]}
        self.model = model
        self.number = {name: i for i, name in enumerate(sorted(source["clipLengths"]))}
        self.layer = source["layers"][0]
        self.value = 0.0

    def state_value(self, state):
        tree = state["trees"][self.layer["motionSet"]]
        if tree.startswith("single:"):
            return float(self.number[tree[7:]])
        leaves = blendtree_reference.tree_leaves(self.trees[tree])
        lengths = [self.source["clipLengths"][leaf["clip"]] for leaf in leaves]
        params = {k: float(v) for k, v in self.model.params.items() if self.model.types[k] == "float"}
        _, weights = blendtree_reference.evaluate_tree(self.trees[tree], params, lengths)
        return sum(w * self.number[leaf["clip"]] for w, leaf in zip(weights, leaves))

    def step(self, blend):
        """After the model's step: a layer in transition saves its result
        each frame, and an interrupted transition blends from the result
        saved the frame before."""
        machine = self.model.machines[self.layer["stateMachine"]]
        states = machine.source["states"]
        source = self.value if machine.interrupted else self.state_value(states[machine.current])
        if machine.in_transition:
            self.value = (1.0 - blend) * source + blend * self.state_value(states[machine.next])
        else:
            self.value = self.state_value(states[machine.current])


def leaf_clip_names(source, trees):
    """The clip each leaf plays, in the controller's leaf order: layer by
    layer, each state's leaves of the layer's motion set."""
    by_name = {t["name"]: t for t in trees["trees"]}
    names = []
    for layer in source["layers"]:
        machine = source["stateMachines"][layer["stateMachine"]]
        for state in machine["states"]:
            tree = state["trees"][layer["motionSet"]]
            if tree is None:
                continue
            if tree.startswith("single:"):
                names.append(tree[7:])
            else:
                names += [node["clip"] for node in by_name[tree]["nodes"] if "clip" in node]
    return names


def check_transition(checks, where, stored, transition, ident):
    checks.equal(where + " destination", stored["m_DestinationState"], transition["destination"])
    checks.equal(where + " IDs", (stored["m_ID"], stored["m_UserID"]), (ident, ident + 1000))
    checks.close(where + " duration", stored["m_TransitionDuration"], f32(transition["duration"]))
    checks.close(where + " offset", stored["m_TransitionOffset"], f32(transition["offset"]))
    checks.equal(where + " flags", (stored["m_Atomic"], stored["m_CanTransitionToSelf"]),
                 (transition["atomic"], transition["canTransitionToSelf"]))
    conditions = [(c["m_ConditionMode"], c["m_EventID"], c["m_EventThreshold"], c["m_ExitTime"])
                  for c in stored["m_ConditionConstantArray"]]
    expected = [(c["mode"], 0 if c["param"] is None else sarvel_oracle.name_id(c["param"]), f32(c["threshold"]),
                 f32(c["exitTime"])) for c in transition["conditions"]]
    checks.equal(where + " conditions", conditions, expected)


def check_stored_controller(checks, reader, data, source, trees):
    """The controller the builder wrote, read by the outside reader, against
    its source: layers, states, transitions, conditions, parameter defaults,
    hash texts and the clip of every leaf."""
    path = os.path.join(data, "sharedassets0.assets")
    result = reader.read_file(path)
    reader.read_animators(path, result)
    stored = [o for o in result["objects"] if "controller" in o]
    checks.equal("stored controllers", len(stored), 1)
    if not stored:
        return
    controller = stored[0]["controller"]
    constant = controller["m_Controller"]
    checks.record(controller["m_ControllerSize"] > 0, "the stored controller size is 0")
    layers = constant["m_LayerArray"]
    checks.equal("stored layers", [(l["m_StateMachineIndex"], l["m_StateMachineMotionSetIndex"],
                                    l["m_DefaultWeight"], l["m_SyncedLayerAffectsTiming"]) for l in layers],
                 [(l["stateMachine"], l["motionSet"], f32(l["defaultWeight"]), l["synced"]) for l in source["layers"]])
    ident = 1
    for m, (machine, expected) in enumerate(zip(constant["m_StateMachineArray"], source["stateMachines"])):
        checks.equal("machine %d default and motion sets" % m, (machine["m_DefaultState"], machine["m_MotionSetCount"]),
                     (expected["default"], expected["motionSets"]))
        checks.equal("machine %d states" % m, len(machine["m_StateConstantArray"]), len(expected["states"]))
        for state, want in zip(machine["m_StateConstantArray"], expected["states"]):
            where = "state %s.%s" % (expected["name"], want["name"])
            checks.equal(where + " hashes", (state["m_NameID"], state["m_PathID"]),
                         (sarvel_oracle.name_id(want["name"]),
                          sarvel_oracle.name_id(expected["name"] + "." + want["name"])))
            checks.close(where + " speed", state["m_Speed"], f32(want["speed"]))
            checks.close(where + " cycle offset", state["m_CycleOffset"], f32(want["cycleOffset"]))
            checks.equal(where + " flags", (state["m_Loop"], state["m_Mirror"], state["m_IKOnFeet"]),
                         (want["loop"], want["mirror"], want["ikOnFeet"]))
            checks.equal(where + " transitions", len(state["m_TransitionConstantArray"]), len(want["transitions"]))
            for t, (got, transition) in enumerate(zip(state["m_TransitionConstantArray"], want["transitions"])):
                check_transition(checks, "%s transition %d" % (where, t), got, transition, ident)
                ident += 1
        checks.equal("machine %d any-state transitions" % m, len(machine["m_AnyStateTransitionConstantArray"]),
                     len(expected["anyState"]))
        for t, (got, transition) in enumerate(zip(machine["m_AnyStateTransitionConstantArray"], expected["anyState"])):
            check_transition(checks, "machine %d any-state transition %d" % (m, t), got, transition, ident)
            ident += 1
    values = constant["m_DefaultValues"]
    typed = {"float": values["m_FloatValues"], "int": values["m_IntValues"], "bool": values["m_BoolValues"],
             "trigger": values["m_BoolValues"]}
    entries = {v["m_ID"]: v for v in constant["m_Values"]["m_ValueArray"]}
    for parameter in source["parameters"]:
        entry = entries.get(sarvel_oracle.name_id(parameter["name"]))
        if entry is None:
            checks.record(False, "parameter %s is not stored" % parameter["name"])
            continue
        got = typed[parameter["type"]][entry["m_Index"]]
        want = parameter["default"]
        checks.equal("parameter %s default" % parameter["name"],
                     f32(got) if parameter["type"] == "float" else got,
                     f32(want) if parameter["type"] == "float" else want)
    texts = controller["m_TOS"]
    for parameter in source["parameters"]:
        checks.equal("hash text of %s" % parameter["name"], texts.get(sarvel_oracle.name_id(parameter["name"])),
                     parameter["name"])
    clips = {o["pathID"]: o for o in result["objects"] if o["classID"] == 74}
    clip_names = {}
    for entry in reader_clip_names(reader, path, result):
        clip_names[entry[0]] = entry[1]
    got = [clip_names.get(p["pathID"]) if p["fileID"] == 0 else None for p in controller["m_AnimationClips"]]
    checks.equal("clip of every leaf", got, leaf_clip_names(source, trees))
    checks.record(len(clips) == len(source["clipLengths"]), "%d clips stored" % len(clips))


def humanoid_paths(nodes):
    paths = []
    for node in nodes:
        parent = node["parent"]
        paths.append(node["name"] if parent < 0 else paths[parent] + "/" + node["name"])
    return paths


def check_stored_skeleton(checks, where, avatar, expected):
    """expected: (path, parent path or None, t, q, s) per transform, the
    root first; the skeleton may list them in any order after the root."""
    constant = avatar["m_Avatar"]
    nodes = constant["m_AvatarSkeleton"]["m_Node"]
    ids = constant["m_AvatarSkeleton"]["m_ID"]
    pose = constant["m_DefaultPose"]["m_X"]
    checks.equal(where + " node count", (len(nodes), len(ids), len(pose)), (len(expected),) * 3)
    index = {ident: i for i, ident in enumerate(ids)}
    for path, parent, t, q, scale in expected:
        i = index.get(sarvel_oracle.name_id(path))
        if i is None:
            checks.record(False, "%s: no node for %r" % (where, path))
            continue
        checks.equal(where + " text of " + path, avatar["m_TOS"].get(ids[i]), path)
        got_parent = nodes[i]["m_ParentId"]
        checks.equal(where + " parent of " + path, ids[got_parent] if got_parent >= 0 else None,
                     None if parent is None else sarvel_oracle.name_id(parent))
        for label, got, want in (("t", pose[i]["t"][:3], t), ("q", pose[i]["q"], q), ("s", pose[i]["s"][:3], scale)):
            for g, w in zip(got, want):
                checks.close("%s %s of %s" % (where, label, path), g, f32(w))
    return index


def check_stored_avatars(checks, reader, data, humanoid):
    """The avatars the builder wrote, read by the outside reader, against
    the hierarchies they were built over: every transform's node, path
    hash and text, parent and default pose; the generic avatar's root-motion
    bone; the humanoid's mapping of each human bone onto its transform and
    its human settings."""
    path = os.path.join(data, "sharedassets0.assets")
    result = reader.read_file(path)
    reader.read_animators(path, result)
    avatars = {o["avatar"]["m_Name"]: o["avatar"] for o in result["objects"] if "avatar" in o}
    checks.equal("stored avatars", sorted(avatars), ["Generic", "Humanoid"])
    if "Generic" in avatars:
        generic = avatars["Generic"]
        # Paths run from the topmost ancestor (the Driver) down, without it.
        index = check_stored_skeleton(checks, "Generic", generic, [
            ("Normal", None, [0, 0, 0], [0, 0, 0, 1], [1, 1, 1]),
            ("Normal/Body", "Normal", [0, 0, 0], [0, 0, 0, 1], [1, 1, 1]),
            ("Normal/Arm", "Normal", [0, 0, 0], [0, 0, 0, 1], [1, 1, 1])])
        checks.equal("Generic root-motion bone", generic["m_Avatar"]["m_RootMotionBoneIndex"],
                     index.get(sarvel_oracle.name_id("Normal/Body")))
    if "Humanoid" in avatars:
        human_avatar = avatars["Humanoid"]
        paths = humanoid_paths(humanoid)
        expected = [("", None, [5, 0, 0], [0, 0, 0, 1], [1, 1, 1])]
        expected += [(p, "" if n["parent"] < 0 else paths[n["parent"]], n["t"], n["q"], n["s"])
                     for p, n in zip(paths, humanoid)]
        check_stored_skeleton(checks, "Humanoid", human_avatar, expected)
        human = human_avatar["m_Avatar"]["m_Human"]
        skeleton_ids = human["m_Skeleton"]["m_ID"]
        mapped = [skeleton_ids[i] if 0 <= i < len(skeleton_ids) else None for i in human["m_HumanBoneIndex"]]
        checks.equal("Humanoid human bones", mapped, [sarvel_oracle.name_id(p) for p in paths])
        checks.close("Humanoid feet spacing", human["m_FeetSpacing"], f32(0.1))
        checks.close("Humanoid leg stretch", human["m_LegStretch"], f32(0.1))
        checks.record(human["m_Scale"] > 0, "Humanoid scale %r" % human["m_Scale"])
        checks.equal("Humanoid masses", len(human["m_HumanBoneMass"]), len(paths))


def reader_clip_names(reader, path, result):
    reader.read_clips(path, result)
    return [(o["pathID"], o["clip"]["m_Name"]) for o in result["objects"] if "clip" in o]


def run(args, work, checks, source, trees):
    text = player_scene.build_and_run(args.databuild, args.player, args.scene, work, FRAMES + 2)
    data = os.path.join(work, "Data")
    check = subprocess.run([sys.executable, args.reader, data], capture_output=True, text=True, timeout=300)
    if check.returncode != 0:
        raise SystemExit("the outside reader refused the Data folder:\n" + check.stdout + check.stderr)
    reader = clip_sources.load_reader(args.reader)
    check_stored_controller(checks, reader, data, source, trees)
    with open(os.path.join(args.sources, "skeleton-humanoid.json")) as f:
        check_stored_avatars(checks, reader, data, json.load(f)["nodes"])
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--player", required=True)
    parser.add_argument("--reader", required=True)
    parser.add_argument("--scene", required=True)
    parser.add_argument("--sources", required=True, help="the animation runtime's JSON sources")
    parser.add_argument("--keep", help="a folder to keep the run in")
    args = parser.parse_args()
    with open(os.path.join(args.sources, "controller.json")) as f:
        source = json.load(f)
    with open(os.path.join(args.sources, source["treeSource"])) as f:
        trees = json.load(f)
    kinds = {p["name"]: p["type"] for p in source["parameters"]}
    ids = transition_ids(source)
    models = {name: fsm_reference.Model(copy.deepcopy(source), trees) for name in CHARACTERS}
    bodies = {name: BodyModel(source, trees, models[name]) for name in CHARACTERS}

    def step(name, dt):
        results = models[name].step(dt)
        bodies[name].step(results[source["layers"][0]["stateMachine"]][2])
    checks = sarvel_oracle.Checks(1e-5)

    work = args.keep or tempfile.mkdtemp(prefix="animator-fsm-")
    try:
        text = run(args, work, checks, source, trees)
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)

    frames = 0
    slow_frames = 0
    fixed_steps = 0
    errors = [line for line in text.splitlines() if "rror" in line and "Animator" in line]
    for line in errors[:5]:
        checks.record(False, "the player reported: " + line)
    for line in text.splitlines():
        words = line.split(" ")
        if words[0] == "fixed" and len(words) == 3:
            step("Physics", float(words[2]))
            fixed_steps += 1
        elif words[0] == "cmd" and len(words) >= 3:
            frame, verb = int(words[1]), words[2]
            entry = source["timeline"][frame] if frame < len(source["timeline"]) else {}
            for model in models.values():
                if verb in ("float", "int", "bool", "trigger"):
                    name = words[3]
                    model.params[name] = entry["set"][name]
                elif verb == "goto":
                    jump = entry["goto"]
                    record = model.gotos[jump["layer"]]
                    # Scripts cross-fade from the transition's start.
                    record.update(state=sarvel_oracle.name_id(jump["state"]), normalized=f32(jump["normalizedTime"]),
                                  duration=f32(jump["duration"]), ttime=0.0)
                    model.machines[source["layers"][jump["layer"]]["stateMachine"]].active_goto = True
        elif words[0] == "frame" and len(words) == 4:
            dt, unscaled = float(words[2]), float(words[3])
            # A frame without scaled time runs no frame pass.
            if dt > 0:
                step("Normal", dt)
                step("Unscaled", unscaled)
            frames += 1
            slow_frames += 1 if f32(dt) != f32(unscaled) else 0
        elif words[0] == "layer" and len(words) == 14:
            frame, name, layer = int(words[1]), words[2], int(words[3])
            model = models[name]
            m = source["layers"][layer]["stateMachine"]
            machine = model.machines[m]
            states = machine.source["states"]
            where = "frame %d %s layer %d" % (frame, name, layer)
            path = lambda index: signed(sarvel_oracle.name_id(machine.source["name"] + "." + states[index]["name"]))
            checks.equal(where + " in transition", int(words[4]), int(machine.in_transition))
            checks.equal(where + " current state", int(words[5]), path(machine.current))
            checks.close(where + " current time", float(words[6]), machine.current_prev)
            checks.close(where + " current length", float(words[7]), machine.current_duration)
            if machine.in_transition:
                checks.equal(where + " next state", int(words[8]), path(machine.next))
                checks.close(where + " next time", float(words[9]), machine.next_prev)
                checks.close(where + " next length", float(words[10]), machine.next_duration)
            else:
                checks.equal(where + " no next state", words[8:11], ["0", "0", "0"])
            name_hash, user_hash = stored_transition(ids, m, machine)
            checks.equal(where + " transition", (int(words[11]), int(words[12])), (name_hash, user_hash))
            checks.close(where + " transition time", float(words[13]),
                         machine.transition_time if machine.in_transition else 0.0)
        elif words[0] == "body" and len(words) == 6:
            checks.close("frame %s %s Body x" % (words[1], words[2]), float(words[3]), bodies[words[2]].value, 1e-4)
        elif words[0] == "bools" and len(words) == 5:
            model = models[words[2]]
            checks.equal("frame %s %s bools" % (words[1], words[2]), [int(w) for w in words[3:]],
                         [int(bool(model.params[n])) for n in ("Grounded", "Jump")])
    checks.record(frames >= FRAMES, "the player printed %d frames of %d" % (frames, FRAMES))
    checks.record(slow_frames > 0, "no frame ran at the slower time scale")
    checks.record(fixed_steps > 0, "no fixed step ran")
    print("fsm_player_reference: %d frames, %d of them slowed, %d fixed steps" % (frames, slow_frames, fixed_steps))
    return checks.finish("fsm_player_reference")


if __name__ == "__main__":
    sys.exit(main())
