#!/usr/bin/env python3
"""An animator's whole frame without the component, against Python. The
probe binds the test controller to three avatars in the Animator's order
and runs its timeline through the state machines, the layers and the
avatar pass; this checks:

- "chain" (the 20-node generic chain, nodes 1-4 placed by the test clips'
  curves, layer 1 masked to nodes 1 and 3, the last layer additive): the
  position values against the layer model of layers_reference.py (masked
  override, additive with the clip's first frame subtracted, synced timing,
  the frozen result of an interrupted transition), within 1e-4, and the
  global pose against the composition of those positions over the chain's
  bind pose;
- "generic" (the same chain playing the eight generic clips of a 20-bone
  character, 100 streamed and 50 dense curves each, leaf k clip k mod 8):
  the same over its 49 position values (the first 19 nodes 1-19's) and
  three floats, layer 1 masked to the even values of each kind, and the
  controller parameter "Y", which the first float drives, equal to that
  float after the layers;
- "humanoid" and "tall" (the two test humanoids playing the motion
  clips; retarget_reference.py checks their retargeting): the human pose's
  muscles after the layers against the same layer model over the clips'
  muscle curves (mirrored leaves mirrored, the additive layer's clips less
  their first frame, the masked layer's body mask keeping muscles 21-32
  and the body root out, interrupted transitions blending out their frozen
  pose), within 1e-5, and the motion's gravity weight, which the clips'
  first muscle curve drives, against the motion blend (each layer's leaves
  and frozen slot weighted and normalised, the layers over each other by
  their weights, the additive one added), within 1e-5; on "tall",
  whose root stands above the hips, after IK the feet and the left hand
  on their goals (weight 1, within reach) within 1e-4 (the stock
  humanoid's human skeleton starts at its hips, so the body root is
  written over the hips node, and the IK pass's goals are not its feet's);
- for every run: no heap call in the steps after bind, and eight copies on
  one worker and on six with copy 0's outputs."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sarvel_oracle  # noqa: E402
from clip_reference import f32, f32_keys, hermite  # noqa: E402
from humanpose_reference import mirror as mirror_pose  # noqa: E402
from layers_reference import Clip, LayerModel, clip_time, parse_layer  # noqa: E402
from retarget_reference import (BODY, LEFT_FOOT, LEFT_HAND, LEFT_LOWER_ARM, LEFT_LOWER_LEG,  # noqa: E402
                                LEFT_UPPER_ARM, LEFT_UPPER_LEG, RIGHT_FOOT, RIGHT_LOWER_LEG, RIGHT_UPPER_LEG,
                                Humanoid, close_rotation, close_vector, distance, globals_of,
                                human_steps, xforms)

CHAIN_POSITIONS = 4
GENERIC_POSITIONS = 49
GENERIC_FLOATS = 3
GENERIC_CLIPS = 8
# Muscle m sits in slot 42 + m of a muscle clip.
MUSCLE_SLOT = 42
MUSCLES = 52
# The masked layer's body mask leaves these muscles to the layers below.
UNMASKED = range(21, 33)
IDENTITY = ((0.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 1.0))


class MuscleClip:
    """A motion clip's muscles for the layer model: 0 where it has no curve."""

    def __init__(self, clip, curve_sets):
        curve_set = curve_sets[clip["curveSet"]]
        self.model = self
        self.start, self.stop = f32(curve_set["start"]), f32(curve_set["stop"])
        self.loop = bool(clip.get("loop", False))
        self.cycle_offset = clip.get("cycleOffset", 0.0)
        self.curves = [f32_keys(c["keys"]) for c in curve_set["curves"]]
        self.slots = {int(slot): curve for slot, curve in curve_set["slots"].items()}
        self.start_values = self.sample(self.start)

    def sample(self, t):
        return [hermite(self.curves[self.slots[MUSCLE_SLOT + m]], t) if MUSCLE_SLOT + m in self.slots else 0.0
                for m in range(MUSCLES)]

    def mirror(self, muscles):
        pose = {"x": [IDENTITY] * 5, "m": list(muscles), "l": [0.0] * 20, "r": [0.0] * 20}
        return mirror_pose(pose)["m"]

    def gravity(self, t):
        """The gravity weight the probe binds to the first muscle's curve."""
        return hermite(self.curves[self.slots[MUSCLE_SLOT]], t)

