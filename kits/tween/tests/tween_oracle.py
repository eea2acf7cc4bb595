#!/usr/bin/env python3
"""Replays the tween table and checks the tweens scene's log against it.

    tween_oracle.py CASES LOG [OTHER_LOG]

CASES is cases/tweens.json; LOG the player's output with the probe's lines
("probe {json}"). The model (twine_model.py) is stepped with the clocks the
probe logged: per frame its fixed steps, the update pass with the frame's
delta time, the real-time pass with the difference of real time, and the
late update pass; then the frame's values are compared and the frame's
control calls made, as the probe makes them at the end of each frame.

Continuous values must agree within 1e-6 relative or 1e-6 absolute,
whichever is larger (a rotation up to its sign); integers, texts and
Color32 bytes exactly. Callbacks must agree exactly, frame and order within
each pass. The clock is checked too: one refresh a frame, real time 1/60 s
further each frame. With OTHER_LOG (the same scene on the other member
road), the probe's lines of both logs must be the same.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import twine_model as model  # noqa: E402
from ease_table import f32  # noqa: E402

MEMBER_TYPES = {
    "position": "Vector3", "localPosition": "Vector3", "localScale": "Vector3",
    "rotation": "Quaternion", "localRotation": "Quaternion",
}
FIELD_TYPES = {
    "float": "float", "int": "int", "vector2": "Vector2", "vector3": "Vector3", "vector4": "Vector4",
    "quaternion": "Quaternion", "color": "Color", "color32": "Color32", "rect": "Rect", "string": "string",
}


def probe_lines(path):
    lines = []
    with open(path, errors="replace") as log:
        for text in log:
            at = text.find("probe {")
            if at >= 0:
                lines.append(json.loads(text[at + len("probe "):]))
    return lines


def member_type(row):
    if row["target"] == "QuadMaterial":
        return "float" if row.get("plugin") == "MaterialFloat" else "Color"
    if row.get("member", "position") in MEMBER_TYPES:
        return MEMBER_TYPES[row.get("member", "position")]
    for prefix, kind in sorted(FIELD_TYPES.items(), key=lambda item: -len(item[0])):
        if row["member"].startswith(prefix):
            return kind
    raise ValueError("no type for member " + row["member"])


def storage_key(row):
    """Where the row's member lives in the model."""
    if row["target"] == "QuadMaterial":
        if row.get("plugin") == "MaterialFloat":
            return (row["target"], row["shaderProperty"])
        return (row["target"], row.get("colorName", "_Color"))
    return (row["target"], row.get("member", "position"))


def typed(kind, value):
    if value is None:
        return None
    if kind in ("float",):
        return f32(value)
    if kind in ("int", "string"):
        return value
    if kind == "Quaternion" and len(value) == 3:
        return model.euler_to_quaternion(value)
    if kind == "Color32":
        return [int(x) for x in value]
    return [f32(x) for x in value]


def make_plugin(row):
    kind = member_type(row)
    plugin = row.get("plugin")
    relative = row.get("relative", False)
    member = row["member"]
    end = row.get("end")
    if plugin in ("Vector3X", "Vector3Y", "Vector3Z"):
        return model.ComponentPlugin(member, end, relative, "XYZ".index(plugin[-1]))
    if plugin == "Integer":
        return model.IntegerPlugin(member, end, relative)
    if plugin == "MaterialColor":
        return model.MaterialColorPlugin(member, end, relative, row.get("colorName", "_Color"))
    if plugin == "MaterialFloat":
        return model.MaterialFloatPlugin(member, end, relative, row["shaderProperty"])
    if plugin == "Quaternion" or kind == "Quaternion":
        return model.QuaternionPlugin(member, end, relative, row.get("keepFullTurns", False))
    if end is None and kind != "float":
        return None
    return {
        "Vector2": model.VectorPlugin, "Vector3": model.VectorPlugin, "Vector4": model.Vector4Plugin,
        "Color": model.ColorPlugin, "Color32": model.Color32Plugin, "Rect": model.RectPlugin,
        "string": model.StringPlugin, "int": model.IntegerPlugin,
    }.get(kind, model.FloatPlugin)(member, end if end is not None else 0, relative)


