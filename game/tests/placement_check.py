#!/usr/bin/env python3
"""The placement audit of the game's Data folder (placement_audit.py): the
lister (tools/script-layouts, over the Data folder's Managed) gives every
script class of the game's assemblies, its serialized fields and the classes
its code makes; the outside reader (tools/read-serialized-files) decodes
every behaviour of every file by those layouts. Every class must be placed,
made at run time by placed code, exempt or pending (game/content/placement.json),
and every public engine-object reference field of a placed instance set.
Prints what it found and how long the lister and the reader took.

Then the audit must refuse doctored copies of the Data folder, naming the
class or field:
- a reference field zeroed in a level file, at the bytes the reader reported,
  and one pointed past every object of the file it names; one zeroed on an
  instance of a class whose other instance the list exempts from it (an
  exemption holds per file or game object);
- a sample's script placed in a scene of a small builder source;
- a pending class placed the same way while it is still on the pending list.

And it must refuse doctored copies of the list over the same Data folder: an
unplaced class taken off the exempt list, a field's exemption held to a game
object that holds no instance, a pending class taken off unplaced, a class made at run time listed exempt, a
field set everywhere listed pending, entries that name no class or no
reference field; and a layout and dump of its own whose nested row holds a
null reference.

With --bench it only times the lister and the reader (median of three) and
prints the bench's ratio line.
"""

import argparse
import concurrent.futures
import json
import os
import shutil
import statistics
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
import behaviour_fields_check  # noqa: E402
import game_run  # noqa: E402
import placement_audit  # noqa: E402

PLACEMENT = os.path.join(ROOT, "game", "content", "placement.json")
FIXTURES = os.path.join(HERE, "fixtures")
LIMIT_SECONDS = 20.0
SAMPLE = "Samples.Spinner"


def list_layouts(args, managed, output):
    run = subprocess.run([args.mono, args.lister, managed, output], capture_output=True, text=True, timeout=300)
    if run.returncode != 0:
        raise RuntimeError("the script lister failed:\n" + run.stdout + run.stderr)
    with open(output, encoding="utf-8") as f:
        return json.load(f)


def timed_audit(args, data, work):
    """(layouts, dump, reading problems, lister seconds, reader seconds)."""
    layouts_path = os.path.join(work, "script-layouts.json")
    start = time.monotonic()
    layouts = list_layouts(args, os.path.join(data, "Managed"), layouts_path)
    listed = time.monotonic()
    files, problems = behaviour_fields_check.read_data(data, layouts_path, names=True)
    return layouts, layouts_path, files, problems, listed - start, time.monotonic() - listed


