#!/usr/bin/env python3
"""The layer pass against a model of it: the probe runs the test
controller's timeline, its state machines choosing each layer's leaves
(the fsm oracle checks them), and every leaf plays a test clip into twelve
float values. Here the clips are sampled from their JSON keys, the slots
of each layer weighted (the current state's by 1 - b and the next state's
by b during a transition, an interrupted transition's frozen result by
1 - b), blended with the defaults taking the weight left below 1, an
additive layer's clips taken as differences from their first frame, and
the layers combined in order (override or additive by the layer's weight,
layer 1 masked to the even values) over the defaults; values no layer
writes take their default. The clip records' times and weights and the
output values must match within 1e-4."""

import json
import math
import sys

import sarvel_oracle
from clip_reference import ClipModel, f32, hermite, f32_keys

VALUE_COUNT = 12


def clip_time(model, loop, time, offset, reverse):
    whole_fraction = math.modf(f32(time + offset))[0]
    u = whole_fraction if loop else min(max(time, 0.0), 1.0)
    if reverse:
        u = 1.0 - u
    return f32(model.start + f32(model.stop - model.start) * u)


def parse_state(fields):
    time, previous, count = float(fields[0]), float(fields[1]), int(fields[2])
    leaves = []
    for k in range(count):
        at = 3 + 5 * k
        leaves.append((int(fields[at]), float(fields[at + 1]), fields[at + 2] == "1", float(fields[at + 3]),
                       fields[at + 4] == "1"))
    return {"time": time, "previous": previous, "leaves": leaves}, fields[3 + 5 * count:]


def parse_layer(row):
    """A layer line: the layer, whether its transition is interrupted and
    whether it is in one, the blend factor, auto weight and layer weight,
    the current and next state."""
    current, rest = parse_state(row[8:])
    following, _ = parse_state(rest)
    return (int(row[2]), row[3] == "1", row[4] == "1", float(row[5]), float(row[6]), float(row[7]), current,
            following)


class Clip:
    def __init__(self, source):
        self.model = ClipModel(source)
        self.loop = bool(source["loop"])
        self.curves = len(source["curves"])
        self.start_values = []
        for curve in source["curves"]:
            keys = f32_keys(curve["keys"])
            if curve["kind"] == "constant" or not keys:
                self.start_values.append(f32(curve["keys"][0]["v"]) if curve["keys"] else 0.0)
            else:
                self.start_values.append(hermite(keys, self.model.start))


