"""Reads the GL recorder's stream (bench/GLRecording.h) far enough to
collect the vertex bytes a run handed to GL: buffer uploads and mapped
ranges of array buffers, and client-side vertex arrays. The functions, their
order and their parameter kinds come from bench/GLRecordedFunctions.h."""

import os
import re
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FUNCTIONS = os.path.join(HERE, "..", "..", "..", "..", "bench", "GLRecordedFunctions.h")
MAGIC = b"VGLREC01"
FIRST_EGL = 0x8000
GL_ARRAY_BUFFER = 0x8892
MAPPED_BYTES = ("glFlushMappedBufferRange", "glFlushMappedBufferRangeEXT", "glUnmapBuffer", "glUnmapBufferOES")


def parameter_kind(text):
    """How the stream carries a parameter beyond its raw value."""
    text = " ".join(text.split())
    if "*" not in text:
        return "scalar"
    if re.search(r"GLchar\s*\*\s*const\s*\*", text):
        return "strings"
    before_star = text[:text.index("*")]
    return "input" if "const" in before_star else "output"


def load_functions():
    functions = []
    pattern = re.compile(r"^VELTO_GL(?:_EXT)?\((\w+), ([^,]+), \(([^)]*)\), \(")
    with open(FUNCTIONS) as source:
        for line in source:
            match = pattern.match(line)
            if not match:
                continue
            name, returns, params = match.groups()
            kinds = [parameter_kind(p) for p in params.split(",")] if params.strip() and params.strip() != "void" else []
            functions.append((name, returns.strip() != "void", kinds))
    return functions


class Reader:
    def __init__(self, blob):
        assert blob[:8] == MAGIC, "not a GL recording"
        self.blob, self.at = blob, 8

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.blob, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values

    def sized(self):
        (size,) = self.take("I")
        data = self.blob[self.at:self.at + size]
        self.at += size
        return data

    def done(self):
        return self.at >= len(self.blob)


def vertex_uploads(path):
    """Every upload of vertex data in the recording, in order: a dict with
    "how" and "bytes" (and, for a client array, its attribute, size, type and stride)."""
    functions = load_functions()
    with open(path, "rb") as source:
        reader = Reader(source.read())
    uploads = []
    while not reader.done():
        op, _thread = reader.take("HB")
        if op >= FIRST_EGL:
            kind = op - FIRST_EGL
            if kind == 0:
                reader.take("I")
                (count,) = reader.take("I")
                reader.take("%di" % count)
                reader.take("I")
            elif kind in (1, 3, 5):
                reader.take("I")
            elif kind == 2:
                (count,) = reader.take("I")
                reader.take("%di" % count)
                reader.take("I")
            elif kind == 4:
                reader.take("III")
            elif kind == 6:
                reader.sized()
            elif kind == 7:
                attribute, size, kind, _normalized, _integer, stride = reader.take("IiIBBi")
                uploads.append({"how": "client array", "attribute": attribute, "size": size, "type": kind,
                                "stride": stride, "bytes": reader.sized()})
            elif kind == 8:
                break
            else:
                raise ValueError("unknown EGL event %#x" % op)
            continue
        name, returns, kinds = functions[op]
        raw = reader.take("%dQ" % len(kinds)) if kinds else ()
        inputs = []
        for kind in kinds:
            if kind == "strings":
                (tag,) = reader.take("B")
                if tag == 3:
                    (count,) = reader.take("I")
                    for _ in range(count):
                        reader.sized()
            elif kind == "input":
                (tag,) = reader.take("B")
                inputs.append(reader.sized() if tag == 2 else None)
            elif kind == "output":
                reader.take("I")
        if name in MAPPED_BYTES:
            data = reader.sized()
            if raw[0] == GL_ARRAY_BUFFER and data:
                uploads.append({"how": name, "bytes": data})
        if returns:
            reader.take("Q")
        for kind in kinds:
            if kind == "output":
                reader.sized()
        if name in ("glBufferData", "glBufferSubData") and raw[0] == GL_ARRAY_BUFFER and inputs and inputs[0]:
            uploads.append({"how": name, "bytes": inputs[0]})
    return uploads
