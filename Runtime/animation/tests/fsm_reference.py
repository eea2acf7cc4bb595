#!/usr/bin/env python3
"""The test controller's state machines on a 1/60 s clock (with a stretch of
1/30 s steps), run by this model of their evaluation and compared with the
probe step by step: state indices and transition IDs exactly, times, the
transition time and the blend factor within 1e-5.

The model: conditions of every mode; exit times with wrap and remainder;
transition durations in the source state's normalized time, less the part
of the frame before the exit time; offsets; triggers cleared when their
transition completes; any-state transitions first; interruption by lower
index only, none of atomic transitions; self transitions only when allowed;
jumps asked by scripts (a jump to an unknown state stays pending); the
automatic weights of each motion set. Arithmetic is rounded to single
precision after each operation, as the runtime computes."""

import json
import math
import struct
import sys

import blendtree_reference
import sarvel_oracle

IF, IFNOT, GREATER, LESS, EXIT, EQUALS, NOTEQUAL = 1, 2, 3, 4, 5, 6, 7
ANY_BASE, GOTO_ID = 20000, 30000


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def fmod1(x):
    return math.fmod(x, 1.0)


class Machine:
    def __init__(self, source, trees, lengths, index):
        self.source = source
        self.index = index
        self.trees = trees
        self.lengths = lengths
        self.current = source["default"]
        self.next = 0
        self.transition_id = 0
        self.current_prev = 0.0
        self.next_prev = 0.0
        self.current_duration = 0.0
        self.next_duration = 0.0
        self.transition_time = 0.0
        self.transition_duration = 0.0
        self.transition_offset = 0.0
        self.in_transition = False
        self.interrupted = False
        self.active_goto = False
        self.auto = [0.0] * source["motionSets"]


