#!/usr/bin/env python3
"""tools/texture_texels.py's decoders held to Mesa's: seeded random images
of the 16-bit formats and random ETC1, ETC2 (every block mode), ETC2
punch-through and ETC2 + EAC blocks are uploaded to an OpenGL ES 3 context
of Mesa's (surfaceless EGL), drawn texel for texel into an RGBA8 frame
buffer and read back; the decoder's texels must equal them (the 16-bit
formats within 1, Mesa widening a channel by rounding, the decoder by
repeating its bits). The uncompressed 8-bit orders, which Mesa has no
format for, are checked against a hand-made image. Skipped (77) without
a Mesa EGL."""

import ctypes
import ctypes.util
import os
import random
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import texture_texels as tt  # noqa: E402

SKIPPED = 77
SIZE = (130, 66)         # not whole blocks across or down: the edge blocks are cut
SEED = 1907

EGL_PLATFORM_SURFACELESS_MESA, EGL_NONE, EGL_OPENGL_ES_API = 0x31DD, 0x3038, 0x30A0
EGL_CONTEXT_MAJOR_VERSION = 0x3098
GL_TEXTURE_2D, GL_FRAMEBUFFER, GL_RENDERBUFFER, GL_COLOR_ATTACHMENT0 = 0x0DE1, 0x8D40, 0x8D41, 0x8CE0
GL_RGBA, GL_RGB, GL_RGBA8, GL_RGB565, GL_RGBA4, GL_UNSIGNED_BYTE = 0x1908, 0x1907, 0x8058, 0x8D62, 0x8056, 0x1401
GL_UNSIGNED_SHORT_5_6_5, GL_UNSIGNED_SHORT_4_4_4_4 = 0x8363, 0x8033
GL_VERTEX_SHADER, GL_FRAGMENT_SHADER, GL_TRIANGLES = 0x8B31, 0x8B30, 0x0004
GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER, GL_NEAREST = 0x2801, 0x2800, 0x2600
GL_COMPILE_STATUS, GL_LINK_STATUS, GL_UNPACK_ALIGNMENT = 0x8B81, 0x8B82, 0x0CF5
GL_FORMATS = {tt.ETC_RGB4: 0x8D64, tt.ETC2_RGB: 0x9274, tt.ETC2_RGBA1: 0x9276, tt.ETC2_RGBA8: 0x9278}
UNCOMPRESSED = {tt.RGB565: (GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5),
                tt.RGBA4444: (GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4)}
VERTEX = b"""#version 300 es
void main() { gl_Position = vec4(vec2(gl_VertexID & 1, gl_VertexID >> 1) * 4.0 - 1.0, 0.0, 1.0); }
"""
FRAGMENT = b"""#version 300 es
precision highp float;
uniform highp sampler2D image;
out vec4 colour;
void main() { colour = texelFetch(image, ivec2(gl_FragCoord.xy), 0); }
"""


class Mesa:
    """An OpenGL ES 3 context without a surface, drawing into an RGBA8 frame buffer."""

    def __init__(self, width, height):
        egl = ctypes.CDLL(ctypes.util.find_library("EGL") or "libEGL.so.1")
        gl = ctypes.CDLL(ctypes.util.find_library("GLESv2") or "libGLESv2.so.2")
        egl.eglGetPlatformDisplay.restype = ctypes.c_void_p
        egl.eglGetPlatformDisplay.argtypes = [ctypes.c_uint, ctypes.c_void_p, ctypes.c_void_p]
        egl.eglCreateContext.restype = ctypes.c_void_p
        egl.eglCreateContext.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        egl.eglInitialize.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
        egl.eglMakeCurrent.argtypes = [ctypes.c_void_p] * 4
        display = egl.eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, None, None)
        if not display or not egl.eglInitialize(display, None, None) or not egl.eglBindAPI(EGL_OPENGL_ES_API):
            raise OSError("no surfaceless EGL display")
        attributes = (ctypes.c_int * 3)(EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE)
        context = egl.eglCreateContext(display, None, None, attributes)
        if not context or not egl.eglMakeCurrent(display, None, None, context):
            raise OSError("no OpenGL ES 3 context without a configuration")
        self.gl, self.size = gl, (width, height)
        names = (ctypes.c_uint * 2)()
        gl.glGenFramebuffers(1, names)
        gl.glGenRenderbuffers(1, ctypes.byref(names, 4))
        gl.glBindFramebuffer(GL_FRAMEBUFFER, names[0])
        gl.glBindRenderbuffer(GL_RENDERBUFFER, names[1])
        gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height)
        gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, names[1])
        gl.glViewport(0, 0, width, height)
        gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1)
        program = gl.glCreateProgram()
        for kind, text in ((GL_VERTEX_SHADER, VERTEX), (GL_FRAGMENT_SHADER, FRAGMENT)):
            shader = gl.glCreateShader(kind)
            gl.glShaderSource(shader, 1, ctypes.byref(ctypes.c_char_p(text)), None)
            gl.glCompileShader(shader)
            gl.glAttachShader(program, shader)
        gl.glLinkProgram(program)
        linked = ctypes.c_int()
        gl.glGetProgramiv(program, GL_LINK_STATUS, ctypes.byref(linked))
        if not linked.value:
            raise OSError("the read-back program does not link")
        gl.glUseProgram(program)
        texture = ctypes.c_uint()
        gl.glGenTextures(1, ctypes.byref(texture))
        gl.glBindTexture(GL_TEXTURE_2D, texture)
        for parameter in (GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER):
            gl.glTexParameteri(GL_TEXTURE_2D, parameter, GL_NEAREST)

    def texels(self, fmt, data):
        """Mesa's RGBA bytes of one image, rows as uploaded."""
        gl, (width, height) = self.gl, self.size
        if fmt in GL_FORMATS:
            gl.glCompressedTexImage2D(GL_TEXTURE_2D, 0, GL_FORMATS[fmt], width, height, 0, len(data), data)
        else:
            internal, layout, kind = UNCOMPRESSED[fmt]
            gl.glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, layout, kind, data)
        error = gl.glGetError()
        if error:
            raise OSError("Mesa refused the %s upload (GL error 0x%x)" % (tt.NAMES[fmt], error))
        gl.glDrawArrays(GL_TRIANGLES, 0, 3)
        out = ctypes.create_string_buffer(width * height * 4)
        gl.glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out)
        return out.raw


