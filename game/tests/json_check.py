#!/usr/bin/env python3
"""The game's JSON tree against Python's json.

Builds the json-probe fixture, writes the input table (json_table.py) into
the sandbox, runs the player, and checks each row the probe answers:

- valid rows: the dump (types, keys, raw strings, float bits) against
  json.loads of the input, every raw string decoded with json.loads of it in
  quotes; the compact print parsed again, numbers compared as '%.7G' of
  their float32 value (negative zero as 0); the pretty print parsing to the
  same value as the compact one;
- hostile rows: the dump their table entry gives;
- the compact reader and writer of the pending hit store against a table of
  texts, the values its rules give and the texts it writes back;
- the whole run repeated under LANG=de_DE.UTF-8 gives byte-identical results;
- PrintAsync of the roster and the ghost equals Print and, for the roster,
  yields at least once.
"""

import json
import math
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import game_run  # noqa: E402
import json_table  # noqa: E402

FRAMES = 400


def parse_dump(text):
    tokens = text.split(" ")
    position = [0]

    def value():
        token = tokens[position[0]]
        position[0] += 1
        if token == "N":
            return ("null",)
        if token in ("T", "F"):
            return ("bool", token == "T")
        if token == "-":
            return ("absent",)
        if token[0] == "n":
            return ("num", struct.unpack("<f", struct.pack("<I", int(token[1:], 16)))[0])
        if token[0] in "sz":
            return ("str" if token[0] == "s" else "frozen", bytes.fromhex(token[1:]).decode("utf-8"))
        if token == "[":
            items = []
            while tokens[position[0]] != "]":
                items.append(value())
            position[0] += 1
            return ("arr", items)
        if token == "{":
            pairs = []
            while tokens[position[0]] != "}":
                key = bytes.fromhex(tokens[position[0]][1:]).decode("utf-8")
                position[0] += 1
                pairs.append((key, value()))
            position[0] += 1
            return ("obj", pairs)
        raise ValueError("unknown token %r" % token)

    result = value()
    if position[0] != len(tokens):
        raise ValueError("tokens left after the value")
    return result


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def same_float(a, b):
    if math.isnan(a) or math.isnan(b):
        return math.isnan(a) and math.isnan(b)
    return a == b  # -0 equals 0


def pairs_hook(pairs):
    return ("pairs", pairs)


def against_python(node, value, where):
    """The dumped tree against json.loads's value; raw strings decoded as JSON does."""
    kind = node[0]
    if value is None:
        return [] if kind == "null" else ["%s: %s, expected null" % (where, kind)]
    if isinstance(value, bool):
        return [] if node == ("bool", value) else ["%s: %r, expected %r" % (where, node, value)]
    if isinstance(value, (int, float)):
        if kind != "num" or not same_float(node[1], f32(float(value))):
            return ["%s: %r, expected the float32 of %r" % (where, node, value)]
        return []
    if isinstance(value, str):
        if kind != "str":
            return ["%s: %s, expected a string" % (where, kind)]
        decoded = json.loads('"' + node[1] + '"')
        return [] if decoded == value else ["%s: raw %r decodes to %r, expected %r" % (where, node[1][:40],
                                                                                       decoded[:40], value[:40])]
    if isinstance(value, list):
        if kind != "arr" or len(node[1]) != len(value):
            return ["%s: %s, expected an array of %d" % (where, kind, len(value))]
        return [f for i, (a, b) in enumerate(zip(node[1], value)) for f in against_python(a, b, "%s[%d]" % (where, i))]
    pairs = value[1]
    if kind != "obj" or len(node[1]) != len(pairs):
        return ["%s: %s, expected an object of %d fields" % (where, kind, len(pairs))]
    faults = []
    for i, ((key, child), (want_key, want)) in enumerate(zip(node[1], pairs)):
        if json.loads('"' + key + '"') != want_key:
            faults.append("%s: key %d is %r, expected %r" % (where, i, key, want_key))
        faults += against_python(child, want, "%s.%s" % (where, want_key))
    return faults


def canonical(value):
    """A json.loads value with numbers as '%.7G' of their float32 (negative zero as 0)."""
    if isinstance(value, bool) or value is None or isinstance(value, str):
        return value
    if isinstance(value, (int, float)):
        number = f32(float(value))
        return "0" if number == 0 else "%.7G" % number
    if isinstance(value, list):
        return [canonical(item) for item in value]
    return ("pairs", [(key, canonical(child)) for key, child in value[1]])


