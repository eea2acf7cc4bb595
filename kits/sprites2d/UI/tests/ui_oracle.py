#!/usr/bin/env python3
"""Checks the UI scene's dispatch log.

    ui_oracle.py LAYOUT SCENARIO LOG [multi]

Replays the engine touches the probe logged ("uitouch" lines) against the
scene's cameras and colliders: each point goes to world space through each
camera's orthographic size, highest camera first, and a model of the
single-touch manager and its items predicts every "ui" line, in order.
The logged touches themselves are checked against the scenario (points
times 2, y from the bottom)."""

import json
import sys

WIDTH, HEIGHT, SCALE = 960, 640, 2


def load(layout_path, log_path):
    with open(layout_path) as f:
        layout = json.load(f)
    touches, lines, drags = {}, [], []
    with open(log_path, errors="replace") as f:
        for raw in f:
            words = raw.split()
            if len(words) >= 6 and words[0] == "uitouch":
                frame = int(words[1])
                touches.setdefault(frame, []).append((int(words[2]), int(words[3]), float(words[4]), float(words[5])))
            elif len(words) == 4 and words[0] == "ui":
                lines.append((int(words[1]), words[2], words[3]))
            elif len(words) == 3 and words[0] == "uidrag":
                drags.append((int(words[1]), [float(v) for v in words[2].split(",")]))
    return layout, touches, lines, drags


def scenario_points(path):
    events = []
    with open(path) as f:
        for raw in f:
            words = raw.split("#")[0].split()
            if len(words) == 5 and words[1] in ("touch-begin", "touch-move", "touch-end", "tap"):
                events.append((int(words[0]), words[1], int(words[2]), float(words[3]), float(words[4])))
    return events


class Item:
    def __init__(self, record, log):
        self.name = record["name"]
        self.messages = record["messages"]
        self.press_from_children = record["pressFromChildren"]
        self.parent = None
        self.pressed = False
        self.finger = None
        self.log = log
        self.hooks = {}
        self.touch = None

    def notify(self, what, script):
        # The controls subscribed in their enable message, before the probe.
        for hook in self.hooks.get(what, ()):
            hook()
        self.log("On" + what, self.name)
        self.log("On" + what + "Item", self.name)
        if self.messages:
            self.log(script, self.name)

    def ancestor_of(self, other):
        step = other.parent if other is not None and other is not self else None
        while step is not None:
            if step is self:
                return True
            step = step.parent
        return False

    def press(self, finger, child=None):
        if self.pressed:
            return False
        self.finger = finger[0]
        self.touch = finger[1]
        if self.press_from_children or child is None:
            self.pressed = True
            self.notify("Press", "ItemPressed")
        if self.parent:
            self.parent.press(finger, self)
        return True

    def release(self):
        if self.pressed:
            self.pressed = False
            self.notify("PressEnd", "ItemPressEnded")
            self.notify("Click", "ItemClicked")
        self.notify("Release", "ItemReleased")
        if self.parent:
            self.parent.release()

    def over(self, item):
        if item is self:
            return
        if self.pressed:
            if self.ancestor_of(item):
                return
            self.pressed = False
            self.notify("PressEnd", "ItemPressEnded")
        if self.parent:
            self.parent.over(item)


def hit_test(layout, items, x, y):
    """The item under pixel (x, y), highest camera first; None for a
    collider without an item (it hides what is behind) or for nothing."""
    for camera in sorted(layout["cameras"], key=lambda c: -c["depth"]):
        size = camera["size"]
        wx = camera["position"][0] + (x - WIDTH / 2) / (HEIGHT / 2) * size
        wy = camera["position"][1] + (y - HEIGHT / 2) / (HEIGHT / 2) * size
        for record in layout["items"]:
            if record["region"] != camera["region"] or not camera["mask"] >> record["layer"] & 1:
                continue
            (cx, cy), (w, h) = record["centre"], record["size"]
            if abs(wx - cx) <= w / 2 and abs(wy - cy) <= h / 2:
                return items.get(record["name"])
    return None


def to_world(camera, x, y):
    size = camera["size"]
    return (camera["position"][0] + (x - WIDTH / 2) / (HEIGHT / 2) * size,
            camera["position"][1] + (y - HEIGHT / 2) / (HEIGHT / 2) * size)