class Model:
    def __init__(self, source, trees):
        self.source = source
        self.params = {p["name"]: p["default"] for p in source["parameters"]}
        self.types = {p["name"]: p["type"] for p in source["parameters"]}
        self.trees = {t["name"]: t for t in trees["trees"]}
        self.machines = [Machine(m, self.trees, source["clipLengths"], i) for i, m in enumerate(source["stateMachines"])]
        self.layers = source["layers"]
        self.layer_weights = [layer["defaultWeight"] for layer in self.layers]
        self.gotos = [dict(state=None, normalized=0.0, duration=0.0, ttime=0.0, offset=0.0) for _ in self.layers]
        self.scratch_goto = dict(state=None, normalized=0.0, duration=0.0, ttime=0.0, offset=0.0)
        self.bool_names = [p["name"] for p in source["parameters"] if p["type"] in ("bool", "trigger")]

    # Blend trees of a state: (duration, leaf count) per motion set.
    def tree_result(self, name):
        if name is None:
            return None
        if name.startswith("single:"):
            return f32(self.source["clipLengths"][name[7:]]), 1
        tree = self.trees[name]
        lengths = [self.source["clipLengths"][leaf["clip"]] for leaf in blendtree_reference.tree_leaves(tree)]
        params = {k: float(v) for k, v in self.params.items() if self.types[k] == "float"}
        duration, weights = blendtree_reference.evaluate_tree(tree, params, lengths)
        return f32(duration), sum(1 for w in weights if w > 0)

    def state_trees(self, state, timing):
        results = [self.tree_result(name) for name in state["trees"]]
        duration = 0.0
        counts = [0] * len(results)
        for i, result in enumerate(results):
            if result is None:
                continue
            counts[i] = result[1]
            factor = 1.0
            for m in range(i + 1, len(results)):
                if results[m] is not None:
                    factor = f32(factor * f32(1.0 - timing[m]))
            duration = f32(duration + f32(f32(result[0] * timing[i]) * factor))
        return duration, counts

    def evaluate_state(self, machine, state, timing, goto, current):
        duration, counts = self.state_trees(state, timing)
        effective = f32(duration / abs(state["speed"]))
        delta = f32(self.dt / (effective if effective != 0 else 1.0))
        if machine.active_goto and goto["state"] == 0:
            time = f32(goto["normalized"] + f32(goto["offset"] / (effective if effective != 0 else 1.0)))
            previous = f32(time - delta)
            machine.active_goto = False
            goto["offset"] = 0.0
        else:
            previous = machine.current_prev if current else machine.next_prev
            time = f32(previous + delta)
        if current:
            machine.current_prev = time
            machine.current_duration = effective
        else:
            machine.next_prev = time
            machine.next_duration = effective
        return dict(time=time, previous=previous, counts=counts, duration=effective)

    def condition(self, c, out):
        mode = c["mode"]
        if mode == EXIT:
            e = f32(c["exitTime"])
            p, t = out["previous"], out["time"]
            if e > 1:
                return p < e and t >= e, f32(t - e)
            a, b = fmod1(p), fmod1(t)
            wrapped = a > b
            b2 = f32(b + 1) if wrapped else b
            a2 = f32(a - 1) if wrapped else a
            if a2 < e and b >= e:
                return True, f32(b - e)
            if a < e and b2 >= e:
                return True, f32(b2 - e)
            return False, None
        name = c["param"]
        if name not in self.params:
            return False, None
        kind, value = self.types[name], self.params[name]
        threshold = f32(c["threshold"])
        if mode in (IF, IFNOT):
            if kind not in ("bool", "trigger"):
                return False, None
            return (bool(value) if mode == IF else not value), None
        if mode in (GREATER, LESS):
            if kind not in ("float", "int"):
                return False, None
            v = f32(value)
            return (v > threshold if mode == GREATER else v < threshold), None
        if kind != "int":
            return False, None
        return (float(value) == threshold if mode == EQUALS else float(value) != threshold), None

    def conditions(self, transition, out):
        if not transition["conditions"]:
            return False, 0.0
        remainder = 0.0
        for c in transition["conditions"]:
            ok, r = self.condition(c, out)
            if c["mode"] == EXIT and r is not None:
                remainder = r
            if not ok:
                return False, remainder
        return True, remainder

    def transition(self, machine, state, tid):
        if tid < ANY_BASE:
            return state["transitions"][tid] if tid < len(state["transitions"]) else None
        if tid < GOTO_ID:
            any_state = machine.source["anyState"]
            return any_state[tid - ANY_BASE] if tid - ANY_BASE < len(any_state) else None
        return None

    def evaluate_machine(self, machine, timing, goto):
        states = machine.source["states"]
        was_in_transition = machine.in_transition
        start = machine.current
        current = states[start]
        out = self.evaluate_state(machine, current, timing, goto, True)
        running = self.transition(machine, current, machine.transition_id) if machine.in_transition else None
        sets = machine.source["motionSets"]
        machine.auto = [1.0 if out["counts"][m] > 0 else 0.0 for m in range(sets)]
        remainder = 0.0
        jumped = False
        if machine.active_goto:
            found = next((i for i, s in enumerate(states) if sarvel_oracle.name_id(s["name"]) == goto["state"] or
                          sarvel_oracle.name_id(machine.source["name"] + "." + s["name"]) == goto["state"]), -1)
            if found != -1:
                machine.active_goto = False
                machine.in_transition = True
                machine.next = found
                machine.transition_id = GOTO_ID
                machine.transition_duration = goto["duration"]
                machine.transition_offset = goto["normalized"]
                machine.transition_time = goto["ttime"]
                machine.next_prev = f32(goto["ttime"] + goto["normalized"])
                machine.interrupted = was_in_transition
                jumped = True
        if not jumped and machine.transition_id != GOTO_ID:
            in_transition = machine.in_transition
            atomic = in_transition and running is not None and running["atomic"]
            state_running = machine.transition_id < ANY_BASE
            fired = False
            for any_pass in (True, False):
                if fired or atomic:
                    break
                candidates = machine.source["anyState"] if any_pass else current["transitions"]
                count = len(candidates)
                if in_transition:
                    index = machine.transition_id if state_running else machine.transition_id - ANY_BASE
                    if any_pass:
                        count = count if state_running else min(index, count)
                    else:
                        count = min(index, count) if state_running else 0
                for t in range(count):
                    candidate = candidates[t]
                    ok, r = self.conditions(candidate, out)
                    if not ok:
                        continue
                    if not candidate["canTransitionToSelf"] and candidate["destination"] == start:
                        continue
                    machine.in_transition = True
                    machine.next = candidate["destination"]
                    machine.transition_id = t + (ANY_BASE if any_pass else 0)
                    machine.transition_duration = f32(candidate["duration"])
                    machine.transition_offset = f32(candidate["offset"])
                    machine.transition_time = 0.0
                    machine.interrupted = was_in_transition
                    machine.active_goto = True
                    goto["state"] = 0
                    goto["normalized"] = machine.transition_offset
                    goto["offset"] = f32(r * machine.current_duration)
                    remainder = r
                    fired = True
                    break
        blend = 0.0
        if not machine.in_transition:
            return out, blend
        if machine.transition_duration == 0:
            step = 1.0
        else:
            d = out["duration"]
            step = f32(f32(f32(self.dt / (d if d != 0 else 1.0)) - remainder) / machine.transition_duration)
        machine.transition_time = f32(machine.transition_time + step)
        blend = min(max(machine.transition_time, 0.0), 1.0)
        nxt = self.evaluate_state(machine, states[machine.next], timing, goto, False)
        for m in range(sets):
            has_current, has_next = out["counts"][m] > 0, nxt["counts"][m] > 0
            if not has_current and has_next:
                machine.auto[m] = blend
            elif has_current and not has_next:
                machine.auto[m] = f32(1.0 - blend)
        if machine.transition_time >= 1:
            finished = self.transition(machine, current, machine.transition_id)
            if finished is not None:
                for c in finished["conditions"]:
                    if c["mode"] == IF and self.types.get(c["param"]) == "trigger":
                        self.reset.add(c["param"])
            machine.in_transition = False
            machine.transition_time = machine.transition_id = 0
            machine.transition_duration = machine.transition_offset = 0.0
            machine.current = machine.next
            machine.interrupted = False
            machine.current_prev = machine.next_prev
            machine.current_duration = machine.next_duration
            blend = 1.0
        return out, blend

    def step(self, dt):
        self.dt = f32(dt)
        self.reset = set()
        results = []
        for s, machine in enumerate(self.machines):
            timing = [0.0] * max(m.source["motionSets"] for m in self.machines)
            goto = self.scratch_goto
            for l, layer in enumerate(self.layers):
                if layer["stateMachine"] != s:
                    continue
                if layer["motionSet"] == 0:
                    timing[0] = 1.0
                    goto = self.gotos[l]
                else:
                    timing[layer["motionSet"]] = self.layer_weights[l] if layer["synced"] else 0.0
            out, blend = self.evaluate_machine(machine, timing, goto)
            results.append((machine, out, blend))
        for name in self.reset:
            self.params[name] = False
        return results


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    source = json.load(open(sarvel_oracle.sources_path(args, "controller.json")))
    trees = json.load(open(sarvel_oracle.sources_path(args, source["treeSource"])))
    model = Model(source, trees)
    rows = sarvel_oracle.run_probe(args, "fsm")
    machine_rows = {(int(r[1]), int(r[2])): r for r in rows if r[0] == "sm"}
    bool_rows = {int(r[1]): r for r in rows if r[0] == "bools"}
    checks = sarvel_oracle.Checks(1e-5)
    for step, entry in enumerate(source["timeline"]):
        for name, value in entry.get("set", {}).items():
            model.params[name] = value
        if "goto" in entry:
            jump = entry["goto"]
            record = model.gotos[jump["layer"]]
            record.update(state=sarvel_oracle.name_id(jump["state"]), normalized=f32(jump["normalizedTime"]),
                          duration=f32(jump["duration"]), ttime=f32(jump["transitionTime"]))
            model.machines[source["layers"][jump["layer"]]["stateMachine"]].active_goto = True
        results = model.step(entry["dt"])
        for s, (machine, out, blend) in enumerate(results):
            row = machine_rows.get((step, s))
            if row is None:
                checks.record(False, f"step {step} machine {s} was not probed")
                continue
            where = f"step {step} machine {s}"
            checks.equal(f"{where} current", int(row[3]), machine.current)
            checks.equal(f"{where} next", int(row[4]), machine.next)
            checks.equal(f"{where} transition ID", int(row[5]), machine.transition_id)
            checks.equal(f"{where} in transition", int(row[6]), int(machine.in_transition))
            got = [float(v) for v in row[7:]]
            expected = [out["time"], out["previous"], machine.current_prev, machine.next_prev,
                        machine.transition_time, blend, machine.current_duration, machine.next_duration] + machine.auto
            labels = ["time", "previous time", "current time", "next time", "transition time", "blend factor",
                      "current duration", "next duration"] + [f"auto weight {m}" for m in range(len(machine.auto))]
            for label, g, e in zip(labels, got, expected):
                checks.close(f"{where} {label}", g, e)
        bools = bool_rows.get(step)
        expected_bools = [int(bool(model.params[name])) for name in model.bool_names]
        checks.equal(f"step {step} bools", [int(v) for v in bools[2:]] if bools else None, expected_bools)
    # The timeline must have taken every kind of transition somewhere.
    ids = {int(r[5]) for r in rows if r[0] == "sm"}
    checks.record(GOTO_ID in ids and any(ANY_BASE <= i < GOTO_ID for i in ids) and any(0 < i < ANY_BASE for i in ids),
                  f"the timeline took transitions {sorted(ids)} only")
    return checks.finish("fsm_reference")


if __name__ == "__main__":
    sys.exit(main())