def check_row(name, data, want_dump, dump, compact, pretty):
    faults = []
    tree = parse_dump(dump)
    if want_dump is not None:
        wanted = parse_dump(want_dump)
        if not same_tree(tree, wanted):
            faults.append("dump %s, expected %s" % (dump[:200], want_dump[:200]))
        return faults
    original = json.loads(data.decode("utf-8"), object_pairs_hook=pairs_hook)
    faults += against_python(tree, original, "dump")
    try:
        reread = json.loads(compact, object_pairs_hook=pairs_hook)
        if canonical(reread) != canonical(original):
            faults.append("the compact print %r reads as another value" % compact[:200])
        if json.loads(pretty, object_pairs_hook=pairs_hook) != reread:
            faults.append("the pretty print reads otherwise than the compact one")
    except ValueError as error:
        faults.append("a print is not JSON (%s): %r" % (error, compact[:200]))
    return faults


def same_tree(a, b):
    if a[0] != b[0]:
        return False
    if a[0] == "num":
        return same_float(a[1], b[1])
    if a[0] == "arr":
        return len(a[1]) == len(b[1]) and all(same_tree(x, y) for x, y in zip(a[1], b[1]))
    if a[0] == "obj":
        return len(a[1]) == len(b[1]) and all(ka == kb and same_tree(x, y) for (ka, x), (kb, y) in zip(a[1], b[1]))
    return a == b


ESCAPES = ['a"b\\c', "line\nbreak\ttab\r\b\f", "\x00\x01\x1f\x7f", "caf\u00e9 \u65e5\u672c \U0001f600", "", "plain"]

# What the tree's rules give each case of the API probe.
API = {
    "first of duplicates": "1",
    "set moves to the end": '{"k":2,"k":3}',
    "field added to an array": '{"0":1,"1":2,"x":5}',
    "value added to an object": "[1,2,3]",
    "field added to a former object": '{"0":1,"1":2,"2":3,"x":4}',
    "102 levels printed": "[" * 101 + "null" + "]" * 101,
    "longer array merged": "[0]",
    "arrays merged": '[5,2,3]',
    "objects merged": '{"b":{"c":1,"d":2},"s":2,"a":3,"e":[1]}',
    "merge links nodes": '{"z":[1,2]}',
    "special numbers": '["Infinity","-Infinity","NaN"] True True True',
    "number forms": "[0.1,100,1E+10,1.234568E+07,1E-05,-2.5]",
    "pretty": '{\n\t"a":[\n\t\t1\n\t]\n}',
    "pretty empty": '{\n\t"a":{},\n\t"b":[]\n}',
    "strict refuses a number": "Null",
    # Only the top call's flags apply: below it the excess is dropped.
    "depth limit keeps excess frozen": "Array(Frozen:[1,[2]],Frozen:3,) Array(Array(Number,Array(),),Number,)",
    "depth limit drops excess": "[[1,[]],3]",
    "copy is deep": '{"a":[1]} {"a":[1,2]}',
    "frozen": 'Frozen {"a":[1,{"b":null}]}',
    "dictionary": "s=x;n=1.5;b=True;",
    "cleared": "Null 0 -1",
    "typed fields": "-2 7 absent",
    "has fields": "True False True",
}

# Log lines the API cases must write, with how often.
API_LOG = {
    "JSONObject: cannot merge an array into a shorter one": 1,
    "JSONObject: tree deeper than 100 levels, printed as null": 1,
    "JSONObject: strict parsing wants an object or an array": 1,
    "left out of the dictionary": 1,
}


def check_api(documents, output):
    import urllib.parse
    results = {}
    with open(os.path.join(documents, "json-api.txt")) as answers:
        for line in answers.read().splitlines():
            name, value = line.split("\t")
            results[name] = bytes.fromhex(value).decode("utf-8")
    faults = []
    for name, want in API.items():
        if results.get(name) != want:
            faults.append("%s: %r, expected %r" % (name, results.get(name), want))
    form = urllib.parse.parse_qsl(results.get("web form", ""), keep_blank_values=True)
    if form != [("a", "x y"), ("b", "2"), ("c", "[1]")]:
        faults.append("web form: %r" % results.get("web form"))
    for text in ESCAPES:
        key = text.encode("utf-8").hex()
        escaped = results.get("escape " + key)
        if escaped != json.dumps(text, ensure_ascii=False)[1:-1]:
            faults.append("EscapeText(%r) = %r, Python's json writes %r" % (text, escaped, json.dumps(text, ensure_ascii=False)))
        printed = results.get("print of escaped " + key, "")
        if json.loads(printed) != text or results.get("unescape " + key) != text:
            faults.append("%r does not come back through the tree and UnescapeText" % text)
    for line, count in API_LOG.items():
        if output.count(line) != count:
            faults.append("the log holds %r %d times, expected %d" % (line, output.count(line), count))
    return faults


