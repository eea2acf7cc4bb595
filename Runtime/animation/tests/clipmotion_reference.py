#!/usr/bin/env python3
"""Clip time and root motion against this model of them, over the JSON
Hermite keys of motionclips.json: per clip and case, the clip times,
positions and cycles; the generic root motion (the step between the two
times and the projected motion transform, through the stored start and
stop transforms when a looping clip wraps); the previous root and feet;
the human pose the clip's values make; the motion a clip without motion
curves derives from that pose's body root (its height from the lower of
root and feet when asked), against the body's start; and the position and rotation
accumulated over a run of fixed steps (10 s), from the generic motion and
from the human clip's evaluation; the human clip's evaluation
(pose root, feet goals and three muscles, previous feet, delta, motion,
and the matched target: the stop, or the case's target time and index
through the body root and a goal), plain and mirrored, with the clip's own
mirror flag and with loop blend (the pose moved towards the start by the
clip's fraction, the root-relative transforms and feet corrected so the
stop joins the start, whole cycles of motion added to a later target).

Projection: the yaw of the motion rotation (or of the start's), less the
start's yaw when the original orientation is kept, turned by the offset
(clamped just under a half turn); y and xz from the motion (or the
start), less the start's when kept, y raised by the level. Times, rotations
and positions within 1e-5 (clip positions) and 1e-4 (transforms)."""

import json
import math
import struct
import sys

import sarvel_oracle
from clip_reference import hermite, f32_keys
from skeleton_reference import inv_mul, mul, normalize, qconj, qmul, rotate

IDENTITY = ((0.0, 0.0, 0.0, 0.0), (0.0, 0.0, 0.0, 1.0), (1.0, 1.0, 1.0, 1.0))


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def clip_time(n, start, stop, offset, loop, reverse):
    cycles = float(math.trunc(f32(n + offset)))
    fraction = math.fmod(f32(n + offset), 1.0)
    u = fraction if loop else min(max(n, 0.0), 1.0)
    if reverse:
        u = 1.0 - u
    return start + (stop - start) * u, u, cycles


def yaw(q):
    if q[1] == 0.0 and q[3] == 0.0:
        return (0.0, 0.0, 0.0, 1.0)
    return normalize((0.0, q[1], 0.0, q[3]))


def yaw_rotation(degrees):
    if degrees == 0.0:
        return (0.0, 0.0, 0.0, 1.0)
    h = min(max(degrees * math.pi / 360.0, -1.5707954), 1.5707954)
    return normalize((0.0, math.tan(h), 0.0, 1.0))


