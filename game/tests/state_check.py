#!/usr/bin/env python3
"""The game's models without a run, from the state probe, against rules
written out here: the enumerations' numbers and member names, the level
order and medal times, the catalogue's slot table (counts, shared names,
shared pictures, empty entries) and its lookups, the loadout and the shop
cart with what their signals carried, damaged saves read leniently, and a
played profile's document as the preferences file holds it (members read
with object_pairs_hook, so repeated ones and their order show).
"""

import json
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402

MOUNTAINS = [11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 32, 33, 34, 41, 42, 43, 44]
MEDAL_TIMES = {11: (230, 180, 120), 12: (187, 133, 90), 13: (285, 223, 175), 14: (200, 155, 100),
               15: (330, 280, 200), 21: (187, 133, 90), 22: (214, 165, 110), 23: (285, 223, 175),
               24: (200, 155, 100)}
CLASS_ORDER = [8, 17, 18, 10, 0, 1, 2, 3, 4, 5, 6, 19, 12, 13, 15, 16]
COLOUR_SLOTS = {8: 16, 17: 35, 18: 6, 10: 3}


def ranges(*pairs):
    return [item for first, last in zip(pairs[::2], pairs[1::2]) for item in range(first, last + 1)]


# class: (slots, items in order)
DRESSED = {0: (2, ranges(0, 9, 141, 153, 98, 124)), 1: (2, ranges(10, 19, 165, 175)), 2: (1, ranges(20, 29, 154, 164)),
           3: (2, ranges(30, 37, 198, 199)), 4: (5, ranges(38, 47, 125, 134)), 5: (5, ranges(48, 57, 135, 140)),
           6: (5, ranges(58, 67)), 19: (14, ranges(71, 73)), 12: (2, ranges(74, 79, 178, 184)),
           13: (1, ranges(80, 85, 185, 197)), 15: (1, ranges(86, 91, 176, 177)), 16: (1, ranges(92, 97))}
SAME_PICTURE = {4: [(1, 2), (3, 4)], 5: [(2, 3), (4, 5)], 6: [(1, 2), (3, 4)]}