class I(int):
    """A 64-bit integer as the compact reader gives it (Python's int is both)."""


# The compact reader and writer: text, the value its rules give (I for the
# reader's integers, float for its doubles) and the text it writes back
# (None: the input itself).
NESTED = "[" * 100 + "]" * 100
COMPACT = [
    (r'[["a","12"]]', [["a", "12"]], None),
    ("1.5", 1.5, None),
    ("15", I(15), None),
    ("-0", I(0), "0"),
    ("1e5", I(0), "0"),
    ("-2.5e3", -2500.0, "-2500"),
    (r'"caf\u00e9"', "caf\u00e9", None),
    (r'"\u00c9 \/ \b\f\n\r\t \u000b \""', "\u00c9 / \b\f\n\r\t \u000b \"", r'"\u00c9 / \b\f\n\r\t \u000b \""'),
    ('"raw \u00e9 \u20ac"', "raw \u00e9 \u20ac", r'"raw \u00e9 \u20ac"'),
    (r'{"k":1,"k":2}', {"k": I(2)}, r'{"k":2}'),
    (r'{ "a" : [ true , false , null ] , "b" : {} }', {"a": [True, False, None], "b": {}},
     r'{"a":[true,false,null],"b":{}}'),
    ("tru", None, "null"),
    ("[1,,2]", [I(1), I(2)], "[1,2]"),
    ("[1,:,2]", [I(1), None, I(2)], "[1,null,2]"),
    (r'"a\\qb"', "a\\qb", None),
    (r'"a\qb"', "ab", r'"ab"'),
    (r'"unterminated', "unterminated", r'"unterminated"'),
    ('"ends in \\', "ends in ", r'"ends in "'),
    ("", None, "null"),
    ("[1,", None, "null"),
    (r'{"a":', None, "null"),
    (r'{"a" 1}', None, "null"),
    ("{1:2}", None, "null"),
    (r'["\u12"]', None, "null"),
    (r'"\u12zz"', None, "null"),
    (r'"\u12', None, "null"),
    (NESTED, json.loads(NESTED), None),
    ("[" + NESTED + "]", None, "null"),
    (r'[{"a":[1]},"x",[null,{"b":"c"}]]', [{"a": [I(1)]}, "x", [None, {"b": "c"}]], None),
]


def compact_dump(value):
    if value is None:
        return "N"
    if value is True:
        return "T"
    if value is False:
        return "F"
    if isinstance(value, I):
        return "I:%d" % value
    if isinstance(value, float):
        return "D:%r" % value
    if isinstance(value, str):
        return "S:" + value.encode("utf-8").hex()
    if isinstance(value, list):
        return "[" + ",".join(compact_dump(v) for v in value) + "]"
    return "{" + ",".join("%s:%s" % (k.encode("utf-8").hex(), compact_dump(v)) for k, v in value.items()) + "}"


def write_compact_inputs(documents):
    with open(os.path.join(documents, "jsontext-inputs.txt"), "w") as inputs:
        inputs.write("".join(text.encode("utf-8").hex() + "\n" for text, _, _ in COMPACT))


def check_compact(documents):
    faults = []
    with open(os.path.join(documents, "jsontext-results.txt")) as results:
        lines = results.read().splitlines()
    if len(lines) != len(COMPACT):
        return ["compact reader: %d answers for %d inputs" % (len(lines), len(COMPACT))]
    for line, (text, value, written) in zip(lines, COMPACT):
        dump, back = line.split("\t")
        back = bytes.fromhex(back).decode("utf-8")
        want = compact_dump(value)
        # The probe writes doubles round-trip, as .NET does; Python's repr of the same double.
        dump = re.sub(r"D:([-+0-9.eE]+)", lambda number: "D:%r" % float(number.group(1)), dump)
        if dump != want:
            faults.append("compact reader: %r reads as %s, expected %s" % (text[:40], dump[:80], want[:80]))
        if back != (text if written is None else written):
            faults.append("compact writer: %r writes back %r" % (text[:40], back[:80]))
    with open(os.path.join(documents, "jsontext-written.txt")) as results:
        written = [bytes.fromhex(line).decode("ascii") for line in results.read().splitlines()]
    want = {"b": 1.5, "a": ["c", 7, -2, 0.1, "\u000b\"\\/\u00e9\u20ac", True, None], "day": "Monday"}
    if json.loads(written[0]) != want or list(json.loads(written[0])) != ["b", "a", "day"]:
        faults.append("compact writer: %r" % written[0])
    if "\\u000b" not in written[0] or "\\u20ac" not in written[0] or "\\u00e9" not in written[0]:
        faults.append("compact writer: characters outside printable ASCII unescaped: %r" % written[0])
    if json.loads(written[1]) != 1e21 or json.loads(written[2]) != 0:
        faults.append("compact writer: numbers %r" % written[1:])
    return faults