class MotionClip:
    def __init__(self, clip, sets):
        curve_set = sets[clip["curveSet"]]
        self.settings = clip
        self.start, self.stop = f32(curve_set["start"]), f32(curve_set["stop"])
        self.curves = [f32_keys(c["keys"]) for c in curve_set["curves"]]
        self.slots = {int(k): v for k, v in curve_set["slots"].items()}
        self.loop = clip.get("loop", False)
        self.offset = f32(clip.get("cycleOffset", 0.0))
        self.start_x = self.x_at(0, self.start)
        self.stop_x = self.x_at(0, self.stop)

    def delta_muscle(self, slot):
        """The muscle's change from the clip's stop to its start."""
        return self.value(slot, self.start) - self.value(slot, self.stop)

    def delta_goal(self, g):
        """A foot's change from the stop to the start, relative to the body
        root (the hands' is the identity)."""
        if g >= 2:
            return IDENTITY
        start_root, stop_root = self.x_at(7, self.start), self.x_at(7, self.stop)
        at_start = inv_mul(start_root, self.x_at(14 + 7 * g, self.start))
        return inv_mul(inv_mul(stop_root, self.x_at(14 + 7 * g, self.stop)), at_start)

    def value(self, slot, t, default=0.0):
        curve = self.slots.get(slot)
        return default if curve is None else hermite(self.curves[curve], t)

    def x_at(self, first, t):
        lane = [self.value(first + i, t, 1.0 if i == 6 else 0.0) for i in range(7)]
        return ((lane[0], lane[1], lane[2], 0.0), normalize(tuple(lane[3:7])), (1.0, 1.0, 1.0, 1.0))

    def project(self, x, s=None, scale=(1.0, 1.0, 1.0, 1.0)):
        c = self.settings
        s = self.start_x if s is None else s
        q = yaw(s[1] if c.get("loopBlendOrientation") else x[1])
        if c.get("keepOriginalOrientation"):
            q = qmul(q, qconj(yaw(s[1])))
        q = normalize(qmul(q, yaw_rotation(c.get("orientationOffsetY", 0.0))))
        y = (s[0][1] if c.get("loopBlendPositionY") else x[0][1]) - \
            (s[0][1] if c.get("keepOriginalPositionY") else 0.0) + f32(c.get("level", 0.0))
        xz = [s[0][i] if c.get("loopBlendPositionXZ") else x[0][i] for i in (0, 2)]
        if c.get("keepOriginalPositionXZ"):
            xz = [xz[0] - s[0][0], xz[1] - s[0][2]]
        return ((xz[0], y, xz[1], 0.0), q, scale)

    def height_from_feet(self, x, left, right):
        if not self.settings.get("heightFromFeet"):
            return x
        y = min(x[0][1], mul(x, left)[0][1], mul(x, right)[0][1])
        return ((x[0][0], y, x[0][2], x[0][3]), x[1], x[2])

    def body_start(self):
        root = self.x_at(7, self.start)
        return self.height_from_feet(root, inv_mul(root, self.x_at(14, self.start)),
                                     inv_mul(root, self.x_at(21, self.start)))

    def body_motion(self, t):
        # The pose's goals are the clip's goal values as they stand.
        root = self.x_at(7, t)
        start = self.body_start()
        return start, self.project(self.height_from_feet(root, self.x_at(14, t), self.x_at(21, t)), start, root[2])

    def times(self, previous, current, reverse, offset):
        total = f32(self.offset + offset)
        return (clip_time(previous, self.start, self.stop, total, self.loop, reverse),
                clip_time(current, self.start, self.stop, total, self.loop, reverse))

    def motion(self, previous, current, reverse=False, offset=0.0):
        if 0 not in self.slots:
            return IDENTITY, IDENTITY
        (tp, up, _), (tc, uc, _) = self.times(previous, current, reverse, offset)
        pp, pc = self.project(self.x_at(0, tp)), self.project(self.x_at(0, tc))
        if not self.loop:
            return (IDENTITY if previous == current else inv_mul(pp, pc)), pc
        d = uc - up
        if abs(d) <= 0.5:
            return (IDENTITY if uc == up else inv_mul(pp, pc)), pc
        start, stop = self.project(self.start_x), self.project(self.stop_x)
        if d < 0:
            return mul(inv_mul(pp, stop), inv_mul(start, pc)), pc
        return mul(inv_mul(pp, start), inv_mul(stop, pc)), pc


def mirror_x(x, turn=None):
    t, q, sc = x
    t = (-t[0], t[1], t[2], t[3])
    q = (q[0], -q[1], -q[2], q[3])
    if turn is not None:
        q = normalize(qmul(q, turn))
    return (t, q, sc)


def qweight(q, w):
    return normalize((w * q[0], w * q[1], w * q[2], q[3]))


def xpow(x, w):
    """X^w: the position scaled, the rotation weighted towards the identity,
    the scale lane by lane sign(s) |s|^w."""
    return (tuple(w * v for v in x[0]), qweight(x[1], w), tuple(math.copysign(abs(v) ** w, v) for v in x[2]))


def rel(a, b):
    """b relative to a, a's scale ignored."""
    return (rotate(qconj(a[1]), tuple(b[0][i] - a[0][i] for i in range(4))), normalize(qmul(qconj(a[1]), b[1])),
            (1.0, 1.0, 1.0, 1.0))


def turned(x, half):
    return (x[0], normalize(qmul(x[1], half)), x[2])


