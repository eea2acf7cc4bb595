using System;
using VeltoEngine;

/// Fills caller-owned mesh arrays with the geometry of one sprite of each
/// kind, starting at a given index, so that one mesh can hold many sprites.
/// Callers size their arrays with the Count routine of the same kind.
public static class Pix2dSpriteGeometry
{
    // The engine's Mesh takes at most this many vertices.
    public const int MaxVertices = 65535;

    static readonly Vector3[] boxCornerPositions = new Vector3[8];
    static readonly int[] boxTriangles;
    static readonly int[] boxTrianglesMirrored;
    static Matrix4x4 boxMatrix = Matrix4x4.identity;

    // Nine cells over the 4 x 4 grid, row-major from the lower left, the
    // centre cell last so that a border-only panel drops the last six.
    static readonly int[] slicedIndices = BuildSlicedIndices();

    static Pix2dSpriteGeometry()
    {
        for (int i = 0; i < 8; ++i)
            boxCornerPositions[i] = new Vector3((i & 2) != 0 ? 1 : -1, (i & 4) != 0 ? 1 : -1, (i & 1) != 0 ? 1 : -1);
        // Faces as corner quads (a, b, c, d) wound counter-clockwise seen
        // from outside: -x, +x, -y, +y, -z, +z.
        int[][] faces = {
            new[] { 0, 1, 5, 4 }, new[] { 2, 6, 7, 3 },
            new[] { 0, 2, 3, 1 }, new[] { 4, 5, 7, 6 },
            new[] { 0, 4, 6, 2 }, new[] { 1, 3, 7, 5 },
        };
        boxTriangles = new int[36];
        boxTrianglesMirrored = new int[36];
        for (int f = 0; f < 6; ++f)
        {
            int[] q = faces[f];
            // Clockwise seen from outside: the engine's front faces.
            int[] tri = { q[0], q[2], q[1], q[0], q[3], q[2] };
            for (int j = 0; j < 6; ++j)
            {
                boxTriangles[f * 6 + j] = tri[j];
                boxTrianglesMirrored[f * 6 + (j / 3) * 3 + (2 - j % 3)] = tri[j];
            }
        }
    }

    static int[] BuildSlicedIndices()
    {
        int[] list = new int[54];
        int n = 0;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
            {
                if (r == 1 && c == 1)
                    continue;
                n = AddCell(list, n, r, c);
            }
        AddCell(list, n, 1, 1);
        return list;
    }

    static int AddCell(int[] list, int n, int r, int c)
    {
        int ll = 4 * r + c, lr = ll + 1, ul = ll + 4, ur = ll + 5;
        // The quad order 0, 3, 1, 2, 3, 0 over the cell's corners.
        list[n++] = ll; list[n++] = ur; list[n++] = lr;
        list[n++] = ul; list[n++] = ur; list[n++] = ll;
        return n;
    }

    internal static int[] BoxTriangles { get { return boxTriangles; } }
    internal static int[] BoxTrianglesMirrored { get { return boxTrianglesMirrored; } }
    internal static Vector3[] BoxCornerPositions { get { return boxCornerPositions; } }

