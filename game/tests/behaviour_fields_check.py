#!/usr/bin/env python3
"""Every script component of the game's Data folder, decoded by the outside
reader (tools/read-serialized-files --behaviours, by the layouts that
tools/script-layouts lists from the assemblies' metadata), holds exactly the
fields the builder's JSON sources give it: references by file and path ID,
numbers as float32, texts exactly, booleans and integers as they are,
nested classes and arrays member by member; a sprite named in a collection
is its index there. Every MonoBehaviour of the sources is in the Data folder
and every decoded one is in the sources. The builder's JSON and the
reader's decoding of the bytes are two independent paths, so a layout fault
of the engine's writer (a field out of order, a missing alignment, a wrong
width) shows up here.
"""

import argparse
import json
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
READER = os.path.join(ROOT, "tools", "read-serialized-files")
# The native part: the builder's defaults for what a source leaves out.
NATIVE = {"m_GameObject": None, "m_Enabled": True, "m_Name": ""}


def float32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def read_data(data, layouts, names=False):
    """The reader's dump of the Data folder with every behaviour decoded (and
    with `names`, the objects' names), and every refusal as a problem."""
    run = subprocess.run([sys.executable, READER, "--json", "--behaviours", layouts] + ["--names"] * names + [data],
                         capture_output=True, text=True, timeout=600)
    files = json.loads(run.stdout) if run.stdout.strip() else []
    problems = [f["path"] + ": " + f["error"] for f in files if "error" in f]
    problems += [f["path"] + ": " + o["behaviourError"] for f in files if "objects" in f
                 for o in f["objects"] if "behaviourError" in o]
    if run.returncode != 0 and not problems:
        problems.append("the reader failed: " + run.stderr[-2000:])
    return files, problems


def load_sources(source):
    """{file name: {path ID: object}} of every builder source at the top of the folder."""
    found = {}
    for name in sorted(os.listdir(source)):
        if not name.endswith(".json"):
            continue
        with open(os.path.join(source, name), encoding="utf-8") as f:
            document = json.load(f)
        found[document.get("file", name[:-len(".json")])] = {o["id"]: o for o in document["objects"]}
    return found


