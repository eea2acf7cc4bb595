"""A reader of the stored Mesh object, written from the mesh's file layout
alone (mesh version 8, SubMesh version 2, the compressed mesh's eleven
packed vectors), and a decoder of its compressed form, both in single
precision where the engine computes in it. Standard library only.

    read_mesh(bytes) -> dict of the stored fields; ValueError when the bytes
                        are not one whole mesh
    channel_values(mesh, channel) -> per vertex, the channel's components
    decode_compressed(vectors, vertex count) -> channels, indices and skin
"""

import math
import struct


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise ValueError("read past the end at %d" % self.pos)
        values = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += size
        return values

    def one(self, fmt):
        return self.take(fmt)[0]

    def align(self):
        self.pos = (self.pos + 3) & ~3

    def array(self, element):
        count = self.one("i")
        if count < 0 or count > len(self.data):
            raise ValueError("array of %d items at %d" % (count, self.pos))
        return [element() for _ in range(count)]

    def blob(self):
        count = self.one("i")
        value = self.data[self.pos:self.pos + count]
        if len(value) != count:
            raise ValueError("blob past the end")
        self.pos += count
        return value

    def string(self):
        value = self.blob().decode("utf-8")
        self.align()
        return value


def read_packed(r, floats):
    vector = {"items": r.one("I")}
    if floats:
        vector["range"], vector["start"] = r.take("ff")
    vector["data"] = r.blob()
    r.align()
    vector["bits"] = r.one("B")
    r.align()
    return vector


COMPRESSED_FIELDS = [("vertices", True), ("uv", True), ("bindPoses", True), ("normals", True), ("tangents", True),
                     ("weights", False), ("normalSigns", False), ("tangentSigns", False), ("boneIndices", False),
                     ("triangles", False), ("colors", False)]


def read_mesh(data):
    r = Reader(data)
    mesh = {"name": r.string()}
    mesh["submeshes"] = r.array(lambda: r.take("IIiII6f"))
    vertices = r.array(lambda: r.take("9fI"))
    shapes = r.array(lambda: (r.take("II??"), r.align()))
    channels = r.array(lambda: (r.string(), r.take("Iii")))
    weights = r.array(lambda: r.one("f"))
    mesh["shapes"] = (vertices, shapes, channels, weights)
    mesh["bindPoses"] = r.array(lambda: r.take("16f"))
    mesh["boneHashes"] = r.array(lambda: r.one("I"))
    mesh["rootHash"] = r.one("I")
    (mesh["compression"], mesh["streamCompression"], mesh["readable"], mesh["keepVertices"],
     mesh["keepIndices"]) = r.take("BB???")
    r.align()
    mesh["indexBuffer"] = r.blob()
    r.align()
    mesh["skin"] = r.array(lambda: r.take("4f4i"))
    mesh["currentChannels"], mesh["vertexCount"] = r.take("II")
    mesh["channels"] = r.array(lambda: r.take("BBBB"))
    mesh["streams"] = r.array(lambda: r.take("IIBBH"))
    mesh["vertexBytes"] = r.blob()
    r.align()
    mesh["compressed"] = {name: read_packed(r, floats) for name, floats in COMPRESSED_FIELDS}
    mesh["bounds"] = r.take("6f")
    mesh["usageFlags"] = r.one("i")
    if r.pos != len(data):
        raise ValueError("%d bytes left after the mesh" % (len(data) - r.pos))
    return mesh


# Channel number: (name, components) as read back here.
CHANNELS = {0: "position", 1: "normal", 2: "color", 3: "uv0", 4: "uv1", 5: "tangent"}


def channel_values(mesh, channel):
    """Per vertex, the channel's components (floats, or the packed colour)."""
    stream_index, offset, fmt, dimension = mesh["channels"][channel]
    if dimension == 0:
        return None
    stream = mesh["streams"][stream_index]
    base, stride = stream[1], stream[2]
    code = {0: "f", 1: "e", 2: "I", 3: "b"}[fmt]
    out = []
    for v in range(mesh["vertexCount"]):
        out.append(struct.unpack_from("<%d%s" % (dimension, code), mesh["vertexBytes"], base + v * stride + offset))
    return out


def unpack_bits(vector):
    bits, data = vector["bits"], vector["data"]
    count = vector["items"] if bits == 0 else min(vector["items"], len(data) * 8 // bits)
    values, position = [], 0
    for _ in range(count):
        value = 0
        for i in range(bits):
            p = position + i
            value |= ((data[p >> 3] >> (p & 7)) & 1) << i
        position += bits
        values.append(value)
    return values


def unpack_floats(vector):
    quanta = unpack_bits(vector)
    if vector["bits"] == 0 or vector["range"] == 0.0:
        return [vector["start"]] * len(quanta)
    divisor = f32(f32(1.0 / vector["range"]) * float(2 ** vector["bits"] - 1))
    return [f32(f32(q / divisor) + vector["start"]) for q in quanta]


def unit_from_xy(x, y, positive):
    zz = f32(f32(1.0 - f32(x * x)) - f32(y * y))
    if zz >= 0.0:
        z = f32(math.sqrt(zz))
    else:
        length = f32(math.sqrt(f32(f32(x * x) + f32(y * y))))
        x, y, z = f32(x / length), f32(y / length), 0.0
    return (x, y, z if positive else -z)


def decode_compressed(c, count):
    """The vertex channels and skin the compressed vectors stand for; a
    channel the mesh lacks is an empty list."""
    positions = unpack_floats(c["vertices"])
    uvs = unpack_floats(c["uv"])
    normals_xy = unpack_floats(c["normals"])
    normal_signs = unpack_bits(c["normalSigns"])
    tangents_xy = unpack_floats(c["tangents"])
    tangent_signs = unpack_bits(c["tangentSigns"])
    has_uv1 = c["uv"]["items"] == 4 * count and count > 0
    out = {
        "position": [tuple(positions[3 * v:3 * v + 3]) for v in range(count)],
        "uv0": [tuple(uvs[2 * v:2 * v + 2]) for v in range(count)] if c["uv"]["items"] else [],
        "uv1": [tuple(uvs[2 * count + 2 * v:2 * count + 2 * v + 2]) for v in range(count)] if has_uv1 else [],
        "normal": [unit_from_xy(normals_xy[2 * v], normals_xy[2 * v + 1], normal_signs[v]) for v in range(count)]
        if c["normals"]["items"] else [],
        "tangent": [unit_from_xy(tangents_xy[2 * v], tangents_xy[2 * v + 1], tangent_signs[2 * v]) +
                    ((1.0 if tangent_signs[2 * v + 1] == 1 else -1.0),) for v in range(count)]
        if c["tangents"]["items"] else [],
        "color": [(value,) for value in unpack_bits(c["colors"])],
        "indices": unpack_bits(c["triangles"]),
    }
    skin = []
    if c["weights"]["items"]:
        weights, bones = unpack_bits(c["weights"]), unpack_bits(c["boneIndices"])
        w, b = 0, 0
        for _ in range(count):
            influence_w, influence_b, total, k = [0.0] * 4, [0] * 4, 0, 0
            while k < 3:
                influence_w[k] = f32(weights[w] / 31.0)
                influence_b[k] = bones[b]
                total += weights[w]
                w, b = w + 1, b + 1
                if total >= 31:
                    break
                k += 1
            if k == 3 and total < 31:
                influence_w[3] = f32((31 - total) / 31.0)
                influence_b[3] = bones[b]
                b += 1
            skin.append(tuple(influence_w) + tuple(influence_b))
    out["skin"] = skin
    return out