def attach_controls(layout, items, log, frame_hooks, drags):
    """Models of the radio group, the multi-state toggle and the drag item."""
    radio = {"selected": "Radio%d" % layout["radio_selected"], "on": {"Radio%d" % layout["radio_selected"]}}
    multi = {"index": 0}
    centres = {r["name"]: r["centre"] for r in layout["items"]}
    # The drag item's layer is drawn by the back camera only.
    camera = [c for c in layout["cameras"] if c["region"] == "back"][0]

    def radio_click(name):
        def click():
            if name in radio["on"]:
                return
            radio["on"] = {name}
            if radio["selected"] != name:
                radio["selected"] = name
                log("Selected", name)
        return click

    def multi_click():
        multi["index"] = (multi["index"] + 1) % 3
        log("State", str(multi["index"]))

    for control in layout["controls"]:
        item = items[control["item"]]
        if control["class"] == "Pix2dUIToggleButton":
            item.hooks.setdefault("Click", []).append(radio_click(item.name))
        elif control["class"] == "Pix2dUIMultiStateToggleButton":
            item.hooks.setdefault("Click", []).append(multi_click)
        elif control["class"] == "Pix2dUIDragItem":
            state = {"position": list(centres[item.name]), "offset": None}

            def follow(item=item, state=state):
                wx, wy = to_world(camera, *item.touch)
                state["position"] = [wx + state["offset"][0], wy + state["offset"][1]]
                drags.append((frame_hooks["frame"], list(state["position"])))

            def press(item=item, state=state):
                wx, wy = to_world(camera, *item.touch)
                state["offset"] = (state["position"][0] - wx, state["position"][1] - wy)
                if follow not in frame_hooks["update"]:
                    frame_hooks["update"].append(follow)

            def release(state=state):
                if follow in frame_hooks["update"]:
                    frame_hooks["update"].remove(follow)
            item.hooks.setdefault("Press", []).append(press)
            item.hooks.setdefault("Release", []).append(release)


def predict(layout, touches, multi=False):
    out, drags = [], []
    frame = [0]
    items = {}
    for record in layout["items"]:
        if record["item"]:
            items[record["name"]] = Item(record, lambda m, s: out.append((frame[0], m, s)))
    for record in layout["items"]:
        if record["parent"]:
            items[record["name"]].parent = items[record["parent"]]
    frame_hooks = {"update": [], "frame": 0}
    attach_controls(layout, items, lambda m, s: out.append((frame[0], m, s)), frame_hooks, drags)
    pressed, press_finger = None, None
    held = []
    for frame[0] in range(min(touches), max(touches) + 2):
        frame_hooks["frame"] = frame[0]
        if multi:
            multi_pass(layout, items, touches.get(frame[0], [])[:5], held, out, frame[0])
            for hook in list(frame_hooks["update"]):
                hook()
            continue
        began = held = None
        for finger, phase, x, y in touches.get(frame[0], ()):
            if phase == 0:
                began = (finger, phase, x, y)
            elif pressed is not None and finger == press_finger:
                held = (finger, phase, x, y)
        current = began or held
        if current:
            finger, phase, x, y = current
            hit = hit_test(layout, items, x, y)
            if phase == 0:
                if pressed is not None:
                    pressed.over(hit)
                    if pressed is not hit:
                        pressed.release()
                        pressed = None
                if hit is not None:
                    hit.press((finger, (x, y)))
                pressed, press_finger = hit, finger
            elif phase == 3:
                if pressed is not None:
                    pressed.over(hit)
                    update_touch(pressed, (x, y))
                    pressed.release()
                    pressed = None
            elif pressed is not None:
                pressed.over(hit)
                update_touch(pressed, (x, y))
        elif pressed is not None:
            pressed.over(None)
            pressed.release()
            pressed = None
        for hook in list(frame_hooks["update"]):
            hook()
        if began:
            out.append((frame[0], "AnyPress", "manager"))
    return out, drags