class Comparison:
    """One behaviour's source fields held to its decoded fields."""

    def __init__(self, sources, own, externals):
        self.sources, self.own, self.externals = sources, own, externals
        self.compared = 0

    def target(self, reference):
        """(file name, path ID) of a decoded reference; None for null."""
        if reference["fileID"] == 0 and reference["pathID"] == 0:
            return None
        if reference["fileID"] == 0:
            return self.own, reference["pathID"]
        if reference["fileID"] > len(self.externals):
            return "external %d of %d" % (reference["fileID"], len(self.externals)), reference["pathID"]
        return self.externals[reference["fileID"] - 1]["path"], reference["pathID"]

    def sprite_index(self, expected):
        """A sprite named in a collection: its index there, with the flags."""
        reference = expected["in"]
        collection = self.sources[reference.get("file", self.own)][reference["id"]]
        names = [s.get("name") for s in collection["spriteAtlas"]["sprites"]]
        return names.index(expected["sprite"]) | expected.get("flags", 0)

    def differences(self, expected, actual, where):
        self.compared += 1
        if expected is None or (isinstance(expected, dict) and "id" in expected):
            if not isinstance(actual, dict) or "pathID" not in actual:
                return ["%s: a reference in the source, %r decoded" % (where, actual)]
            wanted = None if expected is None else (expected.get("file", self.own), expected["id"])
            found = self.target(actual)
            return [] if wanted == found else ["%s: source %s, decoded %s" % (where, wanted, found)]
        if isinstance(expected, dict) and "sprite" in expected:
            wanted = self.sprite_index(expected)
            return [] if actual == wanted else ["%s: sprite %r is index %d, decoded %r" % (
                where, expected["sprite"], wanted, actual)]
        if isinstance(expected, dict):
            if not isinstance(actual, dict):
                return ["%s: an object in the source, %r decoded" % (where, actual)]
            found = []
            for key, value in sorted(expected.items()):
                if key not in actual:
                    found.append("%s.%s: in the source, not in the decoded fields %s" % (where, key, sorted(actual)))
                else:
                    found += self.differences(value, actual[key], where + "." + key)
            return found
        if isinstance(expected, list):
            if not isinstance(actual, list) or len(actual) != len(expected):
                return ["%s: %d elements in the source, decoded %r" % (where, len(expected), actual)]
            found = []
            for index, (value, decoded) in enumerate(zip(expected, actual)):
                found += self.differences(value, decoded, "%s[%d]" % (where, index))
            return found
        if isinstance(expected, bool) or isinstance(actual, bool):
            return [] if expected == actual and type(expected) is type(actual) else [
                "%s: source %r, decoded %r" % (where, expected, actual)]
        if isinstance(expected, (int, float)) and isinstance(actual, float):
            # A double field decodes to the source's number itself.
            return [] if actual in (float32(expected), expected) else ["%s: source %r (float32 %r), decoded %r" % (
                where, expected, float32(expected), actual)]
        return [] if expected == actual and type(expected) is type(actual) else [
            "%s: source %r, decoded %r" % (where, expected, actual)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--data", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--layouts", help="the lister's layouts (default: the source's lists/script-layouts.json)")
    args = parser.parse_args()
    layouts = args.layouts or os.path.join(args.source, "lists", "script-layouts.json")
    files, failures = read_data(args.data, layouts)
    sources = load_sources(args.source)
    decoded = {}
    for entry in files:
        if "objects" not in entry:
            continue
        name = os.path.relpath(entry["path"], args.data)
        for item in entry["objects"]:
            if "behaviour" in item:
                decoded[(name, item["pathID"])] = (item["behaviour"], entry["externals"])
    counts, fields = {}, 0
    for file_name, objects in sorted(sources.items()):
        for number, item in sorted(objects.items()):
            if item["class"] != "MonoBehaviour":
                continue
            where = "%s path ID %d" % (file_name, number)
            if (file_name, number) not in decoded:
                failures.append("%s: a MonoBehaviour of the sources that the reader did not decode" % where)
                continue
            behaviour, externals = decoded.pop((file_name, number))
            counts[file_name] = counts.get(file_name, 0) + 1
            comparison = Comparison(sources, file_name, externals)
            given = item.get("fields", {})
            for key, default in NATIVE.items():
                failures += comparison.differences(given.get(key, default), behaviour[key], where + " " + key)
            failures += comparison.differences(given["m_Script"], behaviour["m_Script"], where + " m_Script")
            for key, value in sorted(given.items()):
                if key in NATIVE or key == "m_Script":
                    continue
                if key not in behaviour["fields"]:
                    failures.append("%s (%s): field %r of the source is not in the class's layout (%s)" % (
                        where, behaviour["className"], key, sorted(behaviour["fields"])))
                    continue
                failures += comparison.differences(value, behaviour["fields"][key],
                                                   "%s (%s).%s" % (where, behaviour["className"], key))
                fields += 1
    # Files that no source of this folder makes (the engine's built-in
    # resources) are the engine's, not the game's.
    others = 0
    for (file_name, number), (behaviour, _) in sorted(decoded.items()):
        if file_name not in sources:
            others += 1
            continue
        failures.append("%s path ID %d: a decoded %s that no source makes" % (file_name, number,
                                                                             behaviour["className"]))
    total = sum(counts.values())
    print("behaviour fields: %d MonoBehaviours decoded and held to their sources (%s), %d source fields equal; "
          "%d in files of no source" % (total, ", ".join("%s %d" % item for item in sorted(counts.items())), fields,
                                        others))
    for failure in failures[:200]:
        print("FAIL " + failure)
    if len(failures) > 200:
        print("... and %d more" % (len(failures) - 200))
    return 1 if failures or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