FOOT_TURN = (0.0, 1.0, 0.0, 0.0)
HAND_TURN = (0.0, 0.0, 1.0, 0.0)
UNIT = (1.0, 1.0, 1.0, 1.0)


def human_evaluation(clip, previous, current, reverse, offset, mirror, target_index=0, target_time=1.0):
    """The human clip's evaluation matching a target: the pose root and
    goals relative to the motion, the previous feet, the delta (through the
    stop and start across a wrap, in its tangent form, only its yaw and
    unbaked parts for a clip without motion curves), the motion, the target
    (the motion at the target time, then the body root for index 1 on, then
    the goal for index 2 on) and muscles 0 and 36 and the left hand's first;
    with loop blend the pose moves towards the start by the clip's fraction
    and the root and feet are corrected so that the stop joins the start,
    and a target in a later cycle adds whole cycles of motion; mirrored
    across x = 0 when the clip or the input mirrors (not both)."""
    (tp, up, _), (tc, uc, cycles_c) = clip.times(previous, current, reverse, offset)
    total_offset = f32(clip.offset + offset)
    mirrored = mirror != bool(clip.settings.get("mirror", False))
    has_motion = 0 in clip.slots
    root_c, root_p = clip.x_at(7, tc), clip.x_at(7, tp)
    goals = [clip.x_at(14 + 7 * g, tc) for g in range(4)]
    # Muscles 0 and 36 and the left hand's first; mirroring takes the right
    # arm's and hand's (45, the right hand's first) into those places.
    muscle_slots = [42, 42 + 45, 114] if mirrored else [42, 42 + 36, 94]
    muscles = [clip.value(slot, tc) for slot in muscle_slots]
    foot_l, foot_r = clip.x_at(14, tp), clip.x_at(21, tp)
    start_root, stop_root = clip.x_at(7, clip.start), clip.x_at(7, clip.stop)
    start = clip.body_start()

    def derive(x, a, b):
        return clip.project(clip.height_from_feet(x, a, b), start, x[2])

    if has_motion:
        m_p, m_c = clip.x_at(0, tp), clip.x_at(0, tc)
        m_start, m_stop = clip.x_at(0, clip.start), clip.x_at(0, clip.stop)
        m_t = m_stop
    else:
        m_c = derive(root_c, goals[0], goals[1])
        m_p = derive(root_p, foot_l, foot_r)
        m_start = derive(start_root, inv_mul(start_root, clip.x_at(14, clip.start)),
                         inv_mul(start_root, clip.x_at(21, clip.start)))
        m_stop = derive(stop_root, inv_mul(stop_root, clip.x_at(14, clip.stop)),
                        inv_mul(stop_root, clip.x_at(21, clip.stop)))
        m_t = derive(stop_root, clip.x_at(14, clip.stop), clip.x_at(21, clip.stop))
    if target_time == 1.0:
        u_t, cycles_t, root_t, t_g = 1.0, cycles_c, stop_root, clip.stop
    else:
        t_g, u_t, cycles_t = clip_time(f32(target_time), clip.start, clip.stop, total_offset, clip.loop, reverse)
        t_g = f32(t_g)
        root_t = clip.x_at(7, t_g)
        m_t = clip.x_at(0, t_g) if has_motion else derive(root_t, clip.x_at(14, t_g), clip.x_at(21, t_g))
    goal_index = target_index - 2
    if target_index >= 2 and mirrored:
        goal_index ^= 1
    goal_t = clip.x_at(14 + 7 * goal_index, t_g) if target_index >= 2 else None

    c = rel(m_c, root_c)
    p = rel(m_p, root_p)
    t_root = rel(m_t, root_t)
    if clip.loop and clip.settings.get("loopBlend"):
        # The pose towards the start: muscles by the change, goals composed.
        muscles = [v + uc * clip.delta_muscle(slot) for v, slot in zip(muscles, muscle_slots)]
        delta_goals = [clip.delta_goal(g) for g in range(4)]
        goals = [mul(goals[g], xpow(delta_goals[g], uc)) for g in range(4)]
        s_x = rel(m_start, start_root)
        e_x = rel(m_stop, stop_root)
        q0 = normalize(qmul(qconj(e_x[1]), s_x[1]))
        v = rotate(qconj(e_x[1]), tuple(s_x[0][i] - e_x[0][i] for i in range(4)))

        def correct(x, w):
            moved = rotate(x[1], tuple(w * a for a in v))
            return (tuple(x[0][i] + moved[i] for i in range(4)), normalize(qmul(x[1], qweight(q0, w))), x[2])

        c, p, t_root = correct(c, uc), correct(p, up), correct(t_root, u_t)
        foot_l = mul(foot_l, xpow(delta_goals[0], up))
        foot_r = mul(foot_r, xpow(delta_goals[1], up))
        if goal_t is not None:
            goal_t = mul(goal_t, xpow(delta_goals[goal_index], u_t))
        n = 0 if target_time == 1.0 else int(cycles_t - cycles_c)
        if n > 0:
            one = rel(m_start, m_stop)
            for _ in range(n):
                m_t = mul(m_t, one)
    pose_goals = [mul(c, (g[0], g[1], UNIT)) for g in goals[:2]]
    prev_l, prev_r = mul(p, foot_l), mul(p, foot_r)
    if clip.loop:
        d = uc - up
        if abs(d) <= 0.5:
            dx = rel(m_p, m_c)
        elif d < -0.5:
            dx = rel(m_p, mul(m_stop, rel(m_start, m_c)))
        else:
            dx = rel(m_p, mul(m_start, rel(m_stop, m_c)))
    else:
        dx = rel(m_p, m_c) if previous != current else IDENTITY
    w = dx[1][3] if dx[1][3] != 0.0 else 1e-6
    v = [dx[1][i] / w for i in range(3)]
    t = list(dx[0])
    settings = clip.settings
    if not has_motion:
        v[0] = v[2] = 0.0
        if settings.get("loopBlendPositionY"):
            t[1] = 0.0
        if settings.get("loopBlendPositionXZ"):
            t[0] = t[2] = 0.0
        if settings.get("loopBlendOrientation"):
            v[1] = 0.0
    dx = (tuple(t), normalize((v[0], v[1], v[2], 1.0)), UNIT)
    target = rel(m_c, m_t)
    if target_index >= 1:
        target = mul(target, t_root)
    if target_index >= 2:
        target = mul(target, goal_t)
    if mirrored:
        c = mirror_x(c)
        pose_goals = [mirror_x(pose_goals[1], FOOT_TURN), mirror_x(pose_goals[0], FOOT_TURN)]
        dx = mirror_x(dx)
        prev_l, prev_r = mirror_x(prev_r, FOOT_TURN), mirror_x(prev_l, FOOT_TURN)
        target = mirror_x(target)
        if target_index >= 2:
            target = turned(target, FOOT_TURN if goal_index < 2 else HAND_TURN)
    return [dx, m_c, c, pose_goals[0], pose_goals[1], prev_l, prev_r, target], muscles