def multi_pass(layout, items, slots, held, out, frame):
    """The multi-touch pass: up to five touches, each pressing its own item."""
    hits = [hit_test(layout, items, x, y) for _, _, x, y in slots]
    i = 0
    while i < len(held):
        item = held[i]
        found = [n for n, slot in enumerate(slots) if slot[0] == item.finger]
        if not found:
            item.over(None)
            item.release()
            del held[i]
            continue
        n = found[0]
        finger, phase, x, y = slots[n]
        item.over(hits[n])
        if phase == 0:
            if item is not hits[n]:
                item.release()
                del held[i]
                continue
        elif phase == 3:
            update_touch(item, (x, y))
            item.release()
            del held[i]
            continue
        else:
            update_touch(item, (x, y))
        i += 1
    new_press = False
    for (finger, phase, x, y), hit in zip(slots, hits):
        if phase == 0:
            if hit is not None and hit.press((finger, (x, y))):
                held.append(hit)
            new_press = True
    if new_press:
        out.append((frame, "AnyPress", "manager"))


def update_touch(item, position):
    while item is not None:
        item.touch = position
        item = item.parent


def check_touches(touches, events):
    """Every scenario begin shows as a Began touch at its point in pixels,
    in scenario order; begins of one refresh share a frame, later
    refreshes come in later frames (the player draws a frame every few
    refreshes, so the spacing is not compared)."""
    began = [(f, t) for f in sorted(touches) for t in touches[f] if t[1] == 0]
    wanted = [e for e in events if e[1] in ("touch-begin", "tap")]
    if len(began) != len(wanted):
        return ["%d touches began, the scenario begins %d" % (len(began), len(wanted))]
    faults = []
    previous = None
    for (frame, (finger, _, x, y)), (refresh, _, want_finger, px, py) in zip(
            sorted(began, key=lambda b: (b[0], b[1][0])), sorted(wanted, key=lambda w: (w[0], w[2]))):
        # The engine numbers fingers itself, so only the point is compared.
        if (x, y) != (px * SCALE, HEIGHT - py * SCALE):
            faults.append("refresh %d: finger %d began at %g,%g" % (refresh, finger, x, y))
        if previous and (refresh == previous[0]) != (frame == previous[1]):
            faults.append("refresh %d: began in frame %d, after refresh %d in frame %d" % (refresh, frame, *previous))
        previous = (refresh, frame)
    return faults


def check_drags(drags, want):
    """Each logged position of the drag item is the predicted one of its
    frame; frames where the float offset round trip left it in place log
    nothing, so only logged frames are compared, and the last must match."""
    predicted = {frame: position for frame, position in want}
    faults = []
    for frame, position in drags:
        if frame not in predicted or max(abs(a - b) for a, b in zip(position, predicted[frame])) > 1e-4:
            faults.append("drag frame %d at %s, expected %s" % (frame, position, predicted.get(frame)))
    if not drags or not want or max(abs(a - b) for a, b in zip(drags[-1][1], want[-1][1])) > 1e-4:
        faults.append("the drag item ended at %s, expected %s" % (drags[-1:] or None, want[-1:] or None))
    print("drag: %d positions logged, %d frames followed" % (len(drags), len(want)))
    return faults


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    multi = sys.argv[4:] == ["multi"]
    layout, touches, lines, drags = load(sys.argv[1], sys.argv[3])
    faults = check_touches(touches, scenario_points(sys.argv[2]))
    want, want_drags = predict(layout, touches, multi)
    # Lines before the first touch (the group's start-up selection) are not dispatch.
    lines = [line for line in lines if line[0] >= min(touches)]
    if want_drags or drags:
        faults += check_drags(drags, want_drags)
    for i in range(max(len(want), len(lines))):
        got_line = lines[i] if i < len(lines) else None
        want_line = want[i] if i < len(want) else None
        if got_line != want_line:
            faults.append("line %d: logged %s, expected %s" % (i, got_line, want_line))
            break
    clicks = sum(1 for line in lines if line[1] == "OnClick")
    for fault in faults:
        print(fault)
    print("ui %s%s: %d lines logged, %d predicted, %d clicks, %s" % (
        layout["kind"], " multi-touch" if multi else "", len(lines), len(want), clicks, "match" if not faults else "MISMATCH"))
    sys.exit(1 if faults or clicks < 5 else 0)


if __name__ == "__main__":
    main()
