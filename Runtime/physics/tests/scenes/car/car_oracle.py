#!/usr/bin/env python3
"""Checks the car scene's log against the wheel's physics, from the scene's
plain JSON:

    car_oracle.py car.json player.log

The log holds, for each count k of fixed steps done (written before step
k + 1, with that step's torques set), "car k <position> <rotation x y z w>
<velocity> <angular velocity>" and for every wheel "wheel k <name> <top>
<grounded> <rpm> <motor> <brake>" with "hit <point> <normal> <forward>
<sideways> <force> <forward slip> <sideways slip> <collider>" or "none".
A wheel's ray of step k is cast from the pose logged at k - 1; its rpm and
the body's speeds at k are those after step k. Exit status 0 when every
claim holds; each claim is printed with what was measured.
"""
import json
import math
import sys


def read_log(path):
    car, wheels = {}, {}
    with open(path) as log:
        for line in log:
            words = line.split()
            if len(words) == 15 and words[0] == "car":
                v = [float(x) for x in words[2:]]
                car[int(words[1])] = {"p": v[0:3], "q": v[3:7], "v": v[7:10], "w": v[10:13]}
            elif len(words) in (11, 27) and words[0] == "wheel":
                v = [float(x) for x in words[3:10]]
                entry = {"top": v[0:3], "grounded": v[3] == 1.0, "rpm": v[4], "motor": v[5], "brake": v[6],
                         "hit": None}
                if words[10] == "hit":
                    h = [float(x) for x in words[11:26]]
                    entry["hit"] = {"point": h[0:3], "normal": h[3:6], "forward": h[6:9], "sideways": h[9:12],
                                    "force": h[12], "forwardSlip": h[13], "sidewaysSlip": h[14],
                                    "collider": words[26]}
                wheels.setdefault(words[2], {})[int(words[1])] = entry
    return car, wheels


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def add(a, b):
    return [a[i] + b[i] for i in range(3)]


def scale(a, s):
    return [x * s for x in a]


def dot(a, b):
    return sum(a[i] * b[i] for i in range(3))


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def norm(a):
    return math.sqrt(dot(a, a))


def rotate(q, v):
    """v turned by the unit quaternion q (x, y, z, w)."""
    u, w = q[0:3], q[3]
    t = scale(cross(u, v), 2.0)
    return add(add(v, scale(t, w)), cross(u, t))


