"""Builds data-builder sources (mainData.json, sharedassets0.json, scripts)
for the particle scenes: game objects with transforms, particle systems and
their renderers, scripts, cameras, meshes, textures and materials. The values
given to a particle system are merged by the data builder over its defaults,
module by module."""

import json
import os
import shutil
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "scripts")
SHADERS = os.path.join(HERE, "..", "..", "..", "..", "Assets", "Shaders")
SHARED = "sharedassets0.assets"
NAMESPACE = "ParticleScenes"


def constant(value):
    return {"minMaxState": 0, "scalar": value}


def keyframes(keys):
    """keys: (time, value[, inSlope, outSlope]) tuples."""
    out = []
    for key in keys:
        time, value = key[0], key[1]
        in_slope = key[2] if len(key) > 2 else 0.0
        out_slope = key[3] if len(key) > 3 else in_slope
        out.append({"time": time, "value": value, "inSlope": in_slope, "outSlope": out_slope})
    return {"m_Curve": out, "m_PreInfinity": 2, "m_PostInfinity": 2}


def curve(scalar, keys):
    return {"minMaxState": 1, "scalar": scalar, "maxCurve": keyframes(keys)}


def two_curves(scalar, low, high):
    return {"minMaxState": 2, "scalar": scalar, "minCurve": keyframes(low), "maxCurve": keyframes(high)}


def two_constants(low, high):
    """Between the constants: the first keys of the two curves, under a scalar of 1."""
    return {"minMaxState": 3, "scalar": 1.0, "minCurve": keyframes([(0.0, low), (1.0, low)]),
            "maxCurve": keyframes([(0.0, high), (1.0, high)])}


def rgba(r, g, b, a=255):
    """A byte colour packed as the engine's 32-bit value (r in the low byte)."""
    return {"rgba": r | (g << 8) | (b << 16) | (a << 24)}


def gradient(colours, alphas):
    """colours: (time 0..1, (r, g, b)); alphas: (time, a); bytes, at most 8 each."""
    out = {"m_NumColorKeys": len(colours), "m_NumAlphaKeys": len(alphas)}
    for i in range(8):
        colour = colours[i][1] if i < len(colours) else (0, 0, 0)
        alpha = alphas[i][1] if i < len(alphas) else 0
        out["key%d" % i] = rgba(colour[0], colour[1], colour[2], alpha)
        out["ctime%d" % i] = int(round(colours[i][0] * 65535)) if i < len(colours) else 0
        out["atime%d" % i] = int(round(alphas[i][0] * 65535)) if i < len(alphas) else 0
    return out


def colour_constant(r, g, b, a=255):
    return {"minMaxState": 0, "maxColor": rgba(r, g, b, a)}


def colour_gradient(colours, alphas):
    return {"minMaxState": 1, "maxGradient": gradient(colours, alphas)}


def png_rgba(width, height, pixel):
    """An RGBA PNG whose pixel (x, y) (y from the top row) is pixel(x, y)."""
    raw = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def ref(object_id, shared=False):
    return {"file": SHARED, "id": object_id} if shared else {"id": object_id}