SAVES = {
    501: ('{"coins":12,"progress":1,"collected":{"coin":"0111","coin":"0112"},'
          '"times":[{"mountain":"11","time":95.5}],"deaths":[{"kind":"2","count":3}]}', "12|1|0111,0112|11:95.5|2:3"),
    502: ('{"times":[{"mountain":"11","time":50},{"mountain":"11","time":40}]}', "0|0||11:50|"),
    503: ('{"times":[{"mountain":"x1","time":5},{"mountain":"12","time":6}],"deaths":[{"kind":"1.5","count":2}]}',
          "0|0||12:6|"),
    504: ('{"coins":3,"collected":5,"times":"no","deaths":true}', "3|0|||"),
    505: ('{"collected":["a","b"]}', "0|0|a,b||"),
    506: ("garbage{", "0|0|||"),
    507: ("[1,2]", "0|0|||"),
    508: ("{}", "0|0|||"),
    509: ('{"times":[5,{"mountain":"13","time":7}],"coins":-7.9}', "-7|0||13:7|"),
}


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def expected_answers():
    answers = {"mountains": ",".join(map(str, MOUNTAINS)), "parse-medal": "3", "parse-mountain": "24",
               "label-plain": "France", "label-two": "Czech Republic|United States", "current-before": "0,0"}
    order = []
    for i, m in enumerate(MOUNTAINS):
        following = MOUNTAINS[i + 1] if i + 1 < len(MOUNTAINS) else m
        previous = MOUNTAINS[i - 1] if i > 0 else m
        order.append("%d:%d:%d:%d" % (m, m // 10 - 1, following, previous))
    answers["order"] = ",".join(order)
    answers["outside"] = "10,10,0"
    answers["ranks"] = "-1,5,5,3,9"
    answers["ranks-reset"] = "-1,11,0"
    times = []
    for m in (11, 12, 13, 14, 15, 21, 22, 23, 24, 31, 44, 16):
        for medal in range(4):
            times.append(str(MEDAL_TIMES[m][medal - 1]) if m in MEDAL_TIMES and medal else "0")
    answers["medal-times"] = ",".join(times)
    answers["class-of"] = "0,7,1"
    answers["find"] = "null"
    answers["key-value"] = "key40,40,none,0"
    answers["of-class"] = "20,21|20|6"
    answers["index-in-class"] = "10,0"
    answers["first-items"] = ",".join(str(DRESSED[c][1][0]) for c in CLASS_ORDER if c in DRESSED) + ",68"
    answers["entries"] = "alpha,beta,1"
    answers["loadout-same"] = "True"
    answers["shown"] = "0:1,1:11,2:20|False,True,1,0"
    answers["picked"] = "142,10,20|142"
    answers["price-empty"] = "0"
    answers["cart"] = "20,12|12"
    answers["cart-deselected"] = "20|0"
    answers["heard"] = ("[loadout 0:1,1:10,2:20][loadout 0:1,1:11,2:20][loadout 0:142,1:10,2:20]"
                        "[cart 20][cart 20,10][cart 20,12][cart 20][cart 20][cart ]")
    for key, (_, read) in SAVES.items():
        answers["read-%d" % key] = read
    answers["new-state"] = "0,0,0,0"
    answers["coins"] = "3,True,0122.5"
    answers["submit"] = "True,False,True,12.33"
    answers["counters"] = "2,0,3"
    answers["equipped"] = "1,15"
    answers["bought"] = "5,12|1,5,12|26"
    # The game's only native calls: the two compressors' plug-ins.
    answers["native-entries"] = ",".join(sorted([
        "ByteCompressor.ByteCompressorCompress", "ByteCompressor.ByteCompressorDecompress",
        "LzmaHelper.LzmaCoderClose", "LzmaHelper.LzmaCoderOpenDecoder", "LzmaHelper.LzmaCoderOpenEncoder",
        "LzmaHelper.LzmaCoderRun", "LzmaHelper.LzmaEncoderProperties"]))
    return answers


def check_enumerations(answers, failures):
    expected_numbers = {"Death": [0, 1, 2], "Medal": [1, 2, 3], "Mountain": MOUNTAINS, "World": [0, 1, 2, 3],
                        "ItemKind": [0, 1, 2, 3], "MusicKind": list(range(7)), "ZoneState": [0, 1],
                        "VornSkinItem": list(range(200)), "VornSkinItemClass": list(range(21))}
    for name in ("Death", "Medal", "Mountain", "World", "ItemKind", "PlayerFlag", "SoundId", "MusicKind", "ZoneState",
                 "VornSkinItem", "VornSkinItemClass", "PrizeKind"):
        members = [pair.split("=") for pair in answers.get("enum-" + name, "").split(",") if pair]
        names = [member for member, _ in members]
        numbers = [int(number) for _, number in members]
        if name in expected_numbers and numbers != expected_numbers[name]:
            failures.append("%s numbers %s" % (name, numbers))
        if name == "PrizeKind" and not {0, 1, 2, 3, 4, 5, 7, 8, 9, 10} <= set(numbers):
            failures.append("PrizeKind lacks a kind the game uses: %s" % numbers)
        if name == "SoundId" and not {0, 3, 4, 15, 16, 17, 19, 20, 21, 22, 23, 24, 25, 26, 30, 31, 32, 33, 34,
                                      35} <= set(numbers):
            failures.append("SoundId lacks a sound the game plays: %s" % numbers)
        allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789" + ("_" if name == "PlayerFlag" else "")
        if any(not n or any(ch not in allowed for ch in n) for n in names):
            failures.append("%s has a member name outside its alphabet: %s" % (name, names))
        if len({n.lower() for n in names}) != len(names):
            failures.append("%s member names are not unique ignoring case" % name)
    flags = [int(pair.split("=")[1]) for pair in answers.get("enum-PlayerFlag", "").split(",") if pair]
    if answers.get("random-flags") != ",".join(map(str, sorted(flags))):
        failures.append("RandomFlag over 4000 draws gave %s, not every flag" % answers.get("random-flags"))


def check_slot_table(path, failures):
    rows = [line.rstrip("\n").split("\t") for line in open(path, encoding="utf-8")]
    slots = {}
    entries = []
    for cls, k, name, item, attachment in rows:
        slots[(int(cls), int(k))] = name
        if item != "-":
            entries.append((int(cls), int(k), int(item), None if attachment == "null" else attachment))
    classes = []
    for cls, _ in slots:
        if cls not in classes:
            classes.append(cls)
    name = dict(slots)
    empty = [e for e in entries if e[3] is None]
    items = {e[2] for e in entries}
    print("slot table: %d slots, %d entries, %d empty, %d distinct slot names" %
          (len(slots), len(entries), len(empty), len(set(slots.values()))))
    if (len(slots), len(entries), len(empty)) != (101, 514, 68):
        failures.append("slot table counts %d slots, %d entries, %d empty" % (len(slots), len(entries), len(empty)))
    if classes != CLASS_ORDER:
        failures.append("classes in the order %s" % classes)
    if items & {68, 69, 70} or set(classes) & {7, 9, 11, 14}:
        failures.append("items 68-70 or classes 7, 9, 11, 14 have slot entries")
    for cls, count in COLOUR_SLOTS.items():
        if sorted(k for c, k in slots if c == cls) != list(range(1, count + 1)):
            failures.append("colour class %d has not %d slots" % (cls, count))
    shared = {(8, 3): (2, 1), (10, 1): (0, 1), (10, 2): (1, 2), (10, 3): (3, 1), (19, 1): (17, 33), (19, 2): (17, 1),
              (19, 3): (17, 34), (12, 1): (18, 5), (12, 2): (18, 6)}
    shared.update({(19, k): (17, k + 1) for k in range(4, 15)})
    for slot, owner in shared.items():
        if name.get(slot) != name.get(owner):
            failures.append("slot %s is not named as %s" % (slot, owner))
    if len(set(slots.values())) != len(slots) - len(shared):
        failures.append("slot names not shared as the table says are not all distinct")
    by = {(c, k, i): a for c, k, i, a in entries}
    for cls, (count, order) in DRESSED.items():
        for k in range(1, count + 1):
            listed = [i for c, kk, i, _ in entries if c == cls and kk == k]
            if listed != order:
                failures.append("class %d slot %d lists its items otherwise" % (cls, k))
    for cls, pairs in SAME_PICTURE.items():
        for a, b in pairs:
            if any(by[(cls, a, i)] != by[(cls, b, i)] for i in DRESSED[cls][1]):
                failures.append("class %d slots %d and %d do not show the same picture" % (cls, a, b))
    pictures = [a for a in by.values() if a is not None]
    # Items 129 and 130 show nothing in both of class 4's pairs.
    duplicates = sum(len(DRESSED[cls][1]) * len(pairs) for cls, pairs in SAME_PICTURE.items()) - 2 * 2
    if len(set(pictures)) != len(pictures) - duplicates:
        failures.append("%d pictures, %d distinct, %d shared expected" % (len(pictures), len(set(pictures)), duplicates))
    rules = [((0, 1, 98), None), ((0, 2, 98), "name"), ((0, 1, 5), "name"), ((0, 2, 5), None), ((4, 5, 129), "name"),
             ((3, 1, 198), None), ((3, 2, 198), "name")] + [((4, k, i), None) for k in range(1, 5) for i in (129, 130)]
    for key, outcome in rules:
        if (by.get(key) is None) != (outcome is None):
            failures.append("slot entry %s is %s" % (key, by.get(key)))


def sound_table():
    """The operations of the README's sound table, in its order."""
    readme = os.path.join(HERE, "..", "README.md")
    text = open(readme, encoding="utf-8").read().split("## The rider's sounds", 1)[1].split("\n## ", 1)[0]
    return [row.split("|")[2].strip().strip("`") for row in text.splitlines()
            if row.startswith("| `") and row.count("|") == 3]


def check_document(path, failures):
    with open(path, encoding="utf-8") as f:
        values = json.load(f)["values"]
    new = json.loads(values["901"]["value"], object_pairs_hook=list)
    if new != [("coins", 0), ("collected", []), ("times", [])]:
        failures.append("a new profile's document is %s" % new)
    played = json.loads(values["902"]["value"], object_pairs_hook=list)
    members = [key for key, _ in played]
    if members != ["coins", "progress", "collected", "times", "deaths"]:
        failures.append("the played profile's members %s" % members)
        return
    got = dict(played)
    if got["coins"] != 26 or got["progress"] != 1:
        failures.append("coins %s, progress %s" % (got["coins"], got["progress"]))
    if got["collected"] != [("coin", "1231"), ("coin", "1232.5"), ("coin", "0121")]:
        failures.append("collected coins %s" % got["collected"])
    times = [dict(row) for row in got["times"]]
    if [(t["mountain"], f32(t["time"])) for t in times] != [("21", f32(12.334)), ("11", 95.5)]:
        failures.append("best times %s" % times)
    deaths = [dict(row) for row in got["deaths"]]
    if [(d["kind"], d["count"]) for d in deaths] != [("2", 2), ("1", 1), ("0", 0)]:
        failures.append("death counters %s" % deaths)


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "state-probe")
    data = game_run.build_data(args, "state-probe", work)
    sandbox = os.path.join(work, "sandbox")
    documents = game_run.sandbox_documents(sandbox)
    with open(os.path.join(documents, "state-saves.txt"), "w", encoding="ascii") as out:
        for key, (text, _) in SAVES.items():
            out.write("%d\t%s\n" % (key, text))
    code, output = game_run.run_player(args, data, sandbox, 10)
    failures = []
    if code != 0 or "StateProbe done" not in output:
        failures.append("the probe did not finish (exit %d):\n%s" % (code, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]
    results_path = os.path.join(documents, "state-results.txt")
    answers = {}
    if os.path.exists(results_path):
        for line in open(results_path, encoding="utf-8"):
            name, _, value = line.rstrip("\n").partition(" ")
            answers[name] = value
    for name, value in expected_answers().items():
        if answers.get(name) != value:
            failures.append("%s: expected %r, the probe gave %r" % (name, value, answers.get(name)))
    check_enumerations(answers, failures)
    table = sound_table()
    wired = [pair.split(":") for pair in answers.get("sound-wiring", "").split(",") if pair]
    if [name for name, _ in wired] != table or any(fits != "True" for _, fits in wired):
        failures.append("the sound wiring %s differs from the README's table %s" % (wired, table))
    if len(set(table)) != len(table):
        failures.append("an operation is wired to two events")
    if os.path.exists(os.path.join(documents, "slot-table.txt")):
        check_slot_table(os.path.join(documents, "slot-table.txt"), failures)
    else:
        failures.append("no slot table")
    if output.count("CatalogueItems: a second entry named \"alpha\"") != 1:
        failures.append("the repeated entry was not logged once")
    if output.count("is not a whole number") != 3 or output.count("occurs twice") != 1:
        failures.append("bad and repeated save keys were not each logged")
    prefs = os.path.join(sandbox, "Library", "Preferences", "velto.player.prefs.json")
    if os.path.exists(prefs):
        check_document(prefs, failures)
        saved = json.load(open(prefs))["values"]["902"]["value"]
        if answers.get("saved-key") != saved:
            failures.append("the preferences file holds another document than the last save")
    else:
        failures.append("no preferences file")
    # The player's -seed replays the scripts' random draws; another seed draws otherwise.
    replays = {}
    for run, seed in (("a", "7"), ("b", "7"), ("c", "8")):
        folder = os.path.join(work, "seed-" + run)
        game_run.sandbox_documents(folder)
        with open(os.path.join(folder, "Documents", "state-saves.txt"), "w", encoding="ascii") as out:
            out.write("")
        game_run.run_player(args, data, folder, 10, options=("-seed", seed))
        path = os.path.join(folder, "Documents", "state-results.txt")
        lines = open(path, encoding="utf-8").read().splitlines() if os.path.exists(path) else []
        replays[run] = next((line for line in lines if line.startswith("replay ")), None)
    if replays["a"] is None or replays["a"] != replays["b"] or replays["a"] == replays["c"]:
        failures.append("-seed 7 twice and -seed 8 drew %s" % replays)

    for failure in failures:
        print(failure)
    print("state: %s" % ("%d failures" % len(failures) if failures else "%d answers as the rules say" % len(answers)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
