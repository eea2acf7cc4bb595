#!/usr/bin/env python3
"""Replays the scroll scene's logged frames and predicts what the scroll
area shows: ui_scroll_oracle.py LAYOUT LOG swipe|pointer

The probe logs, after each frame's UI pass, the UI clock's step, the first
touch, the mouse and the wheel axis, and the area's content position, value,
swipe velocity and scrollbar thumb. This model takes the inputs only and
works out the rest in float32: the press on the background (directly or
through the row, which the background takes presses from), the drag with
its half-pace rubber band past the ends, the inertia that decays by
Lerp(v, 0, 2.5 dt), the critically damped bounce (smooth time 0.05) that
snaps below 0.001 x the window, the scrollbar's clamped fraction, the row's
click only when no swipe started, hover on and off, and the wheel's steps
of 0.1 through the scrollbar while the background is hovered."""

import json
import struct
import sys

SCREEN = (960.0, 640.0)
TOLERANCE = 2e-5


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def clamp01(x):
    return 0.0 if x < 0.0 else 1.0 if x > 1.0 else x


def lerp(a, b, t):
    return f32(a + f32(f32(b - a) * clamp01(t)))


def smooth_damp(current, target, velocity, smooth_time, dt):
    """The engine's critically damped step, in float32; no speed limit."""
    smooth_time = max(0.0001, smooth_time)
    omega = f32(2.0 / smooth_time)
    x = f32(omega * dt)
    e = f32(1.0 / f32(1.0 + x + f32(0.48 * x * x) + f32(0.235 * x * x * x)))
    change = f32(current - target)
    original = target
    target = f32(current - change)
    temp = f32(f32(velocity + f32(omega * change)) * dt)
    velocity = f32(f32(velocity - f32(omega * temp)) * e)
    output = f32(target + f32(f32(change + temp) * e))
    if (original - current > 0.0) == (output > original):
        output = original
        velocity = f32(f32(output - original) / dt)
    return output, velocity


class Model:
    def __init__(self, s):
        self.s = s
        self.area = s["area"]
        self.range = f32(s["content"] - s["visible"])
        self.visible = s["visible"]
        self.content_y = 0.0
        self.value = 0.0
        self.bar = 0.0
        self.registered = self.pressed = self.swiping = False
        self.press_start = self.prev = 0.0
        self.content_start = self.target = 0.0
        self.velocity = self.bounce = 0.0
        self.held_item = None
        self.row_pressed = False
        self.clicks = []
        self.hovered = None
        self.hovers = []
        self.wheel_registered = False

    def world(self, px, py):
        size = self.s["size"]
        unit = SCREEN[1] / (2.0 * size)
        cam = self.s["camera"]
        return (px - SCREEN[0] / 2) / unit + cam[0], (py - SCREEN[1] / 2) / unit + cam[1]

    def local_y(self, px, py):
        return f32(self.world(px, py)[1] - self.area[1])

    @staticmethod
    def inside(point, centre, size):
        return abs(point[0] - centre[0]) <= size[0] / 2 and abs(point[1] - centre[1]) <= size[1] / 2

    def hit(self, px, py):
        w = self.world(px, py)
        rx, ry, rw, rh = self.s["row"]
        if self.inside(w, (self.area[0] + rx, self.area[1] + self.content_y + ry), (rw, rh)):
            return "Row"
        bx, by, bw, bh = self.s["background"]
        if self.inside(w, (self.area[0] + bx, self.area[1] + by), (bw, bh)):
            return "ScrollBack"
        hx, hy, hw, hh = self.s["hover"]
        if self.inside(w, (hx, hy), (hw, hh)):
            return "HoverBox"
        return None

    # the area's handlers
    def press(self, px, py):
        if not self.s["visible"] < self.s["content"]:
            return
        if not self.pressed and not self.swiping:
            self.registered = True
        q = self.local_y(px, py)
        self.press_start = self.prev = q
        self.content_start = self.target = self.content_y
        self.pressed = True
        self.velocity = 0.0

    def release(self):
        if self.pressed and not self.swiping:
            self.registered = False
        self.pressed = False

    def drag(self, px, py):
        q = self.local_y(px, py)
        d = f32(q - self.press_start)
        self.velocity = f32(q - self.prev)
        if not self.swiping and abs(d) > 0.02:
            self.swiping = True
            self.row_pressed = False
        if self.swiping:
            self.target = f32(self.content_start + d)
            self.prev = q

    def scroll(self, px, py, dt):
        if self.pressed:
            self.drag(px, py)
        if not self.swiping:
            return
        s, r = self.target, self.range
        if self.pressed:
            if s < 0.0:
                s = f32(s + f32(f32(-s / self.visible) / 2.0))
                if s > 0.0:
                    s = 0.0
            elif s > r:
                s = f32(s - f32(f32(f32(s - r) / self.visible) / 2.0))
                if s < r:
                    s = r
        else:
            threshold = f32(self.visible * 0.001)
            if s < 0.0 or s > r:
                edge = 0.0 if s < 0.0 else r
                s, self.bounce = smooth_damp(s, edge, self.bounce, 0.05, dt)
                if abs(self.bounce) < threshold:
                    s, self.bounce = edge, 0.0
                self.velocity = 0.0
            elif self.velocity == 0.0:
                self.swiping = False
                self.registered = False
            else:
                s = f32(s + f32(f32(self.velocity * dt) * 60.0))
                if abs(self.velocity) > threshold:
                    self.velocity = lerp(self.velocity, 0.0, f32(dt * 2.5))
                else:
                    self.velocity = 0.0
        self.target = s
        new_value = f32(s / r)
        if new_value != self.value:
            self.value = new_value
            self.content_y = self.target
        self.bar = clamp01(f32(self.content_y / r))

    def set_value(self, v):
        v = clamp01(v)
        if v != self.value:
            self.value = v
            if self.pressed or self.swiping:
                self.registered = self.pressed = self.swiping = False
        self.bar = self.value
        self.content_y = max(0.0, f32(self.range * self.value))

    def wheel(self, amount):
        if amount > 0:
            self.set_value(clamp01(f32(self.bar - 0.1)))
        elif amount < 0:
            self.set_value(clamp01(f32(self.bar + 0.1)))

    def hover_to(self, frame, item):
        """The manager enters the new item before it leaves the old one."""
        if item == self.hovered:
            return
        if item is not None:
            self.hovers.append((frame, "OnHoverEnter", item))
        if self.hovered is not None:
            self.hovers.append((frame, "OnHoverExit", self.hovered))
        self.wheel_registered = item == "ScrollBack"
        self.hovered = item

    def frame(self, r, mouse_was_down):
        """r: the logged record; answers the mouse button state."""
        began = ended = held = False
        px = py = 0.0
        if r["touches"] > 0:
            px, py, phase = r["x"], r["y"], r["phase"]
            began, ended, held = phase == 0, phase == 3, phase in (1, 2)
        else:
            px, py = r["mx"], r["my"]
            began = r["button"] and not mouse_was_down
            ended = mouse_was_down and not r["button"]
            held = r["button"] and mouse_was_down
        over = self.hit(px, py)
        if began:
            over_item = over if over in ("Row", "ScrollBack") else None
            if over_item is not None:
                self.row_pressed = over_item == "Row"
                self.press(px, py)
            self.held_item = over_item
        elif self.held_item is not None and (held or ended):
            if over != "Row":
                self.row_pressed = False
            if ended:
                if self.row_pressed:
                    self.clicks.append((r["frame"], "Row"))
                self.row_pressed = False
                self.release()
                self.held_item = None
        if r["touches"] == 0:
            if r["button"]:
                self.hover_to(r["frame"], None)
            else:
                self.hover_to(r["frame"], over if over in ("ScrollBack", "HoverBox") else None)
        if self.registered:
            self.scroll(px, py, r["dt"])
        if self.wheel_registered and r["wheel"] != 0.0:
            self.wheel(r["wheel"])
        return r["button"]