# Goal -> (end bone, middle bone, top bone).
LIMBS = {0: (LEFT_FOOT, LEFT_LOWER_LEG, LEFT_UPPER_LEG), 1: (RIGHT_FOOT, RIGHT_LOWER_LEG, RIGHT_UPPER_LEG),
         2: (LEFT_HAND, LEFT_LOWER_ARM, LEFT_UPPER_ARM)}


def load_clips(args, name):
    with open(sarvel_oracle.sources_path(args, name)) as f:
        return {c["name"]: Clip(c) for c in json.load(f)["clips"]}


def check_chain(args, rows, checks, run="chain"):
    """A generic run over the 20-node chain: "chain" with the test clips
    "walk" and "offset", "generic" with the eight generic clips."""
    controller = json.load(open(sarvel_oracle.sources_path(args, "controller.json")))
    chain = json.load(open(sarvel_oracle.sources_path(args, "skeleton-chain.json")))
    floats = 0
    if run == "chain":
        by_name = load_clips(args, "clips.json")
        clips = [by_name["walk"], by_name["offset"]]
        positions = CHAIN_POSITIONS
    else:
        floats = GENERIC_FLOATS
        by_name = load_clips(args, "genericclips.json")
        clips = [by_name["generic%d" % k] for k in range(GENERIC_CLIPS)]
        positions = GENERIC_POSITIONS
        checks.equal("generic clips' curves", sorted({(c.model.dense_count, c.curves) for c in clips}), [(50, 150)])
    layer_count = len(controller["layers"])
    nodes = chain["nodes"]
    parents = [n["parent"] for n in nodes]
    bind = [(tuple(n["t"]) + (0.0,), tuple(n["q"]), tuple(n["s"]) + (1.0,)) for n in nodes]
    # Value i comes from curve i: the positions' coordinates, then the floats.
    count = 3 * positions + floats
    mapped = min(positions, len(nodes) - 1)
    defaults = [float(nodes[1 + i // 3]["t"][i % 3]) if i // 3 < mapped else 0.0 for i in range(3 * positions)]
    defaults += [0.0] * floats
    masks = [[True] * count for _ in range(layer_count)]
    if layer_count > 1:
        masks[1] = [(i // 3) % 2 == 0 for i in range(3 * positions)] + [f % 2 == 0 for f in range(floats)]
    # A position comes from curves 3p to 3p + 2 when the clip has them all.
    played = set()

    def clip_of(k):
        played.add(k % len(clips))
        return clips[k % len(clips)]

    model = LayerModel(clip_of, defaults, masks, layer_count - 1,
                       lambda clip, i: (3 * (i // 3) + 2 if i < 3 * positions else i) < clip.curves)
    steps = {}
    for row in section(rows, run):
        if row[0] in ("layer", "values", "pose", "parameter"):
            steps.setdefault(int(row[2] if row[0] != "layer" else row[1]), []).append(row)
    layer_rows_seen = 0
    driven = 0
    for step in sorted(steps):
        layers = [r for r in steps[step] if r[0] == "layer"]
        layer_rows_seen += len(layers)
        values = [r for r in steps[step] if r[0] == "values"]
        poses = [r for r in steps[step] if r[0] == "pose"]
        parameters = [r for r in steps[step] if r[0] == "parameter"]
        if not values or not poses:
            continue
        _, output = model.step(layers)
        if floats:
            driven += 1
            checks.equal(f"{run} step {step} driven parameter", [r[3] for r in parameters], ["Y"])
            close_vector(checks, f"{run} step {step} parameter Y", [float(r[4]) for r in parameters],
                         [output[3 * positions]], 1e-5)
        got = [float(w) for w in values[0][3:]]
        checks.equal(f"{run} step {step} value count", len(got), count)
        close_vector(checks, f"{run} step {step} positions", got, output)
        local = list(bind)
        local[0] = ((0.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 1.0))
        for p in range(mapped):
            local[1 + p] = (tuple(got[3 * p:3 * p + 3]) + (0.0,), bind[1 + p][1], bind[1 + p][2])
        for node, (want, pose) in enumerate(zip(globals_of(parents, local), xforms(poses[0][3:]))):
            close_vector(checks, f"{run} step {step} node {node} position", pose[0][:3], want[0][:3])
            close_rotation(checks, f"{run} step {step} node {node} rotation", pose[1], want[1])
    checks.record(model.interrupted_steps > 0, f"{run}: the timeline interrupts no transition")
    checks.record(layer_rows_seen > 0, f"no layer lines for {run}")
    if run == "generic":
        checks.record(len(played) == GENERIC_CLIPS, f"generic: only clips {sorted(played)} played")
        checks.record(driven > 0, "generic: no driven parameter lines")


def section(rows, run):
    """The lines copy 0 of a run printed: those up to its "evaluated" line,
    after the run before it."""
    out = []
    for row in rows:
        if row[0] == "evaluated":
            if row[1] == run:
                return out
            out = []
        elif row[0] not in ("scale", "bone", "parents", "workers"):
            out.append(row)
    return []


def check_muscles(args, rows, run, checks):
    """The human pose's muscles after the layers against the layer model
    over the motion clips' muscle curves (mirrored leaves mirrored, the
    additive layer's clips less their first frame's muscles)."""
    motion = json.load(open(sarvel_oracle.sources_path(args, "motionclips.json")))
    controller = json.load(open(sarvel_oracle.sources_path(args, "controller.json")))
    by_name = {c["name"]: MuscleClip(c, motion["curveSets"]) for c in motion["clips"]}
    walk, turn = by_name["loop"], by_name["offset"]
    layer_count = len(controller["layers"])
    masks = [[True] * MUSCLES for _ in range(layer_count)]
    if layer_count > 1:
        masks[1] = [m not in UNMASKED for m in range(MUSCLES)]
    model = LayerModel(lambda k: walk if k % 2 == 0 else turn, [0.0] * MUSCLES, masks, layer_count - 1,
                       lambda clip, i: True)
    steps = {}
    for row in section(rows, run):
        if row[0] == "layer" or (row[0] == "human" and row[1] == run):
            steps.setdefault(int(row[1] if row[0] == "layer" else row[2]), []).append(row)
    mirrored = 0
    for step in sorted(steps):
        layers = [r for r in steps[step] if r[0] == "layer"]
        human = [r for r in steps[step] if r[0] == "human"]
        _, output = model.step(layers)
        mirrored += model.mirrored
        close_vector(checks, f"{run} step {step} muscles", [float(w) for w in human[0][27:]], output, 1e-5)
    checks.record(model.interrupted_steps > 0, f"{run}: the timeline interrupts no transition")
    checks.record(mirrored > 0, f"{run}: no mirrored leaf")


class GravityModel:
    """The motion's gravity weight through the layers: a clip's is its
    value of the gravity curve, on the additive layer too; a layer's the weighted mean of its slots (the frozen slot of an
    interrupted transition among them), saved while in transition, and
    left as the layer before it set it when the layer has no slot; layer 0
    sets the output, the others move it by their weight (adding it on the
    additive layer), but for the masked layer, whose body mask leaves out
    the body root."""

    def __init__(self, clip_of, additive_layer, rootless_layer):
        self.clip_of = clip_of
        self.additive_layer = additive_layer
        self.rootless_layer = rootless_layer
        self.saved = {}
        self.scratch = 0.0

    def step(self, layers):
        out = 0.0
        for row in layers:
            l, interrupted, in_transition, b, auto, layer_weight, current, following = parse_layer(row)
            additive = l == self.additive_layer
            slots = []
            if interrupted:
                slots.append((self.saved.get(l, 0.0), 1.0 - b))

            def sample(state, factor):
                for clip_index, weight, reverse, cycle, _ in state["leaves"]:
                    clip = self.clip_of(clip_index)
                    t = clip_time(clip, clip.loop, state["time"], f32(cycle + clip.cycle_offset), reverse)
                    slots.append((clip.gravity(t), weight * factor))

            if not interrupted:
                sample(current, 1.0 - b if following["leaves"] else 1.0)
            sample(following, b if (current["leaves"] or interrupted) else 1.0)
            if len(slots) == 1 and abs(slots[0][1] - 1.0) < 1e-6:
                self.scratch = slots[0][0]
            elif slots:
                total = sum(w for _, w in slots)
                self.scratch = sum(w * g for g, w in slots) / total if total > 0 else 0.0
            if in_transition:
                self.saved[l] = self.scratch
            weight = layer_weight * auto
            if l == 0:
                out = self.scratch if slots else 0.0
            elif weight > 0 and l != self.rootless_layer:
                out = out + weight * self.scratch if additive else out + weight * (self.scratch - out)
        return out


def check_gravity(args, rows, run, checks):
    motion = json.load(open(sarvel_oracle.sources_path(args, "motionclips.json")))
    controller = json.load(open(sarvel_oracle.sources_path(args, "controller.json")))
    by_name = {c["name"]: MuscleClip(c, motion["curveSets"]) for c in motion["clips"]}
    walk, turn = by_name["loop"], by_name["offset"]
    model = GravityModel(lambda k: walk if k % 2 == 0 else turn, len(controller["layers"]) - 1, 1)
    steps = {}
    for row in section(rows, run):
        if row[0] == "layer" or (row[0] == "gravity" and row[1] == run):
            steps.setdefault(int(row[1] if row[0] == "layer" else row[2]), []).append(row)
    seen = set()
    for step in sorted(steps):
        layers = [r for r in steps[step] if r[0] == "layer"]
        gravity = [float(r[3]) for r in steps[step] if r[0] == "gravity"]
        want = model.step(layers)
        checks.equal(f"{run} step {step} gravity lines", len(gravity), 1)
        close_vector(checks, f"{run} step {step} gravity weight", gravity, [want], 1e-5)
        seen.add(round(want, 3))
    checks.record(len(seen) > 10, f"{run}: the gravity weight hardly changes ({len(seen)} values)")


def check_goals(rows, run, checks):
    body = Humanoid(rows, run)
    if not body.has_root:
        return
    by_step = human_steps(rows, run)
    reached = 0
    for step in sorted(by_step):
        lines = by_step[step]
        goals = [float(w) for w in lines["goals"][3:]]
        before = globals_of(body.parents, xforms(lines["retarget"][3:]))
        after = globals_of(body.parents, xforms(lines["ik"][3:]))
        for goal, (end, middle, top) in LIMBS.items():
            target, weight = goals[4 * goal:4 * goal + 3], goals[4 * goal + 3]
            reach = distance(body.position(before, top), body.position(before, middle)) + \
                distance(body.position(before, middle), body.position(before, end))
            if weight != 1.0 or distance(body.position(before, top), target) > 0.999 * reach:
                continue
            reached += 1
            close_vector(checks, f"{run} step {step} {BODY[end][0]} on its goal", body.position(after, end)[:3],
                         target)
    checks.record(reached > len(by_step), f"{run}: too few goals within reach ({reached})")


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    rows = sarvel_oracle.run_probe(args, "evaluate")
    checks = sarvel_oracle.Checks(1e-4)
    check_chain(args, rows, checks)
    check_chain(args, rows, checks, "generic")
    for run in ("humanoid", "tall"):
        check_muscles(args, rows, run, checks)
        check_gravity(args, rows, run, checks)
        check_goals(rows, run, checks)
    for run in ("chain", "generic", "humanoid", "tall"):
        evaluated = [r for r in rows if r[0] == "evaluated" and r[1] == run]
        checks.equal(f"{run} evaluated lines", len(evaluated), 1)
        for r in evaluated:
            checks.equal(f"{run} heap calls after bind", int(r[3]), 0)
        workers = {int(r[2]): r for r in rows if r[0] == "workers" and r[1] == run}
        checks.equal(f"{run} worker runs", sorted(workers), [1, 6])
        for count, r in workers.items():
            checks.equal(f"{run} on {count} workers: copies like copy 0", int(r[4]), int(r[3]))
            checks.equal(f"{run} on {count} workers: heap calls", int(r[5]), 0)
    return checks.finish("evaluate_reference")


if __name__ == "__main__":
    sys.exit(main())
