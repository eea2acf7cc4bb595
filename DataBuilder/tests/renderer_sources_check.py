#!/usr/bin/env python3
"""Holds the mesh filters, mesh renderers and sprite renderers the data
builder writes against their source, read from outside the engine: the file
by tools/read-serialized-files, each object's bytes by the field layout
below (little endian, references as file index and path ID).

    renderer_sources_check.py DATABUILD TOOLS_DIR WORK SOURCE.json

Standard library only.
"""

import json
import os
import shutil
import struct
import subprocess
import sys

BUILTIN_FILE = "library/velto default resources"


def fail(message):
    print("renderer_sources_check: " + message)
    sys.exit(1)


class Reader:
    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def align(self):
        self.at += -self.at % 4

    def pptr(self):
        return self.take("ii")

    def array(self, fmt):
        return [self.take(fmt) for _ in range(self.take("i"))]


def reference(value, externals):
    """A source reference as the file stores it: (file index, path ID)."""
    if value is None:
        return (0, 0)
    if "file" not in value:
        return (0, value["id"])
    return (externals.index(value["file"]) + 1, value["id"])


def renderer_fields(reader):
    fields = {"m_GameObject": reader.pptr()}
    fields["m_Enabled"], fields["m_CastShadows"], fields["m_ReceiveShadows"], fields["m_LightmapIndex"] = \
        reader.take("BBBB")
    fields["m_LightmapTilingOffset"] = reader.take("4f")
    fields["m_Materials"] = reader.array("ii")
    fields["m_SubsetIndices"] = reader.array("I")
    fields["m_StaticBatchRoot"] = reader.pptr()
    fields["m_UseLightProbes"] = reader.take("B")
    reader.align()
    fields["m_LightProbeAnchor"] = reader.pptr()
    reader.align()
    fields["m_SortingLayerID"] = reader.take("I")
    fields["m_SortingOrder"] = reader.take("h")
    reader.align()
    return fields


def build_and_list(databuild, tools, work, source, fail):
    """Builds the source file alone into work/Data and lists the file it names:
    the source's description, the file's externals, its bytes and its objects by path ID."""
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "sources"))
    shutil.copy(source, os.path.join(work, "sources"))
    data = os.path.join(work, "Data")
    built = subprocess.run([databuild, os.path.join(work, "sources"), data], capture_output=True, text=True)
    if built.returncode != 0:
        fail("the builder failed:\n" + built.stdout + built.stderr)
    description = json.load(open(source))
    path = os.path.join(data, description["file"])
    listed = subprocess.run([sys.executable, os.path.join(tools, "read-serialized-files"), "--json", path],
                            capture_output=True, text=True)
    if listed.returncode != 0:
        fail("the reader refused the file:\n" + listed.stdout + listed.stderr)
    info = json.loads(listed.stdout)[0]
    externals = [e["path"] for e in info.get("externals", [])]
    raw = open(path, "rb").read()
    objects = {o["pathID"]: o for o in info["objects"]}
    return description, externals, raw, objects


def main(argv):
    databuild, tools, work, source = argv[1:5]
    description, externals, raw, objects = build_and_list(databuild, tools, work, source, fail)
    checked = 0
    for entry in description["objects"]:
        if entry["class"] not in ("MeshFilter", "MeshRenderer", "SpriteRenderer"):
            continue
        stored = objects[entry["id"]]
        reader = Reader(raw[stored["start"]:stored["start"] + stored["size"]])
        given = entry["fields"]
        if entry["class"] == "MeshFilter":
            fields = {"m_GameObject": reader.pptr(), "m_Mesh": reader.pptr()}
        else:
            fields = renderer_fields(reader)
            # Left out: the defaults, which differ for sprites (no shadows).
            shadows = 0 if entry["class"] == "SpriteRenderer" else 1
            expected_defaults = {"m_Enabled": 1, "m_ReceiveShadows": shadows, "m_LightmapIndex": 255,
                                 "m_SubsetIndices": [], "m_SortingOrder": 0}
            for name, value in expected_defaults.items():
                if name not in given and fields[name] != value:
                    fail("%s %d: %s is %r, not the default %r" % (entry["class"], entry["id"], name, fields[name],
                                                                  value))
            if entry["class"] == "SpriteRenderer":
                fields["m_Sprite"] = reader.pptr()
                fields["m_Color"] = reader.take("4f")
        if reader.at != len(reader.data):
            fail("%s %d: %d bytes stored, %d read" % (entry["class"], entry["id"], len(reader.data), reader.at))
        for name, value in given.items():
            got = fields[name]
            if name in ("m_GameObject", "m_Mesh", "m_Sprite"):
                value = reference(value, externals)
            elif name == "m_Materials":
                value = [reference(v, externals) for v in value]
            elif name == "m_Color":
                value = (value["r"], value["g"], value["b"], value["a"])
                got = tuple(round(c, 6) for c in got)
            elif isinstance(value, bool):
                value = int(value)
            if got != value:
                fail("%s %d: %s is %r, the source says %r" % (entry["class"], entry["id"], name, got, value))
        checked += 1
    if checked != 3:
        fail("%d renderer objects checked, 3 expected" % checked)
    print("renderer_sources_check: %d objects as their source says" % checked)


if __name__ == "__main__":
    main(sys.argv)
