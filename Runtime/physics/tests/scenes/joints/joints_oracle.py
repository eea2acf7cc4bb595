#!/usr/bin/env python3
"""Checks the joint scene's log against the physics of each joint, from the
scene's plain JSON:

    joints_oracle.py joints.json player.log

The log holds "body <steps done> <name> <position> <rotation x y z w>
<velocity> <angular velocity>" after every fixed step and "break <steps
done> <name> <force>" for each joint break. Exit status 0 when every claim
holds; each claim is printed with what was measured.
"""
import json
import math
import sys


def read_log(path):
    bodies, breaks = {}, []
    with open(path) as log:
        for line in log:
            words = line.split()
            if len(words) == 16 and words[0] == "body":
                v = [float(x) for x in words[3:]]
                bodies.setdefault(words[2], []).append({"step": int(words[1]), "p": v[0:3], "q": v[3:7],
                                                        "v": v[7:10], "w": v[10:13]})
            elif len(words) == 4 and words[0] == "break":
                breaks.append({"step": int(words[1]), "name": words[2], "force": float(words[3])})
    return bodies, breaks


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def norm(a):
    return math.sqrt(sum(x * x for x in a))


def conjugate(q):
    return [-q[0], -q[1], -q[2], q[3]]


def multiply(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


def rotate(q, v):
    r = multiply(multiply(q, [v[0], v[1], v[2], 0.0]), conjugate(q))
    return r[0:3]


def angle_about(q, axis):
    """The twist of q about a unit axis, in degrees (-180..180)."""
    s = sum(q[i] * axis[i] for i in range(3))
    return math.degrees(2 * math.atan2(s, q[3])) if (s or q[3]) else 0.0


def turned(q):
    """How far q turns, in degrees (from its vector part: exact near no turn, where acos of w is not)."""
    vector = math.sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2])
    half = math.asin(min(1.0, vector))
    return math.degrees(2 * (half if q[3] * q[3] >= vector * vector else math.pi / 2 - math.asin(min(1.0, abs(q[3])))))