# The probe's checks of parameters that leave nothing to tween.
CHECKS = ("null target", "no property", "null end value", "unknown member", "wrong value type",
          "speed 0 ends at once", "infinite change ends at once")
CALLBACKS = ("start", "loop", "complete", "pause", "play", "rewound", "overwritten")


class Replay:
    """The model stepped through a table's frames; the rows are table[rows]."""

    def __init__(self, table, rows="tweens"):
        self.table = table
        self.rows = table[rows]
        self.log = model.Callbacks()
        self.world = model.World(self.log)
        self.tweens = {}
        self.sequences = {}
        self.sequence_rows = table.get("sequences", [])
        self.durations = []
        self.control_results = []
        for row in self.rows:
            for member in [row] + [dict(extra, target=row["target"]) for extra in row.get("extraProps", [])]:
                key = storage_key(member)
                kind = member_type(member)
                self.world.member_types[key] = kind
                if "set" in member or key not in self.world.members:
                    self.world.members[key] = typed(kind, member.get("set", default_value(kind)))

    def create(self):
        for row in self.rows:
            callbacks = set(CALLBACKS) | ({"update"} if row.get("logUpdates") else set())
            plugin = self.make_plugin(row) if row["target"] != "null" else None
            plugins = [plugin] if plugin is not None else []
            for extra in row.get("extraProps", []):
                prop = dict(extra, target=row["target"])
                plugins.append(make_plugin(prop))
            tween = model.Tweener(self.world, row["id"], row["target"], row.get("duration", 1), row, plugins,
                                  callbacks)
            self.tweens[row["id"]] = tween
            if tween.is_empty:
                continue
            self.world.add(tween)
            if tween.is_from and not tween.is_paused:
                tween.update(0, True, True, False, True)
        for row in self.sequence_rows:
            self.sequences[row["id"]] = self.make_sequence(row)
        take_over = self.table.get("takeOver")
        if take_over:
            frame, adopting, adopted = take_over

            def adopt():
                if self.log.frame != frame:
                    return
                adopter = model.Sequence(self.world, "adopter", {}, CALLBACKS)
                adopter.append(self.tweens[adopted])
                adopter.play()
                self.durations.append({"seq": "adopter", "duration": adopter.duration})
            self.tweens[adopting].hooks["update"] = adopt

    @staticmethod
    def make_plugin(row):
        return make_plugin(row)

    def make_sequence(self, row):
        callbacks = set(CALLBACKS) | ({"update"} if row.get("logUpdates") else set())
        sequence = model.Sequence(self.world, row["id"], row, callbacks)
        for item in row["items"]:
            kind = item[0]
            if kind == "append":
                sequence.append(self.child(item[1]))
            elif kind == "prepend":
                sequence.prepend(self.child(item[1]))
            elif kind == "insert":
                sequence.insert(item[1], self.child(item[2]))
            elif kind == "appendInterval":
                sequence.append(None, item[1])
            elif kind == "prependInterval":
                sequence.prepend(None, item[1])
            elif kind == "callback":
                sequence.insert_callback(item[1], item[2])
            elif kind == "appendCallback":
                sequence.append_callback(item[1])
        self.durations.append({"seq": row["id"], "duration": sequence.duration})
        if not row.get("paused"):
            sequence.play()
        return sequence

    def child(self, name):
        return self.tweens[name] if name in self.tweens else self.sequences[name]

    def controls(self, frame):
        self.tween_controls(frame)
        for row in self.sequence_rows:
            for control in row.get("controls", []):
                if control[0] != frame:
                    continue
                name = control[1]
                sequence = self.sequences[row["id"]]
                result = None
                if name == "goto":
                    result = sequence.go_to_full(control[2], False, False, False)
                else:
                    {"play": sequence.play, "pause": sequence.pause, "reverse": sequence.reverse,
                     "rewind": sequence.rewind, "restart": sequence.restart, "complete": sequence.complete,
                     "kill": sequence.kill}[name]()
                line = {"frame": frame, "control": name, "id": row["id"]}
                if result is not None:
                    line["result"] = result
                self.control_results.append(line)

    def tween_controls(self, frame):
        for row in self.rows:
            for control in row.get("controls", []):
                if control[0] != frame:
                    continue
                name = control[1]
                argument = control[2] if len(control) > 2 else 0
                tween = self.tweens[row["id"]]
                result = None
                if name == "pause":
                    tween.pause()
                elif name == "play":
                    tween.play()
                elif name == "playForward":
                    tween.play_forward()
                elif name == "playBackwards":
                    tween.play_backwards()
                elif name == "reverse":
                    tween.reverse()
                elif name == "rewind":
                    tween.rewind()
                elif name == "restart":
                    tween.restart()
                elif name == "complete":
                    tween.complete()
                elif name == "kill":
                    tween.kill()
                elif name == "goto":
                    result = tween.go_to(argument)
                elif name == "easeType":
                    tween.set_ease_type(int(argument))
                elif name == "update":
                    result = tween.update(argument)
                elif name == "killTarget":
                    result = self.world.kill_target(row["target"])
                elif name == "partial":
                    tween.use_partial_path(control[2], control[3], control[4] if len(control) > 4 else -1)
                elif name == "resetPath":
                    tween.reset_path()
                elif name == "pointOnPath":
                    result = [float(x) for x in tween.get_point_on_path(control[2])]
                line = {"frame": frame, "control": name, "id": row["id"]}
                if result is not None:
                    line["result"] = result
                self.control_results.append(line)

    def check_frame(self, frame):
        """Failures of what else a frame's line holds; the tween table has nothing more."""
        return []

    def values(self):
        return {row["id"]: self.world.read(*storage_key(row)) for row in self.rows}