def same_rotation(got, expected):
    """The expected transforms with each rotation's sign taken as got's:
    q and -q are one rotation."""
    out = list(expected)
    for x in range(len(expected) // 12):
        q = slice(12 * x + 4, 12 * x + 8)
        if sum(g * e for g, e in zip(got[q], expected[q])) < 0.0:
            out[q] = [-e for e in expected[q]]
    return out


def flat(x):
    return [v for part in x for v in part]


def main():
    args = sarvel_oracle.arguments(__doc__.splitlines()[0])
    source = json.load(open(sarvel_oracle.sources_path(args, "motionclips.json")))
    clips = {c["name"]: MotionClip(c, source["curveSets"]) for c in source["clips"]}
    cases = source["cases"]
    checks = sarvel_oracle.Checks(1e-4)
    seen = set()

    def compare(what, got, expected, tolerance=None):
        checks.equal(f"{what} count", len(got), len(expected))
        for i, (g, e) in enumerate(zip(got, expected)):
            checks.close(f"{what} [{i}]", g, e, tolerance)

    for row in sarvel_oracle.run_probe(args, "clipmotion"):
        kind, name = row[0], row[1]
        clip = clips[name]
        if kind == "run":
            dt, steps = f32(source["run"]["dt"]), source["run"]["steps"]
            step = f32(dt / (clip.stop - clip.start))
            body, previous, current = IDENTITY, 0.0, 0.0
            for _ in range(steps):
                previous, current = current, f32(current + step)
                body = mul(body, clip.motion(previous, current)[0])
            compare(f"run {name}", [float(v) for v in row[2:]], flat(body))
            seen.add((kind, name))
            continue
        if kind == "humanrun":
            dt, steps = f32(source["run"]["dt"]), source["run"]["steps"]
            step = f32(dt / (clip.stop - clip.start))
            body, previous, current = IDENTITY, 0.0, 0.0
            for _ in range(steps):
                previous, current = current, f32(current + step)
                body = mul(body, human_evaluation(clip, previous, current, False, 0.0, False)[0][0])
            got = [float(v) for v in row[2:]]
            compare(f"human run {name}", got, same_rotation(got, flat(body)))
            seen.add((kind, name))
            continue
        index = int(row[2])
        c = cases[index]
        previous, current = f32(c["previous"]), f32(c["current"])
        reverse, offset = c.get("reverse", False), f32(c.get("cycleOffset", 0.0))
        where = f"{kind} {name} case {index} ({previous} -> {current})"
        got = [float(v) for v in row[3:]]
        seen.add((kind, name, index))
        if kind == "time":
            checks.equal(f"{where} has motion", int(row[3]), 1 if 0 in clip.slots else 0)
            (tp, up, cp), (tc, uc, cc) = clip.times(previous, current, reverse, offset)
            compare(where, [float(v) for v in row[4:]], [tp, up, cp, tc, uc, cc], 1e-5)
        elif kind == "motion":
            dx, mx = clip.motion(previous, current, reverse, offset)
            compare(where, got, flat(dx) + flat(mx))
        elif kind == "previous":
            (tp, _, _), _ = clip.times(previous, current, reverse, offset)
            compare(where, got, flat(clip.x_at(7, tp)) + flat(clip.x_at(14, tp)) + flat(clip.x_at(21, tp)))
        elif kind == "pose":
            _, (tc, _, _) = clip.times(previous, current, reverse, offset)
            expected = flat(clip.x_at(7, tc))
            for g in range(4):
                goal = clip.x_at(14 + 7 * g, tc)
                # The goal's scale is left as the pose had it.
                expected += flat((goal[0], goal[1], (1.0, 1.0, 1.0, 1.0)))
            expected += [clip.value(42, tc), clip.value(94, tc), clip.value(133, tc)]
            compare(where, got, expected)
        elif kind in ("muscle", "mirrored"):
            xs, muscles = human_evaluation(clip, previous, current, reverse, offset, kind == "mirrored",
                                           c.get("targetIndex", 0), f32(c.get("targetTime", 1.0)))
            expected = [v for x in xs for v in flat(x)]
            compare(where, got[:-3], same_rotation(got[:-3], expected))
            compare(f"{where} muscles", got[-3:], muscles, 1e-5)
        elif kind == "body":
            _, (tc, _, _) = clip.times(previous, current, reverse, offset)
            start, motion = clip.body_motion(tc)
            compare(where, got, flat(start) + flat(motion))
    for name in clips:
        checks.equal(f"run {name} printed", ("run", name) in seen, True)
        checks.equal(f"human run {name} printed", ("humanrun", name) in seen, True)
        for kind in ("time", "motion", "previous", "pose", "body", "muscle", "mirrored"):
            for index in range(len(cases)):
                checks.equal(f"{kind} {name} case {index} printed", (kind, name, index) in seen, True)
    return checks.finish("clipmotion_reference")


if __name__ == "__main__":
    sys.exit(main())