class LayerModel:
    """The layer pass over value_count values: steps the saved results of
    interrupted transitions from one step's layer lines to the next.
    has(clip, i) tells whether the clip drives value i. A clip may carry
    its own cycle offset (cycle_offset) and mirror its values for a
    mirrored leaf (mirror)."""

    def __init__(self, clip_of, defaults, layer_masks, additive_layer, has):
        self.clip_of = clip_of
        self.defaults = defaults
        self.count = len(defaults)
        self.layer_masks = layer_masks
        self.additive_layer = additive_layer
        self.has = has
        self.saved = [[0.0] * self.count for _ in layer_masks]
        self.saved_mask = [[False] * self.count for _ in layer_masks]
        self.interrupted_steps = 0
        self.mirrored = 0

    def step(self, layers):
        """The clip records (clip, layer, weight, previous time, time) and
        the output values of one step's layer lines."""
        count, defaults = self.count, self.defaults
        expected_records = []
        output = [0.0] * count
        unwritten = [True] * count
        for row in layers:
            l, interrupted, in_transition, b, auto, layer_weight, current, following = parse_layer(row)
            additive = l == self.additive_layer
            self.interrupted_steps += interrupted
            slots = []
            mask = [False] * count
            if interrupted:
                slots.append((list(self.saved[l]), 1.0 - b))
                mask = [m or s for m, s in zip(mask, self.saved_mask[l])]

            def sample(state, factor):
                for clip_index, weight, reverse, cycle, mirror in state["leaves"]:
                    clip = self.clip_of(clip_index)
                    cycle = f32(cycle + getattr(clip, "cycle_offset", 0.0))
                    t = clip_time(clip.model, clip.loop, state["time"], cycle, reverse)
                    t_previous = clip_time(clip.model, clip.loop, state["previous"], cycle, reverse)
                    sampled = clip.model.sample(t)
                    if mirror and hasattr(clip, "mirror"):
                        sampled = clip.mirror(sampled)
                        self.mirrored += 1
                    values = [sampled[i] if self.has(clip, i) else defaults[i] for i in range(count)]
                    for i in range(count):
                        if self.has(clip, i):
                            mask[i] = True
                            if additive:
                                values[i] -= clip.start_values[i]
                    slots.append((values, weight * factor))
                    expected_records.append((clip_index, l, weight * factor, t_previous, t))

            if not interrupted:
                sample(current, 1.0 - b if following["leaves"] else 1.0)
            sample(following, b if (current["leaves"] or interrupted) else 1.0)

            if len(slots) == 1 and abs(slots[0][1] - 1.0) < 1e-6:
                layer_values = list(slots[0][0])
            elif slots:
                total = sum(w for _, w in slots)
                layer_values = []
                for i in range(count):
                    v = sum(w * values[i] for values, w in slots)
                    if not additive and total < 1.0:
                        v += (1.0 - total) * defaults[i]
                    layer_values.append(v)
            else:
                layer_values = list(defaults)
            if in_transition:
                for i in range(count):
                    if mask[i]:
                        self.saved[l][i] = layer_values[i]
                self.saved_mask[l] = list(mask)

            mask = [m and k for m, k in zip(mask, self.layer_masks[l])]
            weight = 1.0 if l == 0 else layer_weight * auto
            for i in range(count):
                if not mask[i]:
                    continue
                base = defaults[i] if unwritten[i] else output[i]
                v = layer_values[i]
                if additive:
                    output[i] = base + weight * v
                else:
                    output[i] = v if weight >= 1.0 else base + weight * (v - base)
                unwritten[i] = False
        output = [defaults[i] if unwritten[i] else output[i] for i in range(count)]
        return expected_records, output


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    clips_source = json.load(open(sarvel_oracle.sources_path(args, "clips.json")))
    controller = json.load(open(sarvel_oracle.sources_path(args, "controller.json")))
    by_name = {c["name"]: Clip(c) for c in clips_source["clips"]}
    walk, offset = by_name["walk"], by_name["offset"]
    layer_count = len(controller["layers"])
    defaults = [f32(0.1 * i - 0.3) for i in range(VALUE_COUNT)]
    layer_masks = [[True] * VALUE_COUNT for _ in range(layer_count)]
    if layer_count > 1:
        layer_masks[1] = [i % 2 == 0 for i in range(VALUE_COUNT)]
    model = LayerModel(lambda k: walk if k % 2 == 0 else offset, defaults, layer_masks, layer_count - 1,
                       lambda clip, i: i < clip.curves)

    rows = sarvel_oracle.run_probe(args, "layers")
    steps = {}
    for row in rows:
        steps.setdefault(int(row[1]), []).append(row)
    checks = sarvel_oracle.Checks(1e-4)
    for step in sorted(steps):
        layers = [r for r in steps[step] if r[0] == "layer"]
        records = [r for r in steps[step] if r[0] == "record"]
        values_row = [r for r in steps[step] if r[0] == "values"]
        checks.equal(f"step {step} layer lines", len(layers), layer_count)
        expected_records, output = model.step(layers)
        checks.equal(f"step {step} records", len(records), len(expected_records))
        for got, want in zip(records, expected_records):
            where = f"step {step} record of clip {want[0]}"
            checks.equal(f"{where} index", int(got[2]), want[0])
            checks.equal(f"{where} layer", int(got[3]), want[1])
            for name, g, e in zip(("weight", "previous time", "time"), got[4:7], want[2:5]):
                checks.close(f"{where} {name}", float(g), e)
        checks.equal(f"step {step} values lines", len(values_row), 1)
        for i, g in enumerate(values_row[0][2:] if values_row else []):
            checks.close(f"step {step} value {i}", float(g), output[i])
    checks.record(model.interrupted_steps > 0, "the timeline interrupts no transition")
    return checks.finish("layers_reference")


if __name__ == "__main__":
    sys.exit(main())