def read(log):
    records, messages = [], []
    with open(log, errors="replace") as f:
        for raw in f:
            w = raw.split()
            if len(w) == 15 and w[0] == "uiscroll":
                records.append({"frame": int(w[1]), "dt": float(w[2]), "touches": int(w[3]), "phase": int(w[4]),
                                "x": float(w[5]), "y": float(w[6]), "mx": float(w[7]), "my": float(w[8]),
                                "button": w[9] == "1", "wheel": float(w[10]), "content": float(w[11]),
                                "value": float(w[12]), "velocity": float(w[13]), "thumb": float(w[14])})
            elif len(w) == 4 and w[0] == "uimsg":
                messages.append((int(w[1]), w[2], w[3]))
    return records, messages


def main():
    layout, log, mode = sys.argv[1:4]
    with open(layout) as f:
        s = json.load(f)["scroll"]
    records, messages = read(log)
    model = Model(s)
    mouse = False
    bad = 0
    moved = set()
    for r in records:
        mouse = model.frame(r, mouse)
        thumb = -f32(f32(s["track"] - s["thumb"]) * model.bar)
        for name, want, got in (("content", model.content_y, r["content"]), ("value", model.value, r["value"]),
                                ("velocity", model.velocity, r["velocity"]), ("thumb", thumb, r["thumb"])):
            if abs(want - got) > TOLERANCE:
                if bad < 8:
                    print("frame %d: %s %r, predicted %r" % (r["frame"], name, got, want))
                bad += 1
        moved.add(round(r["content"], 3))
    clicks = [(f, n) for f, m, n in messages if m == "OnClick" and n == "Row"]
    hovers = [(f, m, n) for f, m, n in messages if m in ("OnHoverEnter", "OnHoverExit")]
    if clicks != model.clicks:
        print("row clicks %s, predicted %s" % (clicks, model.clicks))
        bad += 1
    if mode == "pointer" and hovers != model.hovers:
        print("hovers %s, predicted %s" % (hovers, model.hovers))
        bad += 1
    least = {"swipe": 30, "pointer": 3}[mode]
    if len(moved) < least:
        print("the content took only %d positions" % len(moved))
        bad += 1
    print("ui scroll %s: %d frames, %d content positions, %d row clicks, %d hover changes, %s" % (
        mode, len(records), len(moved), len(clicks), len(hovers), "match" if bad == 0 else "%d mismatches" % bad))
    sys.exit(0 if bad == 0 else 1)


if __name__ == "__main__":
    main()
