"""Fixtures the text checks add to a copy of the demo's sources: a
camera with a GUI layer and a script, and fonts (with their textures and
materials) over Debian font files or with no data at all."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..", "..", "..", "..")
sys.path.insert(0, os.path.join(ROOT, "Runtime", "bindings", "rendering", "tests"))
from script_scene import quiet_demo  # noqa: E402

BUILTIN = "library/velto default resources"
FONT_SHADER = {"file": BUILTIN, "id": 10101}
FAMILIES = {
    "truetype/dejavu/DejaVuSans.ttf": "DejaVu Sans",
    "truetype/dejavu/DejaVuSans-Bold.ttf": "DejaVu Sans",
    "truetype/liberation2/LiberationSans-Regular.ttf": "Liberation Sans",
}


def camera(first_id, script_id, script_fields=None):
    """A camera at z -10 drawing layers 0 and 2 over black, with a GUI layer
    and the MonoBehaviour of MonoScript script_id (sharedassets0)."""
    go, transform, cam, layer, behaviour = range(first_id, first_id + 5)
    fields = {"m_GameObject": {"id": go}, "m_Enabled": True,
              "m_Script": {"file": "sharedassets0.assets", "id": script_id}}
    fields.update(script_fields or {})
    return [
        {"id": go, "class": "GameObject", "fields": {
            "m_Name": "Text Camera", "m_IsActive": True, "m_Tag": 5,
            "m_Component": [{"first": 4, "second": {"id": transform}}, {"first": 20, "second": {"id": cam}},
                            {"first": 92, "second": {"id": layer}}, {"first": 114, "second": {"id": behaviour}}]}},
        {"id": transform, "class": "Transform", "fields": {"m_GameObject": {"id": go},
                                                            "m_LocalPosition": {"x": 0, "y": 0, "z": -10}}},
        {"id": cam, "class": "Camera", "fields": {
            "m_GameObject": {"id": go}, "m_Enabled": True, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": 0, "g": 0, "b": 0, "a": 1},
            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
            "near clip plane": 0.3, "far clip plane": 100, "field of view": 60, "m_Depth": 0,
            "m_CullingMask": {"m_Bits": 5}}},
        {"id": layer, "class": "GUILayer", "fields": {"m_GameObject": {"id": go}, "m_Enabled": True}},
        {"id": behaviour, "class": "MonoBehaviour", "fields": fields},
    ]


def font(first_id, name, file=None, mode=0, names=None, size=16, metrics=None):
    """A dynamic font over a Debian font file (or, with file None, one with
    no data that finds its faces by name), its empty 256 x 256 texture and
    its material of the built-in text shader. metrics: the ascent and line
    spacing a font with no data carries."""
    font_id, texture_id, material_id = first_id, first_id + 1, first_id + 2
    fields = {"m_Name": name, "m_FontSize": size, "m_FontRenderingMode": mode,
              "m_FontNames": names if names is not None else [],
              "m_Texture": {"id": texture_id}, "m_DefaultMaterial": {"id": material_id}}
    entry = {"id": font_id, "class": "Font", "fields": fields}
    if file:
        entry["font"] = {"file": file, "family": FAMILIES[file]}
    else:
        fields["m_ConvertCase"] = -2
        fields["m_Ascent"], fields["m_LineSpacing"] = metrics
    return [
        entry,
        {"id": texture_id, "class": "Texture2D", "fields": {"m_Name": name + " Texture"},
         "image": {"builtin": "Arial.ttf"}},
        {"id": material_id, "class": "Material", "fields": {
            "m_Name": name + " Material", "m_Shader": FONT_SHADER,
            "m_SavedProperties": {
                "m_TexEnvs": [{"first": {"name": "_MainTex"},
                               "second": {"m_Texture": {"id": texture_id}, "m_Scale": {"x": 1, "y": 1},
                                          "m_Offset": {"x": 0, "y": 0}}}],
                "m_Floats": [], "m_Colors": []}}},
    ]


def add_objects(data, objects):
    quiet_demo(data)
    data["objects"] += objects