def default_value(kind):
    return {"float": 0.0, "int": 0, "string": "", "Vector2": [0, 0], "Vector3": [0, 0, 0],
            "Vector4": [0, 0, 0, 0], "Quaternion": [0, 0, 0, 1], "Color": [0, 0, 0, 0],
            "Color32": [0, 0, 0, 0], "Rect": [0, 0, 0, 0]}[kind]


def close(expected, actual, tolerance=1e-6):
    return abs(expected - actual) <= max(tolerance * abs(expected), tolerance) or (
        math.isnan(expected) and math.isnan(actual))


def agree(kind, expected, actual, tolerance=1e-6):
    if kind in ("int", "string", "Color32"):
        return (expected if kind != "int" else [expected]) == actual
    expected = [expected] if not isinstance(expected, list) else expected
    if len(expected) != len(actual):
        return False
    if all(close(e, a, tolerance) for e, a in zip(expected, actual)):
        return True
    return kind == "Quaternion" and all(close(-e, a, tolerance) for e, a in zip(expected, actual))


def pass_of(event, kinds):
    return "control" if event["phase"] == "control" else kinds.get(event["id"], 0)


def check_clock(frames, failures):
    """One refresh a frame on the virtual clock: real time 1/60 s further each frame."""
    for previous, frame in zip(frames, frames[1:]):
        if frame["frame"] < 3:
            continue
        step = f32(frame["rt"] - previous["rt"])
        if abs(step - 1 / 60) > 1e-5:
            failures.append("frame %d: real time advanced %r s, not 1/60 s" % (frame["frame"], step))