def main():
    world = json.load(open(sys.argv[1]))
    car, wheels = read_log(sys.argv[2])
    plan = world["plan"]
    dt = world["fixedStep"]
    g = -world["gravity"][1]
    mass = world["car"]["mass"]
    ground = world["ground"]
    last = plan["last"]
    failures, lines = [], []

    def claim(text, holds, measured):
        lines.append("  %s: %s" % (text, measured))
        if not holds:
            failures.append(text + " (" + measured + ")")

    missing = [k for k in range(last + 1) if k not in car]
    for w in world["wheels"]:
        missing += ["%s %d" % (w["name"], k) for k in range(last + 1) if k not in wheels.get(w["name"], {})]
    if missing:
        print("FAIL the log lacks %d steps, first %s" % (len(missing), missing[0]))
        return 1
    claim("the car starts where the scene puts it", norm(sub(car[0]["p"], world["car"]["position"])) < 1e-6,
          "off by %.2g" % norm(sub(car[0]["p"], world["car"]["position"])))

    def ray(name, k):
        """The ray of step k: from the wheel's top at k - 1 down the body's up axis; its reach, the distance
        to the ground's top along it (None when it points away)."""
        top = wheels[name][k - 1]["top"]
        down = scale(rotate(car[k - 1]["q"], [0.0, 1.0, 0.0]), -1.0)
        distance = (top[1] - ground["top"]) / -down[1] if down[1] < 0.0 else None
        return top, down, distance

    def point_velocity(k, point):
        """The body's velocity at a world point, from the speeds logged at k."""
        return add(car[k]["v"], cross(car[k]["w"], sub(point, car[k]["p"])))

    n = len(world["wheels"])
    # Grounded by the geometry of each ray; the answers agree; each hit lies where its ray meets the ground.
    wrong, disagree, close, hits, worst_hit, counts = [], [], 0, 0, 0.0, [0, 0]
    for w in world["wheels"]:
        reach = w["travel"] + w["radius"]
        for k in range(1, last + 1):
            e = wheels[w["name"]][k]
            if e["grounded"] != (e["hit"] is not None):
                disagree.append("%s %d" % (w["name"], k))
            top, down, distance = ray(w["name"], k)
            if distance is not None and abs(distance - reach) < 1e-3:
                close += 1
                continue
            expected = distance is not None and distance <= reach
            counts[expected] += 1
            if e["grounded"] != expected:
                wrong.append("%s %d" % (w["name"], k))
            if e["hit"] is not None and expected:
                hits += 1
                h = e["hit"]
                forward = rotate(car[k - 1]["q"], [0.0, 0.0, 1.0])
                forward = sub(forward, scale(h["normal"], dot(forward, h["normal"])))
                forward = scale(forward, 1.0 / norm(forward))
                off = max(norm(sub(h["point"], add(top, scale(down, distance)))), norm(sub(h["normal"], [0, 1, 0])),
                          norm(sub(h["forward"], forward)), norm(sub(h["sideways"], cross(h["normal"], forward))))
                if h["collider"] != ground["name"]:
                    off = float("inf")
                worst_hit = max(worst_hit, off)
    # Each wheel lands once after the drop and leaves the ground once after the launch.
    changes = {w["name"]: [k for k in range(2, last + 1)
                           if wheels[w["name"]][k]["grounded"] != wheels[w["name"]][k - 1]["grounded"]]
               for w in world["wheels"]}
    once = all(len(c) == 2 and wheels[name][c[0]]["grounded"] and c[1] > plan["launch"]
               for name, c in changes.items())
    claim("isGrounded is true exactly when the wheel's ray reaches the ground, and GetGroundHit answers alike",
          not wrong and not disagree and once,
          "%d grounded and %d airborne wheel steps, %d wrong%s, %d answers differing, %d within 1e-3 of the reach "
          "left out; landed and left at %s" %
          (counts[1], counts[0], len(wrong), (" (first " + wrong[0] + ")") if wrong else "", len(disagree), close,
           ", ".join("%s %s" % (name, "/".join(str(k) for k in c)) for name, c in changes.items())))
    claim("each ground hit lies where the ray meets the ground, its normal up, its directions the body's forward "
          "and sideways on the ground, its collider the ground", hits > 0 and worst_hit <= 1e-4,
          "%d hits, worst %.2g" % (hits, worst_hit))

    # At rest: each wheel compressed by m g / (n k), the hits' forces carrying the weight.
    settled = plan["settled"]
    rest = []
    carried = 0.0
    for w in world["wheels"]:
        e = wheels[w["name"]][settled]
        if e["hit"] is None:
            rest.append(float("nan"))
            continue
        _, _, distance = ray(w["name"], settled)
        rest.append(w["travel"] - (distance - w["radius"]))
        carried += e["hit"]["force"]
    spring = world["wheels"][0]["spring"]
    expected = mass * g / (n * spring)
    worst = max(abs(c - expected) / expected if c == c else float("inf") for c in rest)
    speed = norm(car[settled]["v"])
    claim("at rest each wheel is compressed by m g / (n k) within 1%", worst <= 0.01 and speed < 1e-2,
          "%s against %.5f (worst %.3f%%), the car moving at %.2g m/s" %
          (" ".join("%.5f" % c for c in rest), expected, 100 * worst, speed))
    claim("at rest the ground hits' forces balance the weight within 1%",
          abs(carried - mass * g) <= 0.01 * mass * g, "%.1f N against %.1f N" % (carried, mass * g))

    # The motors: each step the wheels' spin gives up (T - I dw / dt) / r to the tires (I = m r^2 / 2), and the
    # car's speed along the ground gains those forces over its mass, with what the suspension's push along the
    # body's tilted up axis adds or takes.
    first = world["wheels"][0]
    r = first["radius"]
    inertia = 0.5 * first["mass"] * r * r

    def omega(name, k):
        return wheels[name][k]["rpm"] * 2 * math.pi / 60

    worst_gain, gained, predicted = 0.0, 0.0, 0.0
    driven = range(plan["motorFrom"], plan["motorTo"] + 1)
    airborne = [(w["name"], k) for w in world["wheels"] for k in driven if wheels[w["name"]][k]["hit"] is None]
    if airborne:
        print("FAIL a driven wheel left the ground: %s %d" % airborne[0])
        return 1
    for k in driven:
        forward = wheels[world["wheels"][0]["name"]][k]["hit"]["forward"]
        up = rotate(car[k - 1]["q"], [0.0, 1.0, 0.0])
        force = 0.0
        for w in world["wheels"]:
            e, before = wheels[w["name"]][k], wheels[w["name"]][k - 1]
            tire = (before["motor"] - inertia * (omega(w["name"], k) - omega(w["name"], k - 1)) / dt) / r
            force += tire + e["hit"]["force"] * dot(up, forward)
        gain = dot(sub(car[k]["v"], car[k - 1]["v"]), forward)
        expected = force / mass * dt
        worst_gain = max(worst_gain, abs(gain - expected) / abs(expected))
        gained += gain
        predicted += expected
    forward_speed = [dot(car[k]["v"], rotate(car[k]["q"], [0.0, 0.0, 1.0])) for k in range(last + 1)]
    torques = set(wheels[w["name"]][k - 1]["motor"] for w in world["wheels"] for k in driven)
    claim("under the motors each step's speed gain along the ground is the tires' forces (T - I dw / dt) / r and "
          "the tilted suspension's push over the mass, within 1%",
          worst_gain <= 0.01 and torques == {plan["motorTorque"]} and forward_speed[plan["motorTo"]] > 3.0,
          "worst step %.3f%%, %.4f m/s gained against %.4f over %d steps, %.3f m/s at the motors' last step" %
          (100 * worst_gain, gained, predicted, len(driven), forward_speed[plan["motorTo"]]))

    # Rolling: rpm = v / (2 pi r) 60 at every coasting step, v the speed along the wheel at its contact.
    def rpm_off(k):
        worst, slowest = 0.0, float("inf")
        for w in world["wheels"]:
            e = wheels[w["name"]][k]
            top, down, distance = ray(w["name"], k + 1)
            point = add(top, scale(down, distance if distance is not None else w["travel"] + w["radius"]))
            v = dot(point_velocity(k, point), rotate(car[k]["q"], [0.0, 0.0, 1.0]))
            expected = v / (2 * math.pi * w["radius"]) * 60
            slowest = min(slowest, abs(v))
            worst = max(worst, abs(e["rpm"] - expected) / abs(expected))
        return worst, slowest

    coasting = range(plan["motorTo"] + 1, plan["brakeFrom"])
    offs = [rpm_off(k) for k in coasting]
    claim("coasting, every wheel's rpm equals v / (2 pi r) 60 within 1%",
          max(o[0] for o in offs) <= 0.01 and min(o[1] for o in offs) > 1.0,
          "worst %.4f%% over %d steps, the slowest wheel at %.3f m/s" %
          (100 * max(o[0] for o in offs), len(offs), min(o[1] for o in offs)))
    leads = [rpm_off(k) for k in driven]
    leads = [o[0] for o in leads if o[1] > 3.0]
    lines.append("  (under the motors above 3 m/s the rpm leads v / (2 pi r) 60 by at most %.3f%%: the tires' "
                 "slip)" % (100 * max(leads) if leads else 0.0))

    # The brakes: the wheels stop turning in the first braked step and stay locked, sliding at the car's speed,
    # until the car stands.
    braked = range(plan["brakeFrom"], plan["brakeTo"] + 1)
    spinning = [(w["name"], k) for w in world["wheels"] for k in braked
                if wheels[w["name"]][k]["rpm"] != 0.0 or wheels[w["name"]][k - 1]["brake"] != plan["brakeTorque"]]
    before = plan["brakeFrom"] - 1
    slide_off = 0.0
    for w in world["wheels"]:
        h = wheels[w["name"]][plan["brakeFrom"]]["hit"]
        if h is None:
            slide_off = float("inf")
            continue
        v = dot(point_velocity(before, h["point"]), h["forward"])
        slide_off = max(slide_off, abs(h["forwardSlip"] + v) / abs(v))
    # The car slows without a step faster than the last until it is down to a walk; then it only rocks on its
    # springs (the step that launches it is left out).
    held = range(plan["brakeFrom"], plan["brakeTo"])
    rising = [k for k in held if abs(forward_speed[k - 1]) > 0.2 and abs(forward_speed[k]) > abs(forward_speed[k - 1])]
    slow = next((k for k in held if abs(forward_speed[k]) <= 0.2), plan["brakeTo"] - 1)
    rocking = max(abs(forward_speed[k]) for k in range(slow, plan["brakeTo"]))
    travelled = norm(sub(car[plan["brakeTo"] - 1]["p"], car[before]["p"]))
    claim("the brakes lock the wheels: rpm 0 from the first braked step, the tires sliding at the car's speed, "
          "the car slowing to a stop", not spinning and slide_off <= 1e-3 and not rising and rocking <= 0.2 and
          abs(forward_speed[plan["brakeTo"] - 1]) < 0.05,
          "%d turning wheel steps, slip off the car's speed by %.2g, from %.3f m/s down to 0.2 in %d steps and %.2f m "
          "without a faster step (%d), then rocking at most %.3f m/s, %.4f m/s at the last braked step" %
          (len(spinning), slide_off, forward_speed[before], slow - before, travelled, len(rising), rocking,
           abs(forward_speed[plan["brakeTo"] - 1])))

    print("\n".join(lines))
    if failures:
        print("\n".join("FAIL " + f for f in failures))
        return 1
    print("every wheel claim holds")
    return 0


if __name__ == "__main__":
    sys.exit(main())