def linked_copy(data, folder):
    """A copy of the Data folder's files (not its Managed), hard links where the filesystem allows."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    for name in sorted(os.listdir(data)):
        path = os.path.join(data, name)
        if os.path.isfile(path):
            try:
                os.link(path, os.path.join(folder, name))
            except OSError:
                shutil.copy(path, folder)
    return folder


def doctor_reference(data, audit, work, case, scoped=False):
    """A level file's set reference field of a placed instance, doctored at
    the bytes the reader reported: zeroed ("zeroed"), or its path ID moved
    past every object of the file it names ("dangling"). `scoped`: only a
    field the list exempts on another instance of its class."""
    for instance in audit.instances:
        name, path_id, behaviour, _ = instance
        key = placement_audit.identity(behaviour["assembly"], behaviour["className"])
        if not name.startswith("level") or key in audit.exempt or key in audit.pending:
            continue
        for field in audit.by_identity[key]["fields"]:
            value = behaviour["fields"][field["name"]]
            if (not field["public"] or field["kind"] != "reference" or placement_audit.is_null(value)
                    or audit.is_exempt_field(key, field["name"], instance)
                    or (scoped and (key, field["name"]) not in audit.exempt_fields)):
                continue
            folder = linked_copy(data, os.path.join(work, case))
            target = os.path.join(folder, name)
            os.remove(target)
            with open(os.path.join(data, name), "rb") as f:
                blob = bytearray(f.read())
            label = "field %s.%s is not set" % (behaviour["className"], field["name"])
            if case.startswith("zeroed"):
                blob[value["at"]:value["at"] + 8] = bytes(8)
                expected = [label + " (null): %s path ID %d" % (name, path_id)]
            else:
                held = audit.externals[name][value["fileID"] - 1] if value["fileID"] else name
                missing = max(audit.path_ids[held]) + 1000
                blob[value["at"] + 4:value["at"] + 8] = struct.pack("<i", missing)
                expected = [label, "names path ID %d, which %s does not hold" % (missing, held)]
            with open(target, "wb") as f:
                f.write(blob)
            return folder, expected
    raise RuntimeError("no level file holds a set reference field to doctor%s" % (
        " that the list exempts on another instance" if scoped else ""))


def placed_by_builder(args, data, work, layouts, entry, case):
    """The Data folder with one more level file: a scene of the small
    builder source holding a script of the class a placement list entry
    names."""
    script = next(c for c in layouts["classes"] if c["assembly"] in placement_audit.GAME_ASSEMBLIES and
                  entry["class"] in (c["fullName"], c["name"]) and entry.get("assembly", c["assembly"]) == c["assembly"])

    def edit(source):
        path = os.path.join(source, "level0.json")
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        for item in document["objects"]:
            if item["class"] == "MonoScript":
                item["fields"].update({"m_Name": script["name"], "m_ClassName": script["name"],
                                       "m_Namespace": script["namespace"], "m_AssemblyName": script["assembly"]})
        with open(path, "w", encoding="utf-8") as f:
            json.dump(document, f)

    builder = argparse.Namespace(fixtures=FIXTURES, databuild=args.databuild, managed=[os.path.join(data, "Managed")])
    built = game_run.build_data(builder, "placement", os.path.join(work, case + "-build"), edit)
    folder = linked_copy(data, os.path.join(work, case))
    shutil.copy(os.path.join(built, "level0"), os.path.join(folder, "level-" + case))
    return folder


def negative_table(args, data, layouts, layouts_path, placement, state, work):
    sample = next(e for e in placement["exempt"]["classes"] if e["class"] == SAMPLE)
    cases = [("a reference zeroed in a level file", lambda: doctor_reference(data, state, work, "zeroed")),
             ("a reference to no object in a level file", lambda: doctor_reference(data, state, work, "dangling")),
             ("a reference zeroed on an instance whose class's other instance is exempt",
              lambda: doctor_reference(data, state, work, "zeroed-beside-exempt", scoped=True)),
             ("a sample placed in a scene", lambda: (placed_by_builder(args, data, work, layouts, sample, "sample"),
                                                     ["class %s is exempt" % SAMPLE, "but placed: level-sample"]))]
    if placement_audit.pending_of(placement)["classes"]:
        pending = placement["pending"]["classes"][0]
        cases.append(("a pending class placed while still listed",
                      lambda: (placed_by_builder(args, data, work, layouts, pending, "pending"),
                               ["class %s is pending" % pending["class"], "take it off the pending list"])))
    else:
        print("negative table: the pending list is empty, so no pending class can be placed")

    def run(case):
        title, doctor = case
        try:
            folder, expected = doctor()
        except RuntimeError as nothing:
            return "%s: %s" % (title, nothing), None
        files, problems = behaviour_fields_check.read_data(folder, layouts_path, names=True)
        if problems:
            return "%s: the reader refused the doctored copy: %s" % (title, problems[:3]), None
        failures = placement_audit.audit(files, layouts, placement).failures
        hit = [f for f in failures if all(part in f for part in expected)]
        if not hit:
            return "%s: the audit did not name %s; it said %s" % (title, expected, failures[:5] or "nothing"), None
        return None, "%s: refused: %s" % (title, hit[0])

    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for failure, line in pool.map(run, cases):
            if failure:
                failures.append(failure)
            else:
                print("negative table: " + line)
    return failures


def nested_rows_case():
    """A placed instance whose array of nested rows holds a null reference in
    its second row, in a layout and a dump of their own: the audit names the
    nested field by its path."""
    target = {"name": "target", "kind": "reference", "class": "VeltoEngine.Transform", "public": True}
    layouts = {"classes": [{"assembly": "Assembly-CSharp.dll", "namespace": "Rows", "name": "RowHolder",
                            "fullName": "Rows.RowHolder", "kind": "MonoBehaviour", "abstract": False, "creates": [],
                            "fields": [{"name": "rows", "kind": "array", "public": True,
                                        "element": {"kind": "nested", "class": "Rows.Row", "fields": [target]}}]}]}
    holder = {"fileID": 0, "pathID": 1, "at": 0}
    rows = [{"target": {"fileID": 0, "pathID": 1, "at": 0}}, {"target": {"fileID": 0, "pathID": 0, "at": 0}}]
    files = [{"path": "level0", "externals": [], "objects": [
        {"pathID": 1, "destroyed": False, "name": "Holder"},
        {"pathID": 2, "destroyed": False, "behaviour": {
            "m_GameObject": holder, "assembly": "Assembly-CSharp.dll", "className": "Rows.RowHolder",
            "fields": {"rows": rows}}}]}]
    empty = {"exempt": {"classes": [], "fields": []}, "pending": {"classes": [], "fields": []}}
    return placement_audit.audit(files, layouts, empty).failures, [
        "field Rows.RowHolder.rows[].target is not set (null): level0 path ID 2 (game object 'Holder')"]


def field_set_everywhere(state):
    """"Class.field" of a public reference field set on every placed instance of its class."""
    by_class = {}
    for instance in state.instances:
        key = placement_audit.identity(instance[2]["assembly"], instance[2]["className"])
        if key not in state.exempt and key not in state.pending:
            by_class.setdefault(key, []).append(instance[2]["fields"])
    for key, instances in sorted(by_class.items()):
        for field in state.by_identity[key]["fields"]:
            if field["public"] and field["kind"] == "reference" and all(
                    not placement_audit.is_null(values[field["name"]]) for values in instances):
                return "%s.%s" % (state.name(key), field["name"])
    raise RuntimeError("no reference field is set on every placed instance of its class")


def list_table(files, layouts, placement, state):
    """The audit over the same Data folder with doctored copies of the list:
    each must fail, naming the entry. `state` is the audit of the list as it is."""
    sample = next(e for e in placement["exempt"]["classes"] if e["class"] == SAMPLE)
    made = min(state.runtime, key=state.name)
    made_name, maker = state.name(made), state.name(state.runtime[made])
    set_field = field_set_everywhere(state)
    cases = [
        ("a class made at run time listed as exempt",
         lambda d: d["exempt"]["classes"].append({"class": made_name, "reason": "doctored"}),
         ["class %s is exempt" % made_name, "makes it at run time (%s)" % maker]),
        ("a field set everywhere listed as pending",
         lambda d: placement_audit.pending_of(d)["fields"].append({"field": set_field, "by": "doctored"}),
         ["field %s is pending" % set_field, "set on every placed instance"]),
        ("an unplaced class neither exempt nor pending",
         lambda d: d["exempt"]["classes"].remove(sample),
         ["class %s: in no file" % SAMPLE, "neither exempt nor pending"]),
        ("an exempt field held to a game object that holds none",
         lambda d: d["exempt"]["fields"].append({"field": set_field, "object": "NoSuchObject", "reason": "doctored"}),
         ["exempt field %s in NoSuchObject holds for no placed instance" % set_field]),
        ("a pending class that names no class",
         lambda d: placement_audit.pending_of(d)["classes"].append({"class": "Misc.NoSuchClass", "by": "doctored"}),
         ["pending class 'Misc.NoSuchClass' names no class"]),
        ("an exempt field that is no reference field",
         lambda d: d["exempt"]["fields"].append({"field": "Rider.VornController.stepInterval", "reason": "doctored"}),
         ["exempt field 'Rider.VornController.stepInterval' is no public reference field"]),
    ]
    if placement_audit.pending_of(placement)["classes"]:
        first = placement["pending"]["classes"][0]
        cases.append(("a pending class taken off with no placement",
                      lambda d: d["pending"]["classes"].remove(first),
                      ["class %s: in no file" % first["class"], "neither exempt nor pending"]))
    failures = []
    for title, doctor, expected in cases + [("a nested row's reference null", None, None)]:
        if doctor is None:
            found, expected = nested_rows_case()
        else:
            doctored = json.loads(json.dumps(placement))
            doctor(doctored)
            found = placement_audit.audit(files, layouts, doctored).failures
        hit = [f for f in found if all(part in f for part in expected)]
        if hit:
            print("list table: %s: refused: %s" % (title, hit[0]))
        else:
            failures.append("list table: %s: the audit did not name %s; it said %s" % (title, expected,
                                                                                      found[:5] or "nothing"))
    return failures


def report(found):
    print("placement: %d classes in the game's assemblies; %d placed (%d instances in %d files), %d made at run "
          "time, %d exempt, %d pending; %d reference fields checked, %d fields exempt, %d pending" % (
              len(found["classes"]), len(found["placed"]), found["instances"], found["files"], len(found["runtime"]),
              len(found["exempt"]), len(found["pending"]), found["checkedFields"], found["exemptFields"],
              len(found["pendingFields"])))
    print("made at run time: " + ", ".join(found["runtime"]))
    print("pending classes: " + (", ".join(found["pending"]) or "none"))
    print("pending fields: " + (", ".join(found["pendingFields"]) or "none"))


def bench(args, work):
    times = []
    for _ in range(3):
        _, _, _, problems, lister, reader = timed_audit(args, args.data, work)
        if problems:
            print("FAIL the reader: %s" % problems[:3])
            return 1
        times.append(lister + reader)
    print("ratio game_placement_audit_s: %.2f (goal at most %.0f; the script lister and the reader over the Data "
          "folder, median of 3)" % (statistics.median(times), LIMIT_SECONDS))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--lister", required=True, help="the lister's program (script-layouts.exe)")
    parser.add_argument("--mono", default="mono")
    parser.add_argument("--databuild", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--placement", default=PLACEMENT)
    parser.add_argument("--bench", action="store_true")
    args = parser.parse_args()
    work = os.path.join(args.work, "placement")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if args.bench:
        return bench(args, work)
    with open(args.placement, encoding="utf-8") as f:
        placement = json.load(f)
    layouts, layouts_path, files, problems, lister, reader = timed_audit(args, args.data, work)
    print("audit time: the lister %.1f s, the reader %.1f s, %.1f s in all (the bench's goal: at most %.0f s)" % (
        lister, reader, lister + reader, LIMIT_SECONDS))
    failures = ["the reader: " + p for p in problems]
    state = placement_audit.audit(files, layouts, placement)
    report(state.found)
    for note in state.notes:
        print(note)
    failures += state.failures
    if not state.failures and not problems:
        failures += list_table(files, layouts, placement, state)
        failures += negative_table(args, args.data, layouts, layouts_path, placement, state, work)
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