def etc1_blocks(rng, count):
    """Random ETC1 blocks whose differential colours stay in range (ETC1 has no other modes)."""
    blocks = []
    while len(blocks) < count:
        word = rng.getrandbits(64)
        if word >> 33 & 1:
            firsts = [word >> (59 - 8 * c) & 31 for c in range(3)]
            deltas = [(word >> (56 - 8 * c) & 7) for c in range(3)]
            if not all(0 <= f + (d - 8 if d > 3 else d) <= 31 for f, d in zip(firsts, deltas)):
                continue
        blocks.append(struct.pack(">Q", word))
    return b"".join(blocks)


def modes(data, stride, offset, punch_through):
    """How many of the ETC2 colour blocks are of each mode (punch-through
    has no individual mode: its bit is the opaque flag)."""
    found = {"individual": 0, "differential": 0, "T": 0, "H": 0, "planar": 0}
    for at in range(offset, len(data), stride):
        word = struct.unpack_from(">Q", data, at)[0]
        if not word >> 33 & 1 and not punch_through:
            found["individual"] += 1
            continue
        second = [(word >> (59 - 8 * c) & 31) + ((word >> (56 - 8 * c) & 7) - 8 * ((word >> (56 - 8 * c) & 7) > 3))
                  for c in range(3)]
        kind = next((k for k, s in zip(("T", "H", "planar"), second) if not 0 <= s <= 31), "differential")
        found[kind] += 1
    return found


def differing(decoded, reference, tolerance):
    """The first texels further apart than `tolerance` in a channel."""
    apart = [i // 4 for i in range(len(reference)) if abs(decoded[i] - reference[i]) > tolerance]
    return sorted(set(apart))[:4]


HAND_MADE = (   # one texel stored in each 8-bit order, and the RGBA it is
    (tt.RGBA32, b"\x10\x20\x30\x40", b"\x10\x20\x30\x40"), (tt.ARGB32, b"\x40\x10\x20\x30", b"\x10\x20\x30\x40"),
    (tt.BGRA32, b"\x30\x20\x10\x40", b"\x10\x20\x30\x40"), (tt.RGB24, b"\x10\x20\x30", b"\x10\x20\x30\xff"),
    (tt.ALPHA8, b"\x40", b"\xff\xff\xff\x40"),
    # ARGB4444 0x4123 (little-endian 23 41): a 4, r 1, g 2, b 3.
    (tt.ARGB4444, b"\x23\x41", b"\x11\x22\x33\x44"),
)


def main():
    failures = []
    for fmt, stored, rgba in HAND_MADE:
        got = bytes(tt.decode(fmt, 1, 1, stored))
        if got != rgba:
            failures.append("%s: %s decodes to %s, not %s" % (tt.NAMES[fmt], stored.hex(), got.hex(), rgba.hex()))
    try:
        mesa = Mesa(*SIZE)
    except OSError as error:
        print("\n".join(failures) or "the 8-bit orders decode as made")
        print("skipped against Mesa: %s" % error)
        return 1 if failures else SKIPPED
    rng = random.Random(SEED)
    width, height = SIZE
    blocks = ((width + 3) // 4) * ((height + 3) // 4)
    cases = [(tt.RGB565, rng.randbytes(width * height * 2), 1), (tt.RGBA4444, rng.randbytes(width * height * 2), 1),
             (tt.ETC_RGB4, etc1_blocks(rng, blocks), 0), (tt.ETC2_RGB, rng.randbytes(blocks * 8), 0),
             (tt.ETC2_RGBA1, rng.randbytes(blocks * 8), 0), (tt.ETC2_RGBA8, rng.randbytes(blocks * 16), 0)]
    for fmt, data, tolerance in cases:
        decoded, reference = tt.decode(fmt, width, height, data), mesa.texels(fmt, data)
        apart = differing(decoded, reference, tolerance)
        line = "%s: %d x %d" % (tt.NAMES[fmt], width, height)
        if fmt in (tt.ETC2_RGB, tt.ETC2_RGBA1, tt.ETC2_RGBA8):
            line += " (blocks %s)" % ", ".join("%s %d" % kv for kv in modes(data, 16 if fmt == tt.ETC2_RGBA8 else 8,
                                                                          8 if fmt == tt.ETC2_RGBA8 else 0,
                                                                          fmt == tt.ETC2_RGBA1).items())
        if apart:
            failures.append("%s: texels %s decode to %s, Mesa's are %s" % (
                line, apart, [bytes(decoded[i * 4:i * 4 + 4]).hex() for i in apart],
                [reference[i * 4:i * 4 + 4].hex() for i in apart]))
        else:
            print(line + ": as Mesa decodes them")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
