#!/usr/bin/env python3
"""The world model and medal rules against tables kept here: every
mountain's medal thresholds and the medal earned at each threshold and at
its float32 neighbours on either side, the model's worlds and medal times,
the flag-bearers' outfits built from the outfit rules for worlds 0-3, the
recorder's rounding (Python's round on the widened float32 value), its
trimming, and the object pool's reuse of copies.
"""

import json
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

THRESHOLDS = {
    11: (62.6612, 54.5011, 47.2409), 12: (55.3211, 51.061, 44.3808), 13: (39.2007, 34.3606, 31.2805),
    14: (55.6611, 50.361, 42.4208), 15: (62.4812, 56.2011, 53.581), 21: (81.6383, 74.8195, 71.56),
    22: (46.9009, 42.3008, 39.5007), 23: (81.2184, 75.3794, 72.1199), 24: (54.5611, 52.501, 50.141),
    31: (74.0596, 72.8798, 69.7003), 32: (92.7165, 83.1181, 79.1187), 33: (67.3407, 65.3611, 63.9413),
    34: (91.5566, 83.698, 76.7391), 41: (64.6212, 63.2613, 59.8412), 42: (68.3205, 64.0813, 61.8012),
    43: (53.781, 50.821, 48.0209), 44: (106.734, 98.1355, 95.9559),
}
MEDAL_TIMES = {11: (230, 180, 120), 12: (187, 133, 90), 13: (285, 223, 175), 14: (200, 155, 100),
               15: (330, 280, 200), 21: (187, 133, 90), 22: (214, 165, 110), 23: (285, 223, 175),
               24: (200, 155, 100)}
WORLD_NAMES = ["valley", "glacier", "desert", "volcano"]
MEDAL_NAMES = {1: "bronze", 2: "silver", 3: "gold"}
ROUND_INPUTS = [1.006, -1.006, 0.125, 0.135, -0.125, 2.675, 1.005, 123.455, 99.995, 0.0, 1e-7, 359.999,
                71.56, 1234.565, -47.2409, 0.015, 0.025, 5e6 + 0.5]


def bits(value):
    return struct.unpack("<I", struct.pack("<f", value))[0]


def from_bits(word):
    return struct.unpack("<f", struct.pack("<I", word))[0]


def f32(value):
    return from_bits(bits(value))


def medal_for(mountain, time):
    if time == 0:
        return 0
    for medal in (3, 2, 1):
        if f32(THRESHOLDS[mountain][medal - 1]) >= time:
            return medal
    return 0


def medal_inputs():
    """(mountain, bits) pairs: each threshold and its float32 neighbours, zero, and a time past every medal."""
    cases = []
    for mountain, row in THRESHOLDS.items():
        for threshold in row:
            word = bits(threshold)
            cases += [(mountain, word - 1), (mountain, word), (mountain, word + 1)]
        cases += [(mountain, 0), (mountain, bits(500.0))]
    cases.append((11, bits(47.25)))
    return cases


def outfit(world, medal, skins):
    w, m = WORLD_NAMES[world], MEDAL_NAMES[medal]

    def slot(c, k):
        return "slot-%d-%d" % (c, k)
    rows = [(slot(0, 2), w + skins["SuffixA"] if world in (1, 2) else None), (slot(0, 1), "B"), (slot(1, 2), "C"),
            (slot(1, 1), "D"), (slot(2, 1), "E"), (slot(3, 1), "F"), (slot(4, 5), "G"), (slot(6, 5), "H"),
            (slot(4, 1), "I"), (slot(4, 3), "J"), (slot(4, 2), "I"), (slot(4, 4), "J"), (slot(5, 1), "K"),
            (slot(5, 2), "L"), (slot(5, 4), "M"), (slot(6, 3), "N"), (slot(5, 3), "L"), (slot(5, 5), "M"),
            (slot(6, 4), "N")]
    table = [(name, w + skins["Suffix" + value] if value and len(value) == 1 else value) for name, value in rows]
    table.append((skins["FlagSlot"], skins["FlagPrefix"] + m))
    if world == 3:
        dropped = {slot(3, 1), slot(4, 5), slot(4, 1), slot(4, 2), slot(4, 3), slot(4, 4), slot(5, 2), slot(5, 3),
                   slot(6, 3), slot(6, 4)}
        table = [(name, None if name in dropped else value) for name, value in table]
    colours = []
    colours.append((8, (0.73, 0.38, 0.37, 1) if world == 3 else (0.92, 0.65, 0.43, 1)))
    colours += [(10, (1, 1, 1, 1)), (18, (0.87, 0.66, 0.41, 1))]
    colours.append((17, {1: (0.98, 0.49, 0.16, 1), 2: (0.46, 0.63, 0.70, 1), 3: (0.93, 0.83, 0.20, 1)}[medal]))
    return table, colours