def run(args, data, work, lang):
    sandbox = os.path.join(work, "sandbox-" + lang.split(".")[0])
    documents = game_run.sandbox_documents(sandbox)
    json_table.write(documents)
    write_compact_inputs(documents)
    with open(os.path.join(documents, "json-escapes.txt"), "w") as escapes:
        escapes.write("".join(text.encode("utf-8").hex() + "\n" for text in ESCAPES))
    code, output = game_run.run_player(args, data, sandbox, FRAMES, env={"LANG": lang, "LC_ALL": lang})
    results = b""
    for name in ("json-results.txt", "jsontext-results.txt", "jsontext-written.txt"):
        with open(os.path.join(documents, name), "rb") as f:
            results += f.read()
    return code, output, results


def main():
    args = game_run.arguments(__doc__.splitlines()[0])
    work = os.path.join(args.work, "json-probe")
    data = game_run.build_data(args, "json-probe", work)
    failures = []
    code, output, results = run(args, data, work, "C.UTF-8")
    failures += check_api(os.path.join(work, "sandbox-C", "Documents"), output)
    failures += check_compact(os.path.join(work, "sandbox-C", "Documents"))
    if "JsonTextProbe done" not in output:
        failures.append("the compact JSON probe did not finish")
    if "JsonApiProbe done" not in output:
        failures.append("the API probe did not finish")
    if code != 0:
        failures.append("the player exited %d" % code)
    if "JsonProbe done" not in output:
        failures.append("the probe did not finish within %d frames:\n%s" % (FRAMES, output[-3000:]))
    failures += ["managed exception: " + line for line in game_run.managed_exceptions(output)]

    with open(os.path.join(work, "sandbox-C", "Documents", "json-results.txt")) as f:
        lines = f.read().splitlines()
    table = json_table.rows()
    if len(lines) != len(table):
        failures.append("%d rows answered, %d asked" % (len(lines), len(table)))
    for line, (name, data_bytes, want) in zip(lines, table):
        _, dump, compact, pretty = line.split("\t")
        compact = bytes.fromhex(compact).decode("utf-8")
        pretty = bytes.fromhex(pretty).decode("utf-8")
        failures += ["%s: %s" % (name, fault) for fault in check_row(name, data_bytes, want, dump, compact, pretty)]

    deep_rows = sum(1 for name, _, _ in table if "nested" in name and name[0].isdigit())
    deep_warnings = output.count("nested deeper than 100 levels")
    if deep_warnings != deep_rows:
        failures.append("%d warnings of a text nested too deep, expected one for each of %d rows" %
                        (deep_warnings, deep_rows))

    for tree, wants_yield in (("roster", True), ("ghost", False)):
        reports = [line for line in output.splitlines() if line.startswith("JsonProbe async %s " % tree)]
        if len(reports) != 1 or "equal=True" not in reports[0]:
            failures.append("PrintAsync of the %s: %s" % (tree, reports))
        elif wants_yield and "yields=0 " in reports[0]:
            failures.append("PrintAsync of the %s never yielded: %s" % (tree, reports[0]))
    print("\n".join(line for line in output.splitlines() if line.startswith("JsonProbe async")))

    german_code, _, german = run(args, data, work, "de_DE.UTF-8")
    if german_code != 0 or german != results:
        failures.append("under LANG=de_DE.UTF-8 the results differ (exit %d)" % german_code)

    for failure in failures:
        print(failure)
    print("json tree: %s" % ("%d failures" % len(failures) if failures else
                             "%d rows as Python's json and the tree's rules say, the same under de_DE" % len(table)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