def run(cases_path, log_path, replay_class=Replay, rows="tweens", tolerance=1e-6):
    """(failures, the probe's lines, the replay) of the log against the table."""
    with open(cases_path) as source:
        table = json.load(source)
    lines = probe_lines(log_path)
    frames = [line for line in lines if "values" in line]
    events = [line for line in lines if "cb" in line]
    controls = [line for line in lines if "control" in line]
    failures = []
    if not any(line.get("done") == table["frames"] for line in lines):
        failures.append("the probe did not reach frame %d" % table["frames"])
    check_clock(frames, failures)
    checks = [line for line in lines if "check" in line]
    if rows == "tweens" and "sequences" not in table and (len(checks) != len(CHECKS) or not all(line["ok"] for line in checks)):
        failures.append("the probe's own checks: %s" % checks)

    replay = replay_class(table, rows)
    replay.frame_values = {}
    kinds = {row["id"]: row.get("updateType", 0) for row in table[rows] + table.get("sequences", [])}
    types = {row["id"]: member_type(row) for row in table[rows]}
    previous_rt = None
    for frame in frames:
        number = frame["frame"]
        if number > table["frames"]:
            break
        replay.log.frame = number
        replay.log.phase = "pass"
        if number > 0:
            for _ in range(frame["fixed"]):
                replay.world.update_pass(model.FIXED_UPDATE, f32(frame["fixedDt"]))
            replay.world.update_pass(model.UPDATE, f32(frame["dt"]))
            replay.world.update_pass(model.REAL_TIME, f32(frame["rt"] - previous_rt))
            replay.world.update_pass(model.LATE_UPDATE, f32(frame["dt"]))
        previous_rt = frame["rt"]
        expected = replay.values()
        replay.frame_values[number] = expected
        for tween_id, actual in frame["values"].items():
            if not agree(types[tween_id], expected[tween_id], actual, tolerance):
                failures.append("frame %d, %s: the probe has %s, the model %s" %
                                (number, tween_id, actual, expected[tween_id]))
        failures.extend(replay.check_frame(frame))
        replay.log.phase = "control"
        if number == 0:
            replay.create()
        replay.controls(number)

    def grouped(event_list):
        groups = {}
        for event in event_list:
            if event["frame"] > table["frames"]:
                continue
            key = (event["frame"], pass_of(event, kinds))
            groups.setdefault(key, []).append({k: v for k, v in event.items() if k not in ("frame", "phase")})
        return groups

    expected_groups, actual_groups = grouped(replay.log.events), grouped(events)
    for key in sorted(set(expected_groups) | set(actual_groups), key=str):
        if expected_groups.get(key) != actual_groups.get(key):
            failures.append("frame %d, pass %s: callbacks %s, the model's %s" %
                            (key[0], key[1], actual_groups.get(key), expected_groups.get(key)))
    durations = [(line["seq"], f32(line["duration"])) for line in lines if "seq" in line]
    if durations != [(line["seq"], line["duration"]) for line in replay.durations]:
        failures.append("sequence durations %s, the model's %s" % (durations, replay.durations))
    actual_controls = [c for c in controls if c["frame"] <= table["frames"]]

    def same_control(actual, expected):
        if isinstance(expected.get("result"), list):
            return {k: v for k, v in actual.items() if k != "result"} == \
                {k: v for k, v in expected.items() if k != "result"} and \
                agree("Vector3", expected["result"], actual.get("result", []), tolerance)
        return actual == expected
    if len(actual_controls) != len(replay.control_results) or not all(
            same_control(a, e) for a, e in zip(actual_controls, replay.control_results)):
        failures.append("control results %s, the model's %s" % (actual_controls, replay.control_results))
    return failures, lines, replay


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    failures, lines, _ = run(sys.argv[1], sys.argv[2])
    if len(sys.argv) == 4 and probe_lines(sys.argv[3]) != lines:
        failures.append("the two member roads logged different lines")
    for failure in failures[:40]:
        print(failure)
    if failures:
        print("%d disagreements" % len(failures))
        sys.exit(1)
    print("tween oracle: %d frames agree" % sum(1 for line in lines if "values" in line))


if __name__ == "__main__":
    main()