def check_flagbearers(path, skins, failures):
    got = {}
    order = []
    for line in open(path, encoding="utf-8"):
        world, medal, kind, key, value = line.rstrip("\n").split("\t")
        entry = got.setdefault((int(world), int(medal)), ([], []))
        if (int(world), int(medal)) not in order:
            order.append((int(world), int(medal)))
        if kind == "slot":
            entry[0].append((key, None if value == "null" else value))
        else:
            entry[1].append((int(key), tuple(from_bits(int(v, 16)) for v in value.split(","))))
    if order != [(w, m) for w in range(4) for m in (3, 2, 1)]:
        failures.append("flag-bearers built in the order %s" % order)
    for (world, medal), (slots, colours) in got.items():
        want_slots, want_colours = outfit(world, medal, skins)
        if slots != want_slots:
            failures.append("world %d medal %d outfit %s, expected %s" % (world, medal, slots, want_slots))
        if [(c, tuple(f32(v) for v in rgba)) for c, rgba in want_colours] != colours:
            failures.append("world %d medal %d colours %s" % (world, medal, colours))
    dropped = sum(1 for _, value in got.get((3, 1), ([], []))[0] if value is None)
    print("flag-bearers: %d outfits, world 3 shows nothing in %d slots" % (len(got), dropped))


COLOURS = {10: (0.1, 0.2, 0.3, 0.4), 8: (0.5, 0.6, 0.7, 0.8), 17: (0.9, 0.25, 0.05, 0.5), 18: (0.33, 0.66, 0.99, 0.1)}
PARTIAL_CLASSES = (1, 3, 0, 2, 20)
PARTIAL_SLOTS = ["slot-0-1", "slot-1-2", "slot-2-1", "slot-3-1", "slot-1-1", "slot-0-2"]


def dress_cases():
    """The loadouts: every class's first item, repeated classes, unknown items (69, 70; 68 has no slots),
    the partial and other modes, every outfit, and a tint of all slots."""
    every = [0, 10, 20, 30, 38, 48, 58, 71, 74, 80, 86, 92]
    repeated = [38, 39, 125, 1, 2, 47]
    cases = ["items 0 0,40", "items 1 48,11"]
    for mode in (0, 1, 2):
        cases.append("defaults %d %s" % (mode, ",".join(map(str, every))))
    cases.append("defaults 0 %s" % ",".join(map(str, repeated)))
    cases.append("defaults 0 69,21,68,70,199")
    cases.append("defaults 0 -")
    for world in range(4):
        for medal in (1, 2, 3):
            cases.append("loadout %d %d 0" % (world, medal))
    cases += ["loadout 1 2 1", "loadout 2 3 2", "tint", "preview 0,48,1,11,30,20,69", "preview 38,58"]
    return cases


