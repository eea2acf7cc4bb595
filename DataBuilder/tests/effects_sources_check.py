#!/usr/bin/env python3
"""Holds the lens flares, flare layers, flare assets, halos, projectors, wind
zones, line renderers and trail renderers the data builder writes against
their source, read from outside the engine: the file by
tools/read-serialized-files, each object's bytes by the field layout below
(little endian, references as file index and path ID, booleans one byte).

    effects_sources_check.py DATABUILD TOOLS_DIR WORK SOURCE.json

Standard library only.
"""

import os
import struct
import sys

from tool_modules import load_module

sys.dont_write_bytecode = True
renderers = load_module("renderer_sources_check",
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "renderer_sources_check.py"))
Reader = renderers.Reader


def fail(message):
    print("effects_sources_check: " + message)
    sys.exit(1)


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def behaviour(reader):
    fields = {"m_GameObject": reader.pptr(), "m_Enabled": reader.take("B")}
    reader.align()
    return fields


def string(reader):
    length = reader.take("i")
    text = reader.data[reader.at:reader.at + length].decode()
    reader.at += length
    reader.align()
    return text


def color_rgba(reader):
    return dict(zip("rgba", reader.take("4f")))


def flare(reader):
    fields = {"m_Name": string(reader), "m_FlareTexture": reader.pptr(), "m_TextureLayout": reader.take("i")}
    elements = []
    for _ in range(reader.take("i")):
        element = {"m_ImageIndex": reader.take("I"), "m_Position": reader.take("f"), "m_Size": reader.take("f"),
                   "m_Color": color_rgba(reader)}
        for name in ("m_UseLightColor", "m_Rotate", "m_Zoom", "m_Fade"):
            element[name] = reader.take("B")
        elements.append(element)
    fields["m_Elements"] = elements
    fields["m_UseFog"] = reader.take("B")
    return fields


def lens_flare(reader):
    fields = behaviour(reader)
    fields["m_Flare"] = reader.pptr()
    fields["m_Color"] = color_rgba(reader)
    fields["m_Brightness"], fields["m_FadeSpeed"] = reader.take("ff")
    fields["m_IgnoreLayers"] = {"m_Bits": reader.take("I")}
    fields["m_Directional"] = reader.take("B")
    return fields


def halo(reader):
    fields = behaviour(reader)
    fields["m_Color"] = {"rgba": reader.take("I")}
    fields["m_Size"] = reader.take("f")
    return fields


def projector(reader):
    fields = behaviour(reader)
    for name in ("m_NearClipPlane", "m_FarClipPlane", "m_FieldOfView", "m_AspectRatio"):
        fields[name] = reader.take("f")
    fields["m_Orthographic"] = reader.take("B")
    reader.align()
    fields["m_OrthographicSize"] = reader.take("f")
    fields["m_Material"] = reader.pptr()
    fields["m_IgnoreLayers"] = {"m_Bits": reader.take("I")}
    return fields


def wind_zone(reader):
    fields = behaviour(reader)
    fields["m_Mode"] = reader.take("i")
    for name in ("m_Radius", "m_WindMain", "m_WindTurbulence", "m_WindPulseMagnitude", "m_WindPulseFrequency"):
        fields[name] = reader.take("f")
    return fields


def line_renderer(reader):
    fields = renderers.renderer_fields(reader)
    fields["m_Positions"] = [dict(zip("xyz", reader.take("3f"))) for _ in range(reader.take("i"))]
    start_width, end_width, start_color, end_color = reader.take("ffII")
    fields["m_Parameters"] = {"startWidth": start_width, "endWidth": end_width,
                              "m_StartColor": {"rgba": start_color}, "m_EndColor": {"rgba": end_color}}
    fields["m_UseWorldSpace"] = reader.take("B")
    return fields


def trail_renderer(reader):
    fields = renderers.renderer_fields(reader)
    fields["m_Time"], fields["m_StartWidth"], fields["m_EndWidth"] = reader.take("fff")
    fields["m_Colors"] = {"m_Color[%d]" % i: {"rgba": reader.take("I")} for i in range(5)}
    fields["m_MinVertexDistance"] = reader.take("f")
    fields["m_Autodestruct"] = reader.take("B")
    return fields


LAYOUTS = {"FlareLayer": behaviour, "Flare": flare, "LensFlare": lens_flare, "Halo": halo, "Projector": projector,
           "WindZone": wind_zone, "LineRenderer": line_renderer, "TrailRenderer": trail_renderer}


def same(given, got, externals):
    """The source value against the stored one: references by file and path ID,
    floats as 32-bit floats, booleans as bytes, nested values field by field."""
    if given is None or (isinstance(given, dict) and "id" in given and set(given) <= {"id", "file"}):
        return renderers.reference(given, externals) == got
    if isinstance(given, bool):
        return int(given) == got
    if isinstance(given, float) or (isinstance(given, int) and isinstance(got, float)):
        return f32(given) == got
    if isinstance(given, dict):
        return isinstance(got, dict) and all(same(v, got.get(k), externals) for k, v in given.items())
    if isinstance(given, list):
        return isinstance(got, list) and len(given) == len(got) and all(
            same(a, b, externals) for a, b in zip(given, got))
    return given == got


def main(argv):
    if len(argv) != 5:
        sys.exit(__doc__)
    databuild, tools, work, source = argv[1:5]
    description, externals, raw, objects = renderers.build_and_list(databuild, tools, work, source, fail)
    checked = 0
    for entry in description["objects"]:
        layout = LAYOUTS.get(entry["class"])
        if layout is None:
            continue
        stored = objects.get(entry["id"])
        if stored is None or stored["className"] != entry["class"]:
            fail("%s %d is not in the file as written" % (entry["class"], entry["id"]))
        reader = Reader(raw[stored["start"]:stored["start"] + stored["size"]])
        fields = layout(reader)
        if reader.at != len(reader.data):
            fail("%s %d: %d bytes stored, %d read" % (entry["class"], entry["id"], len(reader.data), reader.at))
        for name, value in entry["fields"].items():
            if not same(value, fields.get(name), externals):
                fail("%s %d: %s is %r, the source says %r" % (entry["class"], entry["id"], name, fields.get(name),
                                                              value))
        checked += 1
    if checked != len(LAYOUTS):
        fail("%d objects checked, %d expected" % (checked, len(LAYOUTS)))
    print("effects_sources_check: %d objects as their source says" % checked)


if __name__ == "__main__":
    main(sys.argv)
