"""The data builder's source format from Python: one SourceFile per file of
the Data folder, objects numbered in the order they are added, game
objects with their Transform first and links both ways, written as sorted,
indented JSON so that one content always gives the same bytes."""

import json
import os

TRANSFORM = 4
# The component classes by name: their class IDs for m_Component.
CLASS_IDS = {"Transform": TRANSFORM, "Camera": 20, "MeshRenderer": 23, "MeshFilter": 33, "Rigidbody2D": 50,
             "CircleCollider2D": 58, "PolygonCollider2D": 60, "BoxCollider2D": 61, "EdgeCollider2D": 68,
             "AudioListener": 81, "AudioSource": 82, "MonoBehaviour": 114, "ParticleSystem": 198,
             "ParticleSystemRenderer": 199, "SpriteRenderer": 212, "HingeJoint2D": 233,
             "WheelJoint2D": 235}


def ref(number, file=None):
    """A reference to object `number` of this file, or of `file`."""
    return {"id": number} if file is None else {"file": file, "id": number}


def vector(x, y, z=0.0):
    return {"x": x, "y": y, "z": z}


def colour(rgb, alpha=1.0):
    """A colour field from 0-255 channels."""
    return {"r": rgb[0] / 255.0, "g": rgb[1] / 255.0, "b": rgb[2] / 255.0, "a": alpha}


class SourceFile:
    def __init__(self, name, file=None, first_id=1):
        self.name = name
        self.file = file
        self.objects = []
        # The objects by id, for find(): a level of thousands of objects
        # looks up its game objects' records at every component added.
        self.by_id = {}
        self.next_id = first_id

    def add(self, class_name, fields=None, number=None, **extra):
        """Adds an object; answers its id. `extra` holds the builder's
        entries beside "fields" ("image", "audio", "spriteAtlas", ...)."""
        if number is None:
            number = self.next_id
        self.next_id = max(self.next_id, number + 1)
        record = {"id": number, "class": class_name}
        if fields:
            record["fields"] = fields
        record.update(extra)
        self.objects.append(record)
        self.by_id.setdefault(number, record)
        return number

    def find(self, number):
        return self.by_id[number]

    def game_object(self, name, position=(0.0, 0.0, 0.0), parent=None, layer=0, active=True, tag=None,
                    scale=None, rotation=None):
        """A game object and its Transform; answers (object id, transform id)."""
        go = self.add("GameObject", {"m_Name": name, "m_Component": [], "m_IsActive": active, "m_Layer": layer})
        if tag is not None:
            self.find(go)["fields"]["m_Tag"] = tag
        transform_fields = {"m_GameObject": ref(go), "m_LocalPosition": vector(*position), "m_Children": []}
        if scale is not None:
            transform_fields["m_LocalScale"] = vector(*scale)
        if rotation is not None:
            transform_fields["m_LocalRotation"] = dict(zip("xyzw", rotation))
        transform = self.add("Transform", transform_fields)
        self.find(go)["fields"]["m_Component"].append({"first": TRANSFORM, "second": ref(transform)})
        if parent is not None:
            self.find(transform)["fields"]["m_Father"] = ref(parent)
            self.find(parent)["fields"]["m_Children"].append(ref(transform))
        return go, transform

    def component(self, go, class_name, fields=None, **extra):
        """A component on game object `go`; answers its id."""
        number = self.add(class_name, dict({"m_GameObject": ref(go)}, **(fields or {})), **extra)
        self.find(go)["fields"]["m_Component"].append({"first": CLASS_IDS[class_name], "second": ref(number)})
        return number

    def drawn(self, go, shown=True, materials=()):
        """The mesh filter and the renderer a sprite, text or path draws with,
        casting and receiving no shadows; answers the renderer's id."""
        self.component(go, "MeshFilter")
        return self.component(go, "MeshRenderer", {"m_Enabled": shown, "m_CastShadows": False,
                                                    "m_ReceiveShadows": False, "m_Materials": list(materials)})

    def script(self, go, script_ref, fields=None, enabled=True):
        """A script component of the MonoScript `script_ref` on `go`."""
        return self.component(go, "MonoBehaviour", dict({"m_Enabled": enabled, "m_Script": script_ref},
                                                        **(fields or {})))

    def document(self):
        document = {"objects": sorted(self.objects, key=lambda o: o["id"])}
        if self.file is not None:
            document["file"] = self.file
        return document

    def write(self, folder):
        write_json(os.path.join(folder, self.name + ".json"), self.document())


def write_json(path, document):
    """JSON with sorted keys, one space of indent and a final newline."""
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        json.dump(document, out, indent=1, sort_keys=True)
        out.write("\n")
