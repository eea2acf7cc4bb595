using System;
using System.Collections.Generic;
using VeltoEngine;

namespace Pix2dRuntime.TileMap
{
    /// Merges collider points closer than 0.01 on every axis. Comparing
    /// with a tolerance is not transitive, so sorting by it makes the
    /// groups depend on the sort (and may upset the sort itself). Points are
    /// quantised to 0.01 cells instead and visited in cell order; a point
    /// joins the output point of its own cell or of a neighbouring cell when
    /// it lies within the tolerance of it. A cell holds at most one output
    /// point, since two points in one cell are always within it.
    public static class ColliderPointMerge
    {
        public const float Tolerance = 0.01f;
        const long CellBias = 1L << 20;
        const long CellSpan = 1L << 21;

        static long CellOf(float v)
        {
            double c = Math.Floor(v / Tolerance);
            if (double.IsNaN(c))
                c = 0;
            return (long)Math.Max(-CellBias, Math.Min(CellBias - 1, c)) + CellBias;
        }

        static long Key(long cx, long cy, long cz) { return (cz * CellSpan + cy) * CellSpan + cx; }

        static bool Within(Vector3 a, Vector3 b)
        {
            // A difference that is not a number counts as within.
            return !(Math.Abs(a.x - b.x) > Tolerance) && !(Math.Abs(a.y - b.y) > Tolerance) &&
                   !(Math.Abs(a.z - b.z) > Tolerance);
        }

        /// The merged points; every entry of indices is rewritten to its
        /// merged point. flat: the points' z is ignored (2D).
        public static Vector3[] Merge(Vector3[] points, int[] indices, bool flat)
        {
            int n = points.Length;
            long[] cx = new long[n], cy = new long[n], cz = new long[n], keys = new long[n];
            int[] order = new int[n];
            for (int i = 0; i < n; ++i)
            {
                cx[i] = CellOf(points[i].x);
                cy[i] = CellOf(points[i].y);
                cz[i] = flat ? 0 : CellOf(points[i].z);
                keys[i] = Key(cx[i], cy[i], cz[i]);
                order[i] = i;
            }
            Array.Sort(order, (a, b) => keys[a] != keys[b] ? keys[a].CompareTo(keys[b]) : a.CompareTo(b));
            List<Vector3> output = new List<Vector3>(n);
            Dictionary<long, int> byCell = new Dictionary<long, int>(n);
            int[] remap = new int[n];
            int zSpan = flat ? 0 : 1;
            for (int k = 0; k < n; ++k)
            {
                int i = order[k];
                Vector3 p = points[i];
                int found = -1;
                for (int dz = -zSpan; dz <= zSpan; ++dz)
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            int o;
                            if (byCell.TryGetValue(Key(cx[i] + dx, cy[i] + dy, cz[i] + dz), out o) &&
                                (found < 0 || o < found) && Within(flat ? new Vector3(p.x, p.y, output[o].z) : p, output[o]))
                                found = o;
                        }
                if (found < 0)
                {
                    found = output.Count;
                    output.Add(p);
                    if (!byCell.ContainsKey(keys[i]))
                        byCell.Add(keys[i], found);
                }
                remap[i] = found;
            }
            for (int j = 0; j < indices.Length; ++j)
                indices[j] = remap[indices[j]];
            return output.ToArray();
        }

        /// The groups of `size` indices (triangles, edges) that occur once:
        /// equal groups (as sets) are dropped in pairs, in order of first
        /// appearance; the rest keep their own order of indices.
        public static int[] DropShared(int[] indices, int size)
        {
            int count = indices.Length / size;
            int[] keys = new int[count * size];
            for (int g = 0; g < count; ++g)
            {
                Array.Copy(indices, g * size, keys, g * size, size);
                Array.Sort(keys, g * size, size);
            }
            int[] starts = new int[count];
            for (int g = 0; g < count; ++g)
                starts[g] = g * size;
            Comparison<int> compare = (a, b) =>
            {
                for (int k = 0; k < size; ++k)
                    if (keys[a + k] != keys[b + k])
                        return keys[a + k].CompareTo(keys[b + k]);
                return 0;
            };
            Array.Sort(starts, (a, b) => { int c = compare(a, b); return c != 0 ? c : a.CompareTo(b); });
            List<int> kept = new List<int>(indices.Length);
            for (int s = 0; s < count; ++s)
            {
                if (s + 1 < count && compare(starts[s], starts[s + 1]) == 0)
                {
                    ++s;
                    continue;
                }
                for (int k = 0; k < size; ++k)
                    kept.Add(indices[starts[s] + k]);
            }
            return kept.ToArray();
        }
    }
}