def expected_dress(case, table, slot_names, skins):
    state = {name: (None, (1.0, 1.0, 1.0, 1.0)) for name in slot_names}
    slots = {}
    entries = {}
    product = {}
    for cls, k, name, item, picture in table:
        if (cls, k) not in slots:
            slots.setdefault(cls, []).append((k, name))
            slots[(cls, k)] = name
        if item is not None:
            entries.setdefault((cls, k), {})[item] = picture
            if k == 1:
                product.setdefault(item, cls)
    product.setdefault(68, 7)

    def put(name, picture):
        state[name] = (picture, state[name][1])

    def tint(cls, rgba):
        for _, name in slots.get(cls, []):
            if name in state:
                state[name] = (state[name][0], tuple(rgba[:3]) + (state[name][1][3],))
    words = case.split()
    if words[0] in ("items", "defaults"):
        mode = int(words[1])
        items = [] if words[2] == "-" else [int(i) for i in words[2].split(",")]
        for item in items:
            cls = product.get(item, 1)
            if mode == 1 and cls not in PARTIAL_CLASSES or cls not in slots:
                continue
            for k, name in slots[cls]:
                if item in entries.get((cls, k), {}):
                    put(name, entries[(cls, k)][item])
        if words[0] == "items":
            put("slot-0-2", None)
        else:
            for cls in (8, 10, 17, 18):
                tint(cls, COLOURS[cls])
    elif words[0] == "loadout":
        world, medal, mode = map(int, words[1:])
        outfit_slots, colours = outfit(world, medal, skins)
        for name, picture in outfit_slots:
            if mode == 0 or mode == 1 and name in PARTIAL_SLOTS:
                put(name, picture)
        for cls in (8, 10, 17, 18):
            tint(cls, dict(colours)[cls])
    elif words[0] == "preview":
        for item in (int(i) for i in words[1].split(",")):
            cls = product.get(item, 1)
            if cls not in (1, 3, 0, 2):
                continue
            for k, name in slots[cls]:
                if item in entries.get((cls, k), {}):
                    put(name, entries[(cls, k)][item])
    elif words[0] == "tint":
        for name in state:
            state[name] = (state[name][0], COLOURS[17])
    return {name: (picture, tuple(bits(v) for v in rgba)) for name, (picture, rgba) in state.items()}


def catalogue_products(fixtures):
    """The catalogue fixture's products document for the dressing, as text."""
    with open(os.path.join(fixtures, "catalogue", "resources.json"), encoding="utf-8") as f:
        return next(o["fields"]["m_Script"] for o in json.load(f)["objects"] if o["fields"]["m_Name"] == "DressProducts")


def check_dressing(documents, cases, skins, failures, products):
    table = []
    for line in open(os.path.join(documents, "dress-table.txt"), encoding="utf-8"):
        cls, k, name, item, picture = line.rstrip("\n").split("\t")
        table.append((int(cls), int(k), name, None if item == "-" else int(item),
                      None if picture in ("null", "-") else picture))
    # The products document names every item the slot table dresses, under its class.
    priced = {(int(row["class"]), int(row["item"])) for row in json.loads(products)}
    unpriced = sorted({(cls, item) for cls, _, _, item, _ in table if item is not None} - priced)
    if unpriced:
        failures.append("the products document lacks %d dressed items: %s" % (len(unpriced), unpriced[:6]))
    got = {}
    for line in open(os.path.join(documents, "dress-dump.txt"), encoding="utf-8"):
        number, name, picture, rgba = line.rstrip("\n").split("\t")
        if name == "error":
            failures.append("dress case %s raised %s" % (cases[int(number)], picture))
            continue
        got.setdefault(int(number), {})[name] = (None if picture == "null" else picture,
                                                  tuple(int(v, 16) for v in rgba.split(",")))
    checked = 0
    for number, case in enumerate(cases):
        pose = got.get(number, {})
        want = expected_dress(case, table, list(pose), skins)
        for name in pose:
            if pose[name] != want[name]:
                failures.append("dress %r: slot %s shows %s, expected %s" % (case, name, pose[name], want[name]))
                break
        checked += len(pose)
    print("dressing: %d cases, %d slot states compared" % (len(cases), checked))


