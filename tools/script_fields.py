"""The script fields of the engine's MonoBehaviour objects, decoded by the
layouts of tools/script-layouts (the fields the script transfer writes, in
its order) from an object's bytes: the reading side of
`read-serialized-files --behaviours LAYOUTS`, standard library only.

Values come out under the serialized names: numbers (float32 as read),
booleans, texts, references as {"fileID", "pathID", "at"} (at: the byte of
the file where the pair starts), math values and engine types as objects of
their stored members, nested classes as objects of their fields, arrays and
lists as lists."""

import json

FLOAT_MEMBERS = {
    "Vector2": ("x", "y"), "Vector3": ("x", "y", "z"), "Vector4": ("x", "y", "z", "w"),
    "Quaternion": ("x", "y", "z", "w"), "Rect": ("x", "y", "width", "height"), "Color": ("r", "g", "b", "a"),
    # The matrix's floats in the stream's row order, under their node names.
    "Matrix4x4": tuple("e%d%d" % (row, column) for row in range(4) for column in range(4)),
}
STATES = ("m_Normal", "m_Hover", "m_Active", "m_Focused", "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused")
OFFSETS = ("m_Left", "m_Right", "m_Top", "m_Bottom")
GRADIENT_KEYS = 8


class Refused(Exception):
    pass


def load_layouts(path):
    """The layouts file as {(assembly, namespace, class name): class entry}."""
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    return {(c["assembly"], c["namespace"], c["name"]): c for c in document["classes"]}


def read_script(stream):
    """A MonoScript's stored names, from the start of its data."""
    script = {"m_Name": stream.string("m_Name"), "m_ExecutionOrder": stream.int32(),
              "m_PropertiesHash": stream.uint32()}
    for name in ("m_ClassName", "m_Namespace", "m_AssemblyName"):
        script[name] = stream.string(name)
    return script


def reference(stream, base):
    at = base + stream.position
    return {"fileID": stream.int32("a reference"), "pathID": stream.int32("a reference"), "at": at}


def read_offset(stream):
    return {name: stream.int32(name) for name in OFFSETS}


def read_style(stream, base):
    style = {"m_Name": stream.string("m_Name")}
    stream.align()
    for state in STATES:
        style[state] = {"m_Background": reference(stream, base),
                        "m_TextColor": {c: stream.float32() for c in ("r", "g", "b", "a")}}
    for name in ("m_Border", "m_Margin", "m_Padding", "m_Overflow"):
        style[name] = read_offset(stream)
    style["m_Font"] = reference(stream, base)
    for name in ("m_FontSize", "m_FontStyle", "m_Alignment"):
        style[name] = stream.int32(name)
    style["m_WordWrap"] = stream.uint8() != 0
    style["m_RichText"] = stream.uint8() != 0
    stream.align()
    for name in ("m_TextClipping", "m_ImagePosition"):
        style[name] = stream.int32(name)
    style["m_ContentOffset"] = {"x": stream.float32(), "y": stream.float32()}
    style["m_FixedWidth"] = stream.float32()
    style["m_FixedHeight"] = stream.float32()
    style["m_StretchWidth"] = stream.uint8() != 0
    style["m_StretchHeight"] = stream.uint8() != 0
    stream.align()
    return style


def read_curve(stream):
    keys = stream.array("m_Curve", lambda: {name: stream.float32() for name in
                                            ("time", "value", "inSlope", "outSlope")}, 16)
    return {"m_Curve": keys, "m_PreInfinity": stream.int32(), "m_PostInfinity": stream.int32()}


def read_gradient(stream):
    gradient = {"key%d" % i: {"rgba": stream.uint32()} for i in range(GRADIENT_KEYS)}
    for prefix in ("ctime", "atime"):
        for i in range(GRADIENT_KEYS):
            gradient["%s%d" % (prefix, i)] = stream.uint16()
    gradient["m_NumColorKeys"] = stream.uint8()
    gradient["m_NumAlphaKeys"] = stream.uint8()
    stream.align()
    return gradient


def read_value(stream, form, base):
    """One value of a field's form; bytes and booleans are not aligned here."""
    kind = form["kind"]
    if kind in FLOAT_MEMBERS:
        return {name: stream.float32(name) for name in FLOAT_MEMBERS[kind]}
    if kind == "bool":
        return stream.uint8() != 0
    if kind == "byte":
        return stream.uint8()
    if kind == "int":
        return stream.int32()
    if kind == "float":
        return stream.float32()
    if kind == "double":
        return stream.unpack("d", 8, "a double")
    if kind == "string":
        return stream.string()
    if kind == "reference":
        return reference(stream, base)
    if kind == "Bounds":
        return {part: {c: stream.float32() for c in ("x", "y", "z")} for part in ("m_Center", "m_Extent")}
    if kind == "Color32":
        return {"rgba": stream.uint32()}
    if kind == "LayerMask":
        return {"m_Bits": stream.uint32()}
    if kind == "RectOffset":
        return read_offset(stream)
    if kind == "GUIStyle":
        return read_style(stream, base)
    if kind == "AnimationCurve":
        return read_curve(stream)
    if kind == "Gradient":
        return read_gradient(stream)
    if kind == "nested":
        return read_fields(stream, form["fields"], base)
    if kind == "array":
        element = form["element"]
        if element["kind"] in ("bool", "byte"):
            values = [read_value(stream, element, base) for _ in range(stream.count("an array"))]
            stream.align()
            return values
        return [read_value(stream, element, base) for _ in range(stream.count("an array"))]
    raise Refused("a field of kind %r, which no layout should hold" % kind)


def read_fields(stream, fields, base):
    values = {}
    for field in fields:
        values[field["name"]] = read_value(stream, field, base)
        if field["kind"] in ("bool", "byte"):
            stream.align()
    return values


def read_behaviour(stream, base, resolve_script, layouts):
    """A MonoBehaviour's native part, its script's names and its script
    fields; `resolve_script(reference)` gives the MonoScript's names or None,
    `base` is the file offset of the object's first byte."""
    behaviour = {"m_GameObject": reference(stream, base), "m_Enabled": stream.uint8() != 0}
    stream.align()
    behaviour["m_Script"] = reference(stream, base)
    behaviour["m_Name"] = stream.string("m_Name")
    script = resolve_script(behaviour["m_Script"])
    if script is None:
        raise Refused("its m_Script (file %d, path ID %d) names no MonoScript"
                      % (behaviour["m_Script"]["fileID"], behaviour["m_Script"]["pathID"]))
    key = (script["m_AssemblyName"], script["m_Namespace"], script["m_ClassName"])
    layout = layouts.get(key)
    if layout is None:
        raise Refused("its script class %s (%s) is not in the layouts" % (".".join(filter(None, key[1:])), key[0]))
    behaviour["assembly"], behaviour["className"] = layout["assembly"], layout["fullName"]
    behaviour["fields"] = read_fields(stream, layout["fields"], base)
    if stream.position != len(stream.data):
        raise Refused("%s: %d of its %d bytes read by its layout" % (layout["fullName"], stream.position,
                                                                     len(stream.data)))
    return behaviour
