#!/usr/bin/env python3
"""The script lister's selection rule and the reader's decoding of every
field form, on a fixture script of its own (fixtures/script-layouts: a
behaviour with a field of each form the script transfer writes and fields
of each kind it leaves out), built by the data builder:
- the lister's fields of the script and of its nested classes, in order,
  equal the table below (written from the rule: bases first, private fields
  only when marked or in a class marked for them, no statics, constants,
  read-only, unmarked, delegate, dictionary, 64-bit, char, 16-bit, object,
  multi-dimensional or jagged fields, no class of its own type, no class or
  array below eight levels), and the enumeration of 16-bit backing is
  reported;
- the classes a script's code makes, found by the lister in its IL, are
  those it adds or makes in each way, through a helper, a coroutine and a
  closure, and not one it only looks for;
- the reader decodes the built object to its last byte, and every field
  equals the source's value (texts exactly, numbers as float32 or double,
  references by file and path ID; a text with a NUL up to it), and the
  fields left out hold a fresh instance's values (a private initializer's
  7, an empty text for a null one, the engine types' defaults).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import behaviour_fields_check  # noqa: E402

FIXTURE = os.path.join(HERE, "fixtures", "script-layouts")
FORMS = [
    "basePrivate", "baseValue", "flag", "afterFlag", "small", "precise", "text", "smallKind", "wideKind", "bytes",
    "flags", "texts", "numbers", "weights", "points", "self", "holder", "transforms", "leaf", "leaves", "pair",
    "pairs", "chain", "v2", "v4", "turn", "area", "tint", "packed", "mask", "box", "matrix", "margins", "curve",
    "gradient", "style", "kept", "keptText", "cut", "unsetArray",
    "unsetLeaf"]
LEAF = ["number", "text", "flag"]
DEPTH = ["n", "values", "next"]          # each level's fields above the eighth
DEEPEST = ["n", "pair"]                  # the eighth level: no array, no class
# What Maker's code makes: each way of adding or making a script class,
# through a helper, a coroutine and a closure; not the class it only looks for.
MADE = ["Assembly-CSharp.dll:" + name for name in (
    "MadeAsset", "MadeByGeneric", "MadeByHelper", "MadeByType", "MadeInClosure", "MadeInCoroutine", "MadeWithObject",
    "MadeWithObjectToo")]
UNSUPPORTED = "Unsupported enum type 'ShortKind' used for field 'shortKind' in class 'Forms'"
# Source values the transfer writes otherwise: a text up to its first NUL.
WRITTEN = {"cut": "ab"}
# A fresh instance's values of the fields the source leaves out (a
# gradient's: white, keys at 0 and 65535).
DEFAULTS = {
    "basePrivate": 7, "kept": 0, "keptText": "", "unsetArray": [],
    "unsetLeaf": {"number": 0, "text": "", "flag": False},
    "gradient": {"m_NumColorKeys": 2, "m_NumAlphaKeys": 2, "key0": {"rgba": 0xFFFFFFFF}, "ctime1": 65535,
                 "atime1": 65535},
}


def names(fields):
    return [f["name"] for f in fields]


def check_layout(layouts):
    failures = []
    forms = next(c for c in layouts["classes"] if c["fullName"] == "Forms")
    fields = {f["name"]: f for f in forms["fields"]}
    if names(forms["fields"]) != FORMS:
        failures.append("Forms's fields: %s, not %s" % (names(forms["fields"]), FORMS))
        return failures
    for name in ("leaf",):
        if names(fields[name]["fields"]) != LEAF:
            failures.append("Forms.%s's fields: %s, not %s" % (name, names(fields[name]["fields"]), LEAF))
    if names(fields["leaves"]["element"]["fields"]) != LEAF:
        failures.append("Forms.leaves's element fields: %s" % names(fields["leaves"]["element"]["fields"]))
    level, depth = fields["chain"], 1
    while depth < 8:
        if names(level["fields"]) != DEPTH:
            failures.append("level %d of Forms.chain: %s, not %s" % (depth, names(level["fields"]), DEPTH))
            return failures
        level, depth = level["fields"][2], depth + 1
    if names(level["fields"]) != DEEPEST:
        failures.append("level 8 of Forms.chain: %s, not %s" % (names(level["fields"]), DEEPEST))
    kinds = {"flag": "bool", "small": "byte", "precise": "double", "smallKind": "byte", "wideKind": "int",
             "self": "reference", "packed": "Color32", "mask": "LayerMask", "style": "GUIStyle"}
    for name, kind in sorted(kinds.items()):
        if fields[name]["kind"] != kind:
            failures.append("Forms.%s is of kind %s, not %s" % (name, fields[name]["kind"], kind))
    if fields["kept"]["public"] or not fields["flag"]["public"]:
        failures.append("Forms.kept and Forms.flag: public %s and %s" % (fields["kept"]["public"],
                                                                         fields["flag"]["public"]))
    maker = next(c for c in layouts["classes"] if c["fullName"] == "Maker")
    if maker["creates"] != MADE:
        failures.append("Maker makes %s, not %s" % (maker["creates"], MADE))
    if UNSUPPORTED not in layouts["errors"]:
        failures.append("the lister did not report %r; it said %s" % (UNSUPPORTED, layouts["errors"]))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    for name in ("databuild", "lister", "mono", "engine", "work"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    work = os.path.join(args.work, "script-layouts")
    shutil.rmtree(work, ignore_errors=True)
    source, data = os.path.join(work, "source"), os.path.join(work, "Data")
    shutil.copytree(FIXTURE, source)
    os.makedirs(os.path.join(data, "Managed"))
    shutil.copy(args.engine, os.path.join(data, "Managed"))
    built = subprocess.run([args.databuild, source, data], capture_output=True, text=True, timeout=300)
    if built.returncode != 0:
        print("FAIL the data builder refused the fixture:\n" + built.stdout + built.stderr)
        return 1
    layouts_path = os.path.join(work, "script-layouts.json")
    listed = subprocess.run([args.mono, args.lister, os.path.join(data, "Managed"), layouts_path],
                            capture_output=True, text=True, timeout=300)
    if listed.returncode != 0:
        print("FAIL the lister:\n" + listed.stdout + listed.stderr)
        return 1
    with open(layouts_path, encoding="utf-8") as f:
        failures = check_layout(json.load(f))
    files, problems = behaviour_fields_check.read_data(data, layouts_path)
    failures += problems
    sources = behaviour_fields_check.load_sources(source)
    main_data = next(f for f in files if os.path.basename(f["path"]) == "mainData")
    behaviour = next(o["behaviour"] for o in main_data["objects"] if "behaviour" in o)
    given = sources["mainData"][102]["fields"]
    comparison = behaviour_fields_check.Comparison(sources, "mainData", main_data["externals"])
    for key, value in sorted(given.items()):
        value = WRITTEN.get(key, value)
        actual = behaviour[key] if key in behaviour_fields_check.NATIVE or key == "m_Script" else \
            behaviour["fields"].get(key)
        failures += comparison.differences(value, actual, "Forms." + key)
    for key, value in sorted(DEFAULTS.items()):
        decoded = behaviour["fields"][key]
        if isinstance(value, dict):     # the members named
            decoded = {member: decoded.get(member) for member in value}
        if decoded != value:
            failures.append("Forms.%s left out: %r, not a fresh instance's %r" % (key, behaviour["fields"][key], value))
    print("script layouts: %d fields of the fixture listed and %d source values decoded" % (
        len(FORMS), len(given)))
    for failure in failures:
        print("FAIL " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
