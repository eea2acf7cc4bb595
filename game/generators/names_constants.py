#!/usr/bin/env python3
"""Writes the C# constants of game/names.json: namespace Names, one static
class per group, one string constant per member. Usage: names_constants.py
NAMES_JSON OUTPUT_CS. Refuses names that are not C# identifiers and texts
that would need escaping, so the generated file is always valid."""

import json
import re
import sys

IDENTIFIER = re.compile(r"^[A-Za-z][A-Za-z0-9]*$")


def constants(document):
    lines = ["// Generated from game/names.json by game/generators/names_constants.py; do not edit.",
             "namespace Names", "{"]
    for group, members in document.items():
        if group == "_":
            continue
        if not IDENTIFIER.match(group) or not isinstance(members, dict):
            raise ValueError("names.json: group %r is not an identifier holding an object" % group)
        lines += ["    public static class %s" % group, "    {"]
        for name, text in members.items():
            if not IDENTIFIER.match(name) or not isinstance(text, str):
                raise ValueError("names.json: %s.%r is not an identifier holding a text" % (group, name))
            if any(ch in text for ch in '"\\') or any(ord(ch) < 0x20 for ch in text):
                raise ValueError("names.json: %s.%s holds a character that needs escaping" % (group, name))
            lines.append('        public const string %s = "%s";' % (name, text))
        lines += ["    }", ""]
    if lines[-1] == "":
        lines.pop()
    lines.append("}")
    return "\n".join(lines) + "\n"


def main():
    with open(sys.argv[1], encoding="utf-8") as source:
        document = json.load(source)
    text = constants(document)
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(text)


if __name__ == "__main__":
    main()