def blink_steps():
    """Fixed steps of 0.02 s summed in float32 until the sum passes 0.1."""
    timer, steps = 0.0, 0
    while True:
        steps += 1
        timer = f32(timer + f32(0.02))
        if timer > f32(0.1):
            return steps


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "world-probe")
    products = catalogue_products(args.fixtures)
    data = game_run.build_data(args, "world-probe", work, lambda source: game_run.set_resources(
        source, [({"class": "TextAsset", "fields": {"m_Name": "DressProducts", "m_Script": products}},
                  "Catalogue/DressProducts")]))
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    cases = medal_inputs()
    with open(os.path.join(documents, "world-inputs.txt"), "w", encoding="ascii") as out:
        for mountain, word in cases:
            out.write("medal %d %08x\n" % (mountain, word))
        for value in ROUND_INPUTS:
            out.write("round %08x\n" % bits(value))
    skins = json.load(open(os.path.join(HERE, "..", "names.json"), encoding="utf-8"))["Skins"]
    dressing = dress_cases()
    with open(os.path.join(documents, "dress-inputs.txt"), "w", encoding="ascii") as out:
        out.write("\n".join(dressing) + "\n")
    code, output = game_run.run_player(args, data, sandbox, 10, options=("-seed", "3"))
    failures = []
    if code != 0 or "WorldProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    answers = {}
    path = os.path.join(documents, "world-results.txt")
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            name, _, value = line.rstrip("\n").partition(" ")
            answers[name] = value
    expected = {"threshold-before": ",".join(["0"] * 51)}
    for mountain, row in THRESHOLDS.items():
        expected["threshold-%d" % mountain] = ",".join("%08x" % bits(t) for t in row)
    for mountain, word in cases:
        expected["medal-%d-%08x" % (mountain, word)] = str(medal_for(mountain, from_bits(word)))
    for value in ROUND_INPUTS:
        widened = f32(value)
        expected["round-%08x" % bits(value)] = "%08x" % bits(round(widened * 100) / 100)
    expected["world-of"] = ",".join("%d:%d" % (m, 1 if m in (21, 22, 23, 24) else 0) for m in THRESHOLDS)
    expected["medal-times"] = ",".join(str(MEDAL_TIMES[m][k]) if m in MEDAL_TIMES else "0"
                                       for m in THRESHOLDS for k in range(3))
    expected["valid"] = "11,44,0,3,0"
    expected["worlds"] = ("Valley:Mountain11+Mountain15+Mountain12+Mountain13+Mountain14,"
                          "Glacier:Mountain22+Mountain24+Mountain23+Mountain21")
    expected["skin-for"] = "True,True,True,True"
    expected["trim"] = "320,319"
    expected["snapshot-default"] = "ride-start,0,1"
    expected["ghost-name"] = "mountain23_silver"
    expected["missing-text"] = "True"
    expected["has-ghost"] = "False,True"
    expected["other-scene"] = "0,0"
    expected["pool-count-none"] = "0"
    expected["pool-kept"] = "1,False,True"
    expected["pool-reused"] = "True,True,(4.0, 5.0, 6.0),True,0"
    expected["pool-destroyed"] = "2,True,0,True"
    expected["pool-twice"] = "True,1"
    for name, value in expected.items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    medals = [int(expected["medal-%d-%08x" % c]) for c in cases]
    print("medal table: %d times, medals %s" % (len(cases), {m: medals.count(m) for m in range(4)}))
    if output.count("no medal ghost text under ghosts/no-such-ghost") != 1:
        failures.append("the missing ghost text was not logged once")
    flag_path = os.path.join(documents, "flagbearers.txt")
    if os.path.exists(flag_path):
        check_flagbearers(flag_path, skins, failures)
    else:
        failures.append("no flag-bearer dump")
    if os.path.exists(os.path.join(documents, "dress-dump.txt")):
        check_dressing(documents, dressing, skins, failures, products)
    else:
        failures.append("no dressing dump")
    if answers.get("blink-reopen") != "%d,True,0" % blink_steps():
        failures.append("blink: %s, expected %d steps" % (answers.get("blink-reopen"), blink_steps()))
    if answers.get("blink-unknown") != skins["BlinkClosedA"] + ",True" or answers.get("blink-off") != "True":
        failures.append("blink with an unknown picture %s, switched off %s" %
                        (answers.get("blink-unknown"), answers.get("blink-off")))
    if answers.get("dress-cases") != str(len(dressing)):
        failures.append("dressed %s cases of %d" % (answers.get("dress-cases"), len(dressing)))
    for failure in failures:
        print(failure)
    print("world: %s" % ("%d failures" % len(failures) if failures else "%d answers as the rules say" % len(expected)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