class Scene:
    """One level of sources; ids are handed out in order."""

    def __init__(self, name):
        self.name = name
        self.main = [
            {"id": 1, "class": "PlayerSettings", "fields": {"defaultScreenWidth": 320, "defaultScreenHeight": 240}},
            {"id": 2, "class": "InputManager"},
            {"id": 3, "class": "GraphicsSettings"},
            {"id": 4, "class": "BuildSettings", "fields": {"levels": ["Assets/Scenes/%s.scene" % name]}},
            {"id": 5, "class": "QualitySettings"},
            {"id": 6, "class": "MonoManager",
             "fields": {"m_AssemblyNames": ["VeltoEngine.dll", "VeltoEditor.dll", "Assembly-CSharp.dll"]}},
            {"id": 7, "class": "TimeManager",
             "fields": {"Fixed Timestep": 0.02, "Maximum Allowed Timestep": 0.1, "m_TimeScale": 1}},
            {"id": 8, "class": "RenderSettings", "fields": {"m_Fog": False}},
        ]
        self.shared = [{"id": 1, "class": "PreloadData", "fields": {"m_Assets": []}}]
        self.scripts = []
        self.shaders = []
        self.images = {}
        self.next_id = 100
        self.next_shared_id = 10

    def _id(self):
        self.next_id += 1
        return self.next_id

    def _shared_id(self):
        self.next_shared_id += 1
        return self.next_shared_id

    def game_object(self, name, position=(0.0, 0.0, 0.0), rotation=(0.0, 0.0, 0.0, 1.0), parent=None,
                    scale=(1.0, 1.0, 1.0), layer=0):
        """(game object entry, transform entry); children are linked both ways."""
        go_id, transform_id = self._id(), self._id()
        go = {"id": go_id, "class": "GameObject",
              "fields": {"m_Name": name, "m_IsActive": True, "m_Layer": layer,
                         "m_Component": [{"first": 4, "second": ref(transform_id)}]}}
        transform = {"id": transform_id, "class": "Transform", "fields": {
            "m_GameObject": ref(go_id),
            "m_LocalPosition": dict(zip("xyz", position)),
            "m_LocalRotation": dict(zip("xyzw", rotation)),
            "m_LocalScale": dict(zip("xyz", scale)),
            "m_Children": []}}
        if parent is not None:
            transform["fields"]["m_Father"] = ref(parent[1]["id"])
            parent[1]["fields"]["m_Children"].append(ref(transform_id))
        self.main += [go, transform]
        return go, transform

    def component(self, owner, class_name, class_id, fields):
        component_id = self._id()
        entry = {"id": component_id, "class": class_name, "fields": dict(fields, m_GameObject=ref(owner[0]["id"]))}
        owner[0]["fields"]["m_Component"].append({"first": class_id, "second": ref(component_id)})
        self.main.append(entry)
        return entry

    def particle_system(self, owner, fields, renderer=None):
        """The system and, unless renderer is False, its renderer (no material unless given)."""
        system = self.component(owner, "ParticleSystem", 198, fields)
        if renderer is not False:
            self.component(owner, "ParticleSystemRenderer", 199, dict({"m_Enabled": True}, **(renderer or {})))
        return system

    def script(self, owner, class_name, fields):
        script_id = self._shared_id()
        self.shared.append({"id": script_id, "class": "MonoScript", "fields": {
            "m_Name": class_name, "m_ClassName": class_name, "m_Namespace": NAMESPACE,
            "m_AssemblyName": "Assembly-CSharp.dll"}})
        if class_name not in self.scripts:
            self.scripts.append(class_name)
        return self.component(owner, "MonoBehaviour", 114,
                              dict({"m_Enabled": True, "m_Script": ref(script_id, shared=True)}, **fields))

    def orthographic_camera(self, owner, size, background=(0.0, 0.0, 0.0), near=0.3, far=100.0):
        return self.component(owner, "Camera", 20, {
            "m_Enabled": True, "m_ClearFlags": 2,
            "m_BackGroundColor": {"r": background[0], "g": background[1], "b": background[2], "a": 1},
            "m_NormalizedViewPortRect": {"x": 0, "y": 0, "width": 1, "height": 1},
            "near clip plane": near, "far clip plane": far, "orthographic": True, "orthographic size": size,
            "m_Depth": 0, "m_CullingMask": {"m_Bits": 4294967295}})

    def mesh(self, name, vertices, triangles, normals=None, uv=None, colors32=None):
        """One submesh of triangles; colours as byte quadruples."""
        mesh_id = self._shared_id()
        source = {"vertices": vertices, "submeshes": [triangles]}
        if normals is not None:
            source["normals"] = normals
        if uv is not None:
            source["uv"] = uv
        if colors32 is not None:
            source["colors32"] = colors32
        self.shared.append({"id": mesh_id, "class": "Mesh", "fields": {"m_Name": name}, "mesh": source})
        return mesh_id

    def texture(self, name, png_bytes, filter_mode=0):
        texture_id = self._shared_id()
        path = "Textures/%s.png" % name
        self.images[path] = png_bytes
        self.shared.append({"id": texture_id, "class": "Texture2D", "fields": {
            "m_Name": name, "m_TextureSettings": {"m_FilterMode": filter_mode, "m_WrapMode": 1}},
            "image": {"png": path, "format": "RGBA32", "mipmaps": False}})
        return texture_id

    def shader(self, name, file_name):
        """One of the repository's Tintora shaders (Assets/Shaders), copied with the sources."""
        shader_id = self._shared_id()
        self.shaders.append(file_name)
        self.shared.append({"id": shader_id, "class": "Shader", "tintora": "Shaders/" + file_name,
                            "fields": {"m_Name": name}})
        return shader_id

    def material(self, name, shader_id, texture_id=None):
        material_id = self._shared_id()
        textures = []
        if texture_id is not None:
            textures.append({"first": {"name": "_MainTex"}, "second": {
                "m_Texture": ref(texture_id, shared=True), "m_Scale": {"x": 1, "y": 1}, "m_Offset": {"x": 0, "y": 0}}})
        self.shared.append({"id": material_id, "class": "Material", "fields": {
            "m_Name": name, "m_Shader": ref(shader_id, shared=True),
            "m_SavedProperties": {"m_TexEnvs": textures, "m_Floats": [], "m_Colors": []}}})
        return material_id

    def write(self, folder, extra_files=()):
        """The sources into FOLDER (emptied first); EXTRA_FILES: (source path, relative target)."""
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(os.path.join(folder, NAMESPACE))
        with open(os.path.join(folder, "mainData.json"), "w") as out:
            json.dump({"objects": self.main}, out, indent=1)
        with open(os.path.join(folder, "sharedassets0.json"), "w") as out:
            json.dump({"file": SHARED, "objects": self.shared}, out, indent=1)
        for class_name in self.scripts:
            shutil.copy(os.path.join(SCRIPTS, class_name + ".cs"), os.path.join(folder, NAMESPACE))
        for path, data in self.images.items():
            os.makedirs(os.path.dirname(os.path.join(folder, path)), exist_ok=True)
            with open(os.path.join(folder, path), "wb") as out:
                out.write(data)
        for file_name in self.shaders:
            os.makedirs(os.path.join(folder, "Shaders"), exist_ok=True)
            shutil.copy(os.path.join(SHADERS, file_name), os.path.join(folder, "Shaders", file_name))
        for source, target in extra_files:
            os.makedirs(os.path.dirname(os.path.join(folder, target)), exist_ok=True)
            shutil.copy(source, os.path.join(folder, target))
