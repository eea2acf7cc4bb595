#!/usr/bin/env python3
"""The engine's form of a script exception's stack, worked out from the
rules for stack traces over the runtime's raw traces.

The fixed texts (separators, prefixes, markers) are read from the engine's
own table, scriptapi/VeltoEngine/StackTraceTexts.cs; only the rules are
written here a second time.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTS = os.path.join(HERE, "..", "..", "..", "..", "scriptapi", "VeltoEngine", "StackTraceTexts.cs")


def texts(path=TEXTS):
    table = {}
    with open(path) as source:
        for name, value in re.findall(r'internal const string (\w+) = "((?:[^"\\]|\\.)*)";', source.read()):
            table[name] = value.encode().decode("unicode_escape")
    return table


def exception_stack(chain, t):
    """The stack text of an exception chain (outermost first: (type name,
    message, raw trace)): the innermost trace first, each outer one below a
    rethrow line naming it."""
    # From the outermost, as the rules walk: each step puts the inner
    # exception's trace in front.
    trace, message = "", ""
    for index, (name, text, raw) in enumerate(chain):
        trace = raw if trace == "" else raw + t["LineSeparator"] + trace
        if text.strip():
            name = name + t["MessageSeparator"] + text
        message = name
        if index + 1 < len(chain):
            trace = t["RethrowPrefix"] + name + t["LineSeparator"] + trace
    return message, trace + t["LineSeparator"]


def is_system(line, t):
    return any(line.startswith(t["SystemPrefix%d" % k]) for k in range(1, 7))


def postprocess(text, strip, project_folder, t):
    if text is None:
        return ""
    lines = [line.strip() for line in text.split(t["LineSeparator"])]
    out = []
    for i, line in enumerate(lines):
        if not line or line.startswith("\n") or line.startswith(t["DroppedLinePrefix"]):
            continue
        if strip and line.startswith(t["StripFromPrefix"]):
            break
        if strip and i < len(lines) - 1 and is_system(line, t):
            if is_system(lines[i + 1], t):
                continue
            cut = line.find(t["SystemFrameCut"])
            if cut != -1:
                line = line[:cut]
        if any(t["InternalMarker%d" % k] in line for k in (1, 2, 3)):
            continue
        if strip and line.startswith(t["BracketedLineStart"]) and line.endswith(t["BracketEnd"]):
            continue
        if line.startswith(t["FramePrefix"]):
            line = line[3:]
        start = line.find(t["BracketStart"])
        if start != -1:
            end = line.find(t["BracketEnd"], start)
            if end > start:
                line = line[:start] + line[end + 1:]
        line = line.replace(t["RemovedEverywhere"], "")
        if project_folder:
            line = line.replace(project_folder, "")
        line = line.replace("\\", "/")
        marker = line.rfind(t["FileMarker"])
        if marker != -1:
            line = line[:marker] + t["FilePrefix"] + line[marker + 5:] + t["ParametersClose"]
        out.append(line + t["LineSeparator"])
    return "".join(out)