    public static void FillSpriteColors(Color32[] colors, int start, int count, Color color, bool premultipliedAlpha)
    {
        if (premultipliedAlpha)
        {
            color.r *= color.a;
            color.g *= color.a;
            color.b *= color.a;
        }
        Color32 c = new Color32(ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
        for (int i = 0; i < count; ++i)
            colors[start + i] = c;
    }

    static byte ToByte(float v)
    {
        if (!(v > 0f))
            return 0;
        if (v >= 1f)
            return 255;
        return (byte)(v * 255f);
    }

    public static Vector2 GetAnchorPixelOffset(int anchor, float width, float height)
    {
        if (anchor < 0 || anchor > 8)
            return Vector2.zero;
        int column = anchor % 3, row = anchor / 3;
        float x = column == 0 ? 0f : column == 1 ? Trunc(width / 2f) : Trunc(width);
        float y = row == 0 ? Trunc(height) : row == 1 ? Trunc(height / 2f) : 0f;
        return new Vector2(x, y);
    }

    static float Trunc(float v)
    {
        return (float)Math.Truncate(v);
    }

    static float Lerp(float a, float b, float f)
    {
        return Mathf.Lerp(a, b, f);
    }

    static Vector3 Mul(Vector3 a, Vector3 b)
    {
        return new Vector3(a.x * b.x, a.y * b.y, a.z * b.z);
    }

    // Plain sprite: the definition's own mesh.

    public static void CountSpriteGeometry(out int vertexCount, out int indexCount, Pix2dSpriteDefinition def)
    {
        vertexCount = def.positions.Length;
        indexCount = def.indices.Length;
    }

    public static void FillSpriteGeometry(Vector3[] positions, Vector2[] uvs, Vector3[] normals, Vector4[] tangents,
        int start, Pix2dSpriteDefinition def, Vector3 scale)
    {
        for (int i = 0; i < def.positions.Length; ++i)
            positions[start + i] = Mul(def.positions[i], scale);
        for (int i = 0; i < def.uvs.Length; ++i)
            uvs[start + i] = def.uvs[i];
        if (normals != null && def.normals != null)
            for (int i = 0; i < def.normals.Length; ++i)
                normals[start + i] = def.normals[i];
        if (tangents != null && def.tangents != null)
            for (int i = 0; i < def.tangents.Length; ++i)
                tangents[start + i] = def.tangents[i];
    }

    public static void FillSpriteIndices(int[] indices, int start, int vertexBase, Pix2dSpriteDefinition def)
    {
        for (int i = 0; i < def.indices.Length; ++i)
            indices[start + i] = vertexBase + def.indices[i];
    }

    // Clipped sprite: one quad cut to a sub-rectangle of the untrimmed one.

    public static void CountClippedSpriteGeometry(out int vertexCount, out int indexCount, Pix2dSpriteDefinition def)
    {
        bool quad = def.positions != null && def.positions.Length == 4;
        vertexCount = quad ? 4 : 0;
        indexCount = quad ? 6 : 0;
    }

    public static void FillClippedSpriteGeometry(Vector3[] positions, Vector2[] uvs, int start,
        out Vector3 boundsCenter, out Vector3 boundsExtents, Pix2dSpriteDefinition def, Vector3 scale,
        Vector2 clipBottomLeft, Vector2 clipTopRight, float colliderOffsetZ, float colliderExtentZ)
    {
        boundsCenter = Vector3.zero;
        boundsExtents = Vector3.zero;
        if (def.positions == null || def.positions.Length != 4)
            return;
        Vector3 uc = def.untrimmedBounds[0], us = def.untrimmedBounds[1];
        Vector3 umin = uc - us * 0.5f, umax = uc + us * 0.5f;
        float x0 = Lerp(umin.x, umax.x, clipBottomLeft.x), x1 = Lerp(umin.x, umax.x, clipTopRight.x);
        float y0 = Lerp(umin.y, umax.y, clipBottomLeft.y), y1 = Lerp(umin.y, umax.y, clipTopRight.y);
        Vector3 ts = def.meshBounds[1];
        Vector3 tmin = def.meshBounds[0] - ts * 0.5f;
        float fx0 = Fraction(x0 - tmin.x, ts.x), fx1 = Fraction(x1 - tmin.x, ts.x);
        float fy0 = Fraction(y0 - tmin.y, ts.y), fy1 = Fraction(y1 - tmin.y, ts.y);
        Vector3 p0 = def.positions[0], p3 = def.positions[3];
        Vector3 a = new Vector3(Lerp(p0.x, p3.x, fx0) * scale.x, Lerp(p0.y, p3.y, fy0) * scale.y, p0.z * scale.z);
        Vector3 b = new Vector3(Lerp(p0.x, p3.x, fx1) * scale.x, Lerp(p0.y, p3.y, fy1) * scale.y, p0.z * scale.z);
        boundsCenter = new Vector3(a.x + (b.x - a.x) * 0.5f, a.y + (b.y - a.y) * 0.5f, colliderOffsetZ);
        boundsExtents = new Vector3((b.x - a.x) * 0.5f, (b.y - a.y) * 0.5f, colliderExtentZ);
        positions[start] = new Vector3(a.x, a.y, a.z);
        positions[start + 1] = new Vector3(b.x, a.y, a.z);
        positions[start + 2] = new Vector3(a.x, b.y, a.z);
        positions[start + 3] = new Vector3(b.x, b.y, a.z);
        FillQuadUvs(uvs, start, def, fx0, fy0, fx1, fy1);
    }

    // A zero extent counts as fraction 0 rather than NaN.
    static float Fraction(float offset, float extent)
    {
        return extent == 0f ? 0f : Mathf.Clamp01(offset / extent);
    }

    static void FillQuadUvs(Vector2[] uvs, int start, Pix2dSpriteDefinition def, float fx0, float fy0, float fx1, float fy1)
    {
        Vector2 q0 = def.uvs[0], q3 = def.uvs[3];
        if (def.rotationMode == 1 || def.rotationMode == 2)
        {
            float ua = Lerp(q0.x, q3.x, fy0), va = Lerp(q0.y, q3.y, fx0);
            float ub = Lerp(q0.x, q3.x, fy1), vb = Lerp(q0.y, q3.y, fx1);
            uvs[start] = new Vector2(ua, va);
            uvs[start + 1] = new Vector2(ua, vb);
            uvs[start + 2] = new Vector2(ub, va);
            uvs[start + 3] = new Vector2(ub, vb);
        }
        else
        {
            float ua = Lerp(q0.x, q3.x, fx0), va = Lerp(q0.y, q3.y, fy0);
            float ub = Lerp(q0.x, q3.x, fx1), vb = Lerp(q0.y, q3.y, fy1);
            uvs[start] = new Vector2(ua, va);
            uvs[start + 1] = new Vector2(ub, va);
            uvs[start + 2] = new Vector2(ua, vb);
            uvs[start + 3] = new Vector2(ub, vb);
        }
    }

    public static void FillClippedSpriteIndices(int[] indices, int start, int vertexBase, Pix2dSpriteDefinition def)
    {
        if (def.positions == null || def.positions.Length != 4)
            return;
        for (int i = 0; i < 6; ++i)
            indices[start + i] = vertexBase + Pix2dSpriteDefinition.QuadIndices[i];
    }

    // Sliced sprite: fixed borders, stretched middle, on a 4 x 4 grid.

    public static void CountSlicedSpriteGeometry(out int vertexCount, out int indexCount, Pix2dSpriteDefinition def, bool borderOnly)
    {
        bool quad = def.positions != null && def.positions.Length == 4;
        vertexCount = quad ? 16 : 0;
        indexCount = quad ? (borderOnly ? 48 : 54) : 0;
    }

    public static void FillSlicedSpriteGeometry(Vector3[] positions, Vector2[] uvs, int start,
        out Vector3 boundsCenter, out Vector3 boundsExtents, Pix2dSpriteDefinition def, Vector3 scale,
        Vector2 dimensions, Vector2 borderBottomLeft, Vector2 borderTopRight, int anchor,
        float colliderOffsetZ, float colliderExtentZ)
    {
        boundsCenter = Vector3.zero;
        boundsExtents = Vector3.zero;
        if (def.positions == null || def.positions.Length != 4)
            return;
        Vector2 t = def.worldTexelSize;
        float sw = def.positions[1].x - def.positions[0].x;
        float sh = def.positions[2].y - def.positions[0].y;
        float left = borderBottomLeft.x * sw, bottom = borderBottomLeft.y * sh;
        float right = borderTopRight.x * sw, top = borderTopRight.y * sh;
        float w = dimensions.x * t.x, h = dimensions.y * t.y;
        float ox = 0f, oy = 0f;
        if (anchor >= 0 && anchor <= 8)
        {
            int column = anchor % 3, row = anchor / 3;
            ox = column == 0 ? 0f : column == 1 ? -Trunc(dimensions.x / 2f) : -Trunc(dimensions.x);
            oy = row == 0 ? 0f : row == 1 ? -Trunc(dimensions.y / 2f) : -Trunc(dimensions.y);
        }
        ox *= t.x;
        oy *= t.y;
        boundsCenter = new Vector3(scale.x * (w * 0.5f + ox), scale.y * (h * 0.5f + oy), colliderOffsetZ);
        boundsExtents = new Vector3(scale.x * w * 0.5f, scale.y * h * 0.5f, colliderExtentZ);
        float xs0 = 0f, xs1 = left, xs2 = w - right, xs3 = w;
        float ys0 = 0f, ys1 = bottom, ys2 = h - top, ys3 = h;
        Vector2 uv0 = def.uvs[0];
        Vector2 du = def.uvs[1] - uv0, dv = def.uvs[2] - uv0;
        float us1 = borderBottomLeft.x, us2 = 1f - borderTopRight.x;
        float vs1 = borderBottomLeft.y, vs2 = 1f - borderTopRight.y;
        for (int r = 0; r < 4; ++r)
        {
            float y = r == 0 ? ys0 : r == 1 ? ys1 : r == 2 ? ys2 : ys3;
            float v = r == 0 ? 0f : r == 1 ? vs1 : r == 2 ? vs2 : 1f;
            for (int c = 0; c < 4; ++c)
            {
                float x = c == 0 ? xs0 : c == 1 ? xs1 : c == 2 ? xs2 : xs3;
                float u = c == 0 ? 0f : c == 1 ? us1 : c == 2 ? us2 : 1f;
                int k = start + 4 * r + c;
                positions[k] = new Vector3((ox + x) * scale.x, (oy + y) * scale.y, 0f);
                uvs[k] = uv0 + dv * v + du * u;
            }
        }
    }

    public static void FillSlicedSpriteIndices(int[] indices, int start, int vertexBase, Pix2dSpriteDefinition def, bool borderOnly)
    {
        if (def.positions == null || def.positions.Length != 4)
            return;
        int n = borderOnly ? 48 : 54;
        for (int i = 0; i < n; ++i)
            indices[start + i] = vertexBase + slicedIndices[i];
    }

    // Tiled sprite: the untrimmed rectangle repeated, the last column and
    // row cut.

    // The tile grid of a size; a size or tile size that is negative or not
    // finite, or a grid past the engine's vertex limit, gives no tiles (the
    // counting routine logs it).
    static int TileGrid(Pix2dSpriteDefinition def, Vector2 dimensions, bool log, out int nx, out int ny)
    {
        nx = ny = 0;
        if (dimensions.x == 0f || dimensions.y == 0f)
            return 0;
        Vector2 t = def.worldTexelSize;
        Vector3 u = def.untrimmedBounds[1];
        double fx = Math.Ceiling((double)(dimensions.x * t.x) / u.x);
        double fy = Math.Ceiling((double)(dimensions.y * t.y) / u.y);
        if (double.IsNaN(fx) || double.IsNaN(fy) || double.IsInfinity(fx) || double.IsInfinity(fy)
            || fx <= 0 || fy <= 0 || fx * fy * 4.0 > MaxVertices)
        {
            if (log)
                Debug.LogError("Pix2d: tiled sprite " + def.name + " cannot tile " + dimensions + " with tiles of " + u);
            return 0;
        }
        nx = (int)fx;
        ny = (int)fy;
        return nx * ny;
    }

    public static void CountTiledSpriteGeometry(out int vertexCount, out int indexCount, Pix2dSpriteDefinition def, Vector2 dimensions)
    {
        int nx, ny;
        int tiles = TileGrid(def, dimensions, true, out nx, out ny);
        vertexCount = 4 * tiles;
        indexCount = 6 * tiles;
    }

    public static void FillTiledSpriteGeometry(Vector3[] positions, Vector2[] uvs, int start,
        out Vector3 boundsCenter, out Vector3 boundsExtents, Pix2dSpriteDefinition def, Vector3 scale,
        Vector2 dimensions, int anchor, float colliderOffsetZ, float colliderExtentZ)
    {
        boundsCenter = Vector3.zero;
        boundsExtents = Vector3.zero;
        int nx, ny;
        TileGrid(def, dimensions, false, out nx, out ny);
        Vector2 t = def.worldTexelSize;
        Vector3 u = def.untrimmedBounds[1];
        float w = dimensions.x * t.x * scale.x, h = dimensions.y * t.y * scale.y;
        Vector2 e = new Vector2(t.x * scale.x, t.y * scale.y) * 0.1f;
        float ax = 0f, ay = 0f;
        if (anchor >= 0 && anchor <= 8)
        {
            int column = anchor % 3, row = anchor / 3;
            ax = column == 0 ? 0f : column == 1 ? -w / 2f : -w;
            ay = row == 0 ? 0f : row == 1 ? -h / 2f : -h;
        }
        boundsCenter = new Vector3(w * 0.5f + ax, h * 0.5f + ay, colliderOffsetZ);
        boundsExtents = new Vector3(w * 0.5f, h * 0.5f, colliderExtentZ);
        Vector3 p0 = def.positions[0], p3 = def.positions.Length > 3 ? def.positions[3] : p0;
        Vector3 o = new Vector3(ax, ay, 0f) - Mul(p0, scale);
        Vector3 d = Mul(u, scale);
        float cy = 0f;
        int k = 0;
        for (int j = 0; j < ny; ++j)
        {
            float cx = 0f;
            for (int i = 0; i < nx; ++i)
            {
                float fx = 1f, fy = 1f;
                if (Math.Abs(cx + d.x) > Math.Abs(w) + e.x)
                    fx = (float)((double)w % d.x / d.x);
                if (Math.Abs(cy + d.y) > Math.Abs(h) + e.y)
                    fy = (float)((double)h % d.y / d.y);
                Vector3 b = new Vector3(cx, cy, 0f) + o;
                int s = start + k;
                if (fx == 1f && fy == 1f)
                {
                    for (int m = 0; m < 4; ++m)
                    {
                        positions[s + m] = b + Mul(def.positions[m], scale);
                        uvs[s + m] = def.uvs[m];
                    }
                }
                else
                {
                    Vector3 a = new Vector3(p0.x * scale.x, p0.y * scale.y, p0.z * scale.z);
                    Vector3 bb = new Vector3(Lerp(p0.x, p3.x, fx) * scale.x, Lerp(p0.y, p3.y, fy) * scale.y, p0.z * scale.z);
                    positions[s] = b + new Vector3(a.x, a.y, a.z);
                    positions[s + 1] = b + new Vector3(bb.x, a.y, a.z);
                    positions[s + 2] = b + new Vector3(a.x, bb.y, a.z);
                    positions[s + 3] = b + new Vector3(bb.x, bb.y, a.z);
                    FillQuadUvs(uvs, s, def, 0f, 0f, fx, fy);
                }
                k += 4;
                cx += d.x;
            }
            cy += d.y;
        }
    }

    public static void FillTiledSpriteIndices(int[] indices, int start, int vertexBase, Pix2dSpriteDefinition def, Vector2 dimensions)
    {
        int nx, ny;
        int tiles = TileGrid(def, dimensions, false, out nx, out ny);
        for (int n = 0; n < tiles; ++n)
            for (int m = 0; m < 6; ++m)
                indices[start + 6 * n + m] = vertexBase + 4 * n + def.indices[m];
    }

    static readonly Vector3 UnitNormal = new Vector3(0f, 0f, -1f);

    public static void FillSpriteNormals(Vector3[] positions, Vector3 min, Vector3 max,
        Vector3[] sourceNormals, Vector4[] sourceTangents, Vector3[] normals, Vector4[] tangents)
    {
        float ex = max.x - min.x, ey = max.y - min.y;
        // A quad of zero extent has no blend across it: it faces the camera.
        bool flat = ex == 0f || ey == 0f;
        for (int i = 0; i < positions.Length; ++i)
        {
            float fx = flat ? 0f : (positions[i].x - min.x) / ex;
            float fy = flat ? 0f : (positions[i].y - min.y) / ey;
            float w0 = (1 - fx) * (1 - fy), w1 = fx * (1 - fy), w2 = (1 - fx) * fy, w3 = fx * fy;
            if (sourceNormals != null && sourceNormals.Length == 4 && normals != null && i < normals.Length)
                normals[i] = flat ? UnitNormal
                    : sourceNormals[0] * w0 + sourceNormals[1] * w1 + sourceNormals[2] * w2 + sourceNormals[3] * w3;
            if (sourceTangents != null && sourceTangents.Length == 4 && tangents != null && i < tangents.Length)
                tangents[i] = sourceTangents[0] * w0 + sourceTangents[1] * w1 + sourceTangents[2] * w2 + sourceTangents[3] * w3;
        }
    }

    public static void FillBoxColliderMesh(Vector3[] positions, int[] indices, int vertexStart, int indexStart, int vertexBase,
        Vector3 center, Vector3 extents, Matrix4x4 matrix, Vector3 scale)
    {
        boxMatrix.m03 = center.x * scale.x;
        boxMatrix.m13 = center.y * scale.y;
        boxMatrix.m23 = center.z * scale.z;
        boxMatrix.m00 = extents.x * scale.x;
        boxMatrix.m11 = extents.y * scale.y;
        boxMatrix.m22 = extents.z * scale.z;
        Matrix4x4 m = matrix * boxMatrix;
        for (int i = 0; i < 8; ++i)
            positions[vertexStart + i] = m.MultiplyPoint(boxCornerPositions[i]);
        float s = matrix.m00 * matrix.m11 * matrix.m22 * scale.x * scale.y * scale.z;
        int[] list = s >= 0f ? boxTriangles : boxTrianglesMirrored;
        for (int j = 0; j < 36; ++j)
            indices[indexStart + j] = vertexBase + list[j];
    }

    public static void FillDefinitionColliderMesh(Vector3[] positions, int[] indices, int vertexStart, int indexStart, int vertexBase,
        Pix2dSpriteDefinition def, Matrix4x4 matrix, Vector3 scale)
    {
        for (int i = 0; i < def.colliderPoints.Length; ++i)
            positions[vertexStart + i] = matrix.MultiplyPoint(Mul(def.colliderPoints[i], scale));
        float s = matrix.m00 * matrix.m11 * matrix.m22;
        int[] list = s >= 0f ? def.colliderTriangles : def.colliderTrianglesMirrored;
        for (int j = 0; j < list.Length; ++j)
            indices[indexStart + j] = vertexBase + list[j];
    }
}
