"""The input table of the JSON tree's probe, and the two large trees.

    json_table.py FOLDER     writes FOLDER/json-table.txt and FOLDER/json-large.txt

Each row is a name, the input's bytes and, for a hostile row, the dump the
tree's rules give it (the probe's tokens: N, T, F, n<float bits>, s<hex of
the raw text>, [ ... ], { k<hex> value ... }). Valid rows carry no dump:
the checker holds them to Python's json.
"""

import json
import os
import random
import struct
import sys

NESTED = 100000


def s(raw):
    return "s" + raw.encode("utf-8").hex()


def k(raw):
    return "k" + raw.encode("utf-8").hex()


def n(value):
    return "n%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


NULL = "N"


def arr(*items):
    return " ".join(["["] + list(items) + ["]"])


def obj(*pairs):
    return " ".join(["{"] + [part for key, value in pairs for part in (k(key), value)] + ["}"])


def nested(levels, inner):
    return "[ " * levels + inner + " ]" * levels


def nested_objects(levels, inner):
    for _ in range(levels):
        inner = obj(("a", inner))
    return inner


VALID = [
    ("null", "null"),
    ("true", "true"),
    ("false", "false"),
    ("zero", "0"),
    ("integer", "42"),
    ("negative", "-17"),
    ("fraction", "0.1"),
    ("hundred", "100"),
    ("exponent", "1e10"),
    ("small exponent", "1E-05"),
    ("many digits", "123456789"),
    ("pi", "3.14159265358979"),
    ("float32 max", "3.4028235e38"),
    ("float32 least normal", "1.17549435e-38"),
    ("float32 least subnormal", "1.4e-45"),
    ("negative zero", "-0"),
    ("negative zero in an array", "[-0.0,0]"),
    ("string", '"hello"'),
    ("empty string", '""'),
    ("escaped quote", r'"a\"b"'),
    ("escaped backslash", r'"a\\b"'),
    ("two escaped backslashes", r'"\\\\"'),
    ("escape then quote", r'["\"\\"]'),
    ("escaped solidus", r'"a\/b"'),
    ("control escapes", r'"\b\f\n\r\t"'),
    ("unicode escape", r'"caf\u00e9"'),
    ("surrogate pair escape", r'"\ud83d\ude00"'),
    ("escaped nul", r'["a\u0000b"]'),
    ("raw utf-8", '"caf\u00e9 \u65e5\u672c \U0001f600"'),
    ("empty array", "[]"),
    ("empty object", "{}"),
    ("array of kinds", '[1,"two",true,false,null,{},[]]'),
    ("object of kinds", '{"a":1,"b":[true,null,"x"],"c":{}}'),
    ("nested arrays", "[[[[1]],[2,[3]]],4]"),
    ("nested objects", '{"a":{"b":{"c":{"d":"e"}}}}'),
    ("deep but allowed", "[" * 99 + "7" + "]" * 99),
    ("duplicate keys", '{"k":1,"k":2}'),
    ("key with escaped quotes", r'{"say \"hi\"":1,"back\\slash":2}'),
    ("key with colon and comma", '{"a:b,c":"d,e:f"}'),
    ("brackets inside strings", '{"x":"[{","y":"}]"}'),
    ("whitespace everywhere", ' \t\n{ "a" :\r\n [ 1 , 2 ] ,\t"b" : "c d" }\n '),
    ("strings with commas", '["a,b","c]d","e}f"]'),
    ("numbers mixed", "[0.5,-1.25,1e-7,2.5E+3,1000000,12345678]"),
    ("unicode key", '{"\u00e9t\u00e9":"summer"}'),
    ("empty key", '{"":0}'),
    ("4 MB string", '["' + "velto " * (4 * 1024 * 1024 // 6) + '"]'),
]

# name, input (text or bytes), dump the tree's rules give it.
HOSTILE = [
    ("100,000 open brackets", "[" * NESTED, arr()),
    ("100,000 nested brackets", "[" * NESTED + "]" * NESTED, nested(100, NULL)),
    ("101 nested objects", '{"a":' * 101 + "1" + "}" * 101, nested_objects(100, NULL)),
    ("unterminated string", '"abc', s("ab")),
    ("unterminated string in an array", '["abc', arr()),
    ("unterminated object", '{"a":1', obj()),
    ("unterminated object after a field", '{"a":1,"b":2', obj(("a", n(1)))),
    ("unterminated array", "[1,2", arr(n(1))),
    ("lone backslash at the end", "[\\", arr()),
    ("backslash before the end", '["ab\\', arr()),
    ("backslash closing an object", '{"a":"\\', obj()),
    ("single quote", '"', s("")),
    ("trailing comma in an object", '{"a":1,}', obj(("a", n(1)))),
    ("trailing comma in an array", "[1,2,]", arr(n(1), n(2))),
    ("text after the closing bracket", "[1] 2", arr(n(1))),
    ("raw nul in a string", '["a\0b"]', arr(s("a\0b"))),
    ("raw control characters in a string", '["a\x01\x1fb"]', arr(s("a\x01\x1fb"))),
    ("nul between values", "[1,\0 2]", arr(n(1), NULL)),
    ("invalid utf-8", b'["\xff\xfe", "\xc3"]', arr(s("\ufffd\ufffd"), s("\ufffd"))),
    ("overlong utf-8", b'["\xc0\xaf"]', arr(s("\ufffd\ufffd"))),
    ("float too large", "1e39", NULL),
    ("float too large in an array", "[1e39,1]", arr(NULL, n(1))),
    ("NaN in quotes", '"NaN"', n(float("nan"))),
    ("infinities in quotes", '["Infinity","-Infinity"]', arr(n(float("inf")), n(float("-inf")))),
    ("bare NaN", "NaN", n(float("nan"))),
    ("capital literals", "[TRUE,False,NULL]", arr("T", "F", NULL)),
    ("misspelt literal", "tru", NULL),
    ("value without a key", '{"a":1,2}', obj(("a", n(1)), ("a", n(2)))),
    ("object with only a value", "{7}", obj(("", n(7)))),
    ("key without its colon", '{"b"[1]}', obj(("b", NULL))),
    ("string ending in its escape", '"a\\"', NULL),
    ("group separators", "1,000", n(1000)),
    ("white space only", " \t ", NULL),
    ("empty text", "", NULL),
]


def rows():
    """(name, bytes, dump or None for a valid row), in table order."""
    table = [(name, text.encode("utf-8"), None) for name, text in VALID]
    for name, given, dump in HOSTILE:
        table.append((name, given if isinstance(given, bytes) else given.encode("utf-8"), dump))
    return table


def roster(players=1000, seed=7):
    """A roster of player records, about 400 KB of JSON text."""
    rng = random.Random(seed)
    letters = "abcdefghijklmnopqrstuvwxyz"
    records = []
    for number in range(players):
        records.append({
            "id": 1000 + number,
            "name": "".join(rng.choice(letters) for _ in range(8)).capitalize(),
            "second": "".join(rng.choice(letters) for _ in range(6)),
            "number": rng.randint(0, 99),
            "flag": rng.choice(["at", "de", "fr", "it", "ch", "us"]),
            "colours": {"c8": [round(rng.random(), 3) for _ in range(3)],
                        "c10": [round(rng.random(), 3) for _ in range(3)],
                        "c17": [round(rng.random(), 3) for _ in range(3)],
                        "c18": [round(rng.random(), 3) for _ in range(3)]},
            "items": [rng.randint(0, 60) for _ in range(8)],
            "medals": {"w%d" % w: [rng.randint(0, 3) for _ in range(6)] for w in range(3)},
            "best": round(rng.uniform(20, 90), 2),
            "times": [round(rng.uniform(20, 90), 2) for _ in range(12)],
        })
    return json.dumps(records, separators=(",", ":"))


def ghost(samples=10000, seed=11):
    """A ghost of that many samples, each field written only when it changes."""
    rng = random.Random(seed)
    out = []
    x, y, angle = 0.0, 5.0, 0.0
    animations = ["ride", "jump", "fall", "land"]
    for index in range(samples):
        x += rng.uniform(0.05, 0.2)
        y += rng.uniform(-0.1, 0.1)
        angle = (angle + rng.uniform(-3, 3)) % 360
        sample = {"t": round(index / 60.0, 4), "x": round(x, 3), "y": round(y, 3), "r": round(angle, 2)}
        if index % 97 == 0:
            sample["n"] = animations[(index // 97) % len(animations)]
        out.append(sample)
    return json.dumps(out, separators=(",", ":"))


def write(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "json-table.txt"), "w") as table:
        for index, (_, data, _) in enumerate(rows()):
            table.write("%d %s\n" % (index, data.hex()))
    with open(os.path.join(folder, "json-large.txt"), "w") as large:
        large.write("roster %s\n" % roster().encode("utf-8").hex())
        large.write("ghost %s\n" % ghost().encode("utf-8").hex())


if __name__ == "__main__":
    write(sys.argv[1])