def main():
    world = json.load(open(sys.argv[1]))
    bodies, breaks = read_log(sys.argv[2])
    dt = world["fixedStep"]
    g = -world["gravity"][1]
    start = {b["name"]: b for b in world["bodies"]}
    failures = []
    lines = []

    def claim(text, holds, measured):
        lines.append("  %s: %s" % (text, measured))
        if not holds:
            failures.append(text + " (" + measured + ")")

    steps = world["steps"]
    for name in start:
        if len(bodies.get(name, [])) != steps:
            failures.append("%s has %d logged steps, not %d" % (name, len(bodies.get(name, [])), steps))
    if failures:
        print("\n".join("FAIL " + f for f in failures))
        return 1

    def drift(name):
        return max(norm(sub(e["p"], start[name]["position"])) for e in bodies[name])

    for joint in world["joints"]:
        kind = joint["kind"]
        if kind == "pendulum":
            pivot = joint["pivot"]
            crossings, previous = [], None
            for e in bodies[joint["body"]]:
                x = e["p"][0] - pivot[0]
                if previous is not None and (previous > 0) != (x > 0):
                    crossings.append((e["step"] - 1) * dt + dt * previous / (previous - x))
                previous = x
            expected = 2 * math.pi * math.sqrt(joint["length"] / g)
            period = 2 * (crossings[-1] - crossings[0]) / (len(crossings) - 1) if len(crossings) >= 3 else 0.0
            claim("the pendulum's period from 5 degrees is 2 pi sqrt(L / g) within 2%",
                  abs(period - expected) <= 0.02 * expected,
                  "%.4f s over %d crossings, expected %.4f" % (period, len(crossings), expected))
        elif kind == "limited hinge":
            angles = [angle_about(e["q"], [0, 0, 1]) for e in bodies[joint["body"]]]
            past = max(max(a - joint["max"], joint["min"] - a) for a in angles)
            claim("the limited hinge falls onto its limit and never passes it by more than 0.5 degrees",
                  past <= 0.5 and min(angles) < joint["min"] + 1.0,
                  "angles %.3f..%.3f, past the limit by at most %.3f" % (min(angles), max(angles), past))
        elif kind == "motor":
            target = math.radians(joint["targetVelocity"])
            late = [abs(e["w"][2]) for e in bodies[joint["body"]][-100:]]
            worst = max(abs(w - target) for w in late)
            claim("the motor reaches its target speed within 2%", worst <= 0.02 * target,
                  "%.4f..%.4f rad/s in the last second, target %.4f" % (min(late), max(late), target))
        elif kind == "spring":
            late = [norm(sub(e["p"], joint["anchor"])) for e in bodies[joint["body"]][-50:]]
            rest = sum(late) / len(late)
            expected = joint["maxDistance"] + joint["mass"] * joint["gravity"] / joint["spring"]
            claim("the mass on the spring rests at the maximum distance plus m g / k within 2%",
                  abs(rest - expected) <= 0.02 * expected, "%.4f, expected %.4f" % (rest, expected))
        elif kind == "chain":
            weak = joint["weak"]
            told = [b for b in breaks if b["name"] in joint["bodies"]]
            claim("the chain's lowest joint, weaker than the weight it holds, breaks in the first step, once",
                  len(told) == 1 and told[0]["name"] == weak and told[0]["step"] == 1 and
                  told[0]["force"] > joint["breakForce"],
                  "; ".join("%s at step %d with %.4f N" % (b["name"], b["step"], b["force"]) for b in told) +
                  " (limit %.4f N)" % joint["breakForce"])
            held = max(drift(name) for name in joint["bodies"] if name != weak)
            last = bodies[weak][-1]
            falling = -g * dt * last["step"]
            claim("the links above hold their places and the broken link falls freely",
                  held < 1e-3 and abs(last["v"][1] - falling) <= 0.02 * abs(falling),
                  "links above moved %.2g; the broken link's speed %.4f, free fall %.4f" %
                  (held, last["v"][1], falling))
        elif kind == "holder":
            told = [b for b in breaks if b["name"] == joint["body"]]
            moved = drift(joint["body"])
            claim("a mass whose joint holds 1.05 times its weight stays", not told and moved < 1e-3,
                  "%d breaks, moved %.2g" % (len(told), moved))
        elif kind == "fixed pair":
            a, b = (bodies[n] for n in joint["bodies"])

            def relative(ea, eb):
                return rotate(conjugate(ea["q"]), sub(eb["p"], ea["p"])), multiply(conjugate(ea["q"]), eb["q"])
            p0, q0 = relative(a[0], b[0])
            worst = 0.0
            for ea, eb in zip(a, b):
                p, q = relative(ea, eb)
                worst = max(worst, norm(sub(p, p0)), turned(multiply(conjugate(q0), q)) * math.pi / 180)
            spun = turned(a[-1]["q"])
            claim("the fixed pair, thrown spinning, drifts less than 1e-3", worst < 1e-3 and spun > 90,
                  "drift %.2g, turned %.0f degrees" % (worst, spun))
        elif kind == "configurable":
            linear = bodies[joint["linear"]]
            p0 = start[joint["linear"]]["position"]
            x_off = max(abs(e["p"][0] - p0[0]) for e in linear)
            y_low = min(e["p"][1] - p0[1] for e in linear)
            y_rest = linear[-1]["p"][1] - p0[1]
            # Falling onto the limit, the body may pass it within the step it arrives in.
            arrival = max(abs(e["v"][1]) for e in linear) * dt
            z_gone = linear[-1]["p"][2] - p0[2]
            turn = max(turned(e["q"]) for e in linear)
            claim("linear motions: x locked, y limited (rests on the limit), z free, the angles locked",
                  x_off < 1e-3 and abs(y_rest + joint["linearLimit"]) < 1e-3 and
                  y_low >= -joint["linearLimit"] - arrival and z_gone > 1.0 and turn < 0.5,
                  "x off by %.2g, y rests at %.4f (lowest %.4f, a step's fall %.4f), z moved %.3f, turned %.3f "
                  "degrees" % (x_off, y_rest, y_low, arrival, z_gone, turn))
            angular = bodies[joint["angular"]]
            twists = [angle_about(e["q"], [1, 0, 0]) for e in angular]
            swings = []
            for e in angular:
                t = math.radians(angle_about(e["q"], [1, 0, 0]))
                swing = multiply(e["q"], conjugate([math.sin(t / 2), 0.0, 0.0, math.cos(t / 2)]))
                swings.append((angle_about(swing, [0, 1, 0]), angle_about(swing, [0, 0, 1])))
            moved = drift(joint["angular"])
            y_reach = max(abs(s[0]) for s in swings)
            z_reach = max(abs(s[1]) for s in swings)
            claim("angular motions: x limited to %g..%g, y limited to %g, z locked, the position locked" %
                  (joint["lowX"], joint["highX"], joint["limitY"]),
                  joint["lowX"] - 0.5 <= min(twists) < joint["lowX"] + 1 and
                  joint["highX"] - 1 < max(twists) <= joint["highX"] + 0.5 and
                  joint["limitY"] - 1 < y_reach <= joint["limitY"] + 0.5 and z_reach < 0.5 and moved < 1e-3,
                  "x %.3f..%.3f, y up to %.3f, z up to %.3f, moved %.2g" %
                  (min(twists), max(twists), y_reach, z_reach, moved))
            free = bodies[joint["free"]]
            spin = free[-1]["w"]
            off_axis = max(math.hypot(e["q"][0], e["q"][1]) for e in free)
            claim("angular z free: spins about z only, the rest locked",
                  abs(spin[2]) > 1.0 and off_axis < 1e-2 and drift(joint["free"]) < 1e-3,
                  "spin %.3f rad/s about z, off the axis %.2g, moved %.2g" % (spin[2], off_axis, drift(joint["free"])))
            locked, fixed = bodies[joint["locked"]], bodies[joint["fixed"]]
            lp, fp = start[joint["locked"]]["position"], start[joint["fixed"]]["position"]
            apart = max(max(norm(sub(sub(el["p"], lp), sub(ef["p"], fp))),
                            turned(multiply(conjugate(el["q"]), ef["q"])) * math.pi / 180)
                        for el, ef in zip(locked, fixed))
            claim("every axis locked moves as a fixed joint pushed alike", apart < 1e-3 and drift(joint["locked"]) < 1e-3,
                  "apart by %.2g, moved %.2g" % (apart, drift(joint["locked"])))
        elif kind == "character":
            twists = [angle_about(e["q"], joint["axis"]) for e in bodies[joint["body"]]]
            claim("the character joint's twist stays within %g..%g and reaches both" % (joint["low"], joint["high"]),
                  joint["low"] - 0.5 <= min(twists) < joint["low"] + 1 and
                  joint["high"] - 1 < max(twists) <= joint["high"] + 0.5,
                  "%.3f..%.3f" % (min(twists), max(twists)))

    print("joint checks:")
    print("\n".join(lines))
    for f in failures:
        print("FAIL " + f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
