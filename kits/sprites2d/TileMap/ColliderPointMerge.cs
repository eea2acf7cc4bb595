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

        // Scratch arrays, kept across calls (the builders are not re-entrant):
        // each point's cells and key, the visit order, the remap, the output
        // points, and an open-addressed table from a cell's key to the output
        // point it holds (a slot is used when its stamp is this call's).
        static long[] s_Cx = new long[0], s_Cy = new long[0], s_Cz = new long[0], s_Keys = new long[0];
        static ulong[] s_Dense = new ulong[0], s_Digits = new ulong[0];
        static int[] s_Order = new int[0], s_OrderSwap = new int[0], s_Remap = new int[0];
        const int RadixBits = 11;
        const ulong RadixMask = (1UL << RadixBits) - 1;
        static int[] s_Counts = new int[(1 << RadixBits) + 1];
        static Vector3[] s_Output = new Vector3[0];
        static long[] s_TableKeys = new long[0];
        static int[] s_TableValues = new int[0], s_TableStamps = new int[0];
        static int s_Stamp;

        static void Reserve(int n)
        {
            if (s_Cx.Length >= n)
                return;
            int size = Math.Max(n, 2 * s_Cx.Length);
            s_Cx = new long[size];
            s_Cy = new long[size];
            s_Cz = new long[size];
            s_Keys = new long[size];
            s_Dense = new ulong[size];
            s_Digits = new ulong[size];
            s_Order = new int[size];
            s_OrderSwap = new int[size];
            s_Remap = new int[size];
            s_Output = new Vector3[size];
            int slots = 16;
            while (slots < 2 * size)
                slots <<= 1;
            s_TableKeys = new long[slots];
            s_TableValues = new int[slots];
            s_TableStamps = new int[slots];
        }

        static int Slot(long key)
        {
            ulong h = (ulong)key * 0x9E3779B97F4A7C15UL;
            return (int)(h >> 40) & (s_TableKeys.Length - 1);
        }

        /// The output point the cell holds, or -1.
        static int Lookup(long key)
        {
            int mask = s_TableKeys.Length - 1;
            for (int slot = Slot(key); s_TableStamps[slot] == s_Stamp; slot = (slot + 1) & mask)
                if (s_TableKeys[slot] == key)
                    return s_TableValues[slot];
            return -1;
        }

        /// Records the cell's output point unless the cell holds one already.
        static void Insert(long key, int value)
        {
            int mask = s_TableKeys.Length - 1;
            int slot = Slot(key);
            for (; s_TableStamps[slot] == s_Stamp; slot = (slot + 1) & mask)
                if (s_TableKeys[slot] == key)
                    return;
            s_TableStamps[slot] = s_Stamp;
            s_TableKeys[slot] = key;
            s_TableValues[slot] = value;
        }

        /// s_Order: the points by key, then by index. The keys' order is the
        /// order of the cells' (z, y, x), so each point's cell numbered densely
        /// over the points' own box keeps it; a stable radix sort of those
        /// numbers, from index order, leaves equal keys in index order. (A
        /// comparison sort through the generic comparer took a fifth of a
        /// merge.)
        static void SortByKeyThenIndex(int n, long minX, long maxX, long minY, long maxY, long minZ)
        {
            ulong spanX = (ulong)(maxX - minX) + 1, spanY = (ulong)(maxY - minY) + 1;
            ulong[] dense = s_Dense, digits = s_Digits;
            int[] order = s_Order, other = s_OrderSwap, counts = s_Counts;
            ulong top = 0;
            for (int i = 0; i < n; ++i)
            {
                dense[i] = ((ulong)(s_Cz[i] - minZ) * spanY + (ulong)(s_Cy[i] - minY)) * spanX + (ulong)(s_Cx[i] - minX);
                if (dense[i] > top)
                    top = dense[i];
                order[i] = i;
            }
            for (int shift = 0; shift < 64 && (top >> shift) != 0; shift += RadixBits)
            {
                Array.Clear(counts, 0, counts.Length);
                for (int i = 0; i < n; ++i)
                {
                    digits[i] = (dense[order[i]] >> shift) & RadixMask;
                    ++counts[digits[i] + 1];
                }
                for (int d = 1; d < counts.Length; ++d)
                    counts[d] += counts[d - 1];
                for (int i = 0; i < n; ++i)
                    other[counts[digits[i]]++] = order[i];
                int[] swap = order;
                order = other;
                other = swap;
            }
            s_Order = order;
            s_OrderSwap = other;
        }

        /// The merged points; every entry of indices is rewritten to its
        /// merged point. flat: the points' z is ignored (2D).
        public static Vector3[] Merge(Vector3[] points, int[] indices, bool flat)
        {
            int n = points.Length;
            Reserve(n);
            if (++s_Stamp == int.MaxValue)
            {
                Array.Clear(s_TableStamps, 0, s_TableStamps.Length);
                s_Stamp = 1;
            }
            long[] cx = s_Cx, cy = s_Cy, cz = s_Cz, keys = s_Keys;
            long minX = long.MaxValue, minY = long.MaxValue, minZ = long.MaxValue, maxX = 0, maxY = 0;
            for (int i = 0; i < n; ++i)
            {
                cx[i] = CellOf(points[i].x);
                cy[i] = CellOf(points[i].y);
                cz[i] = flat ? 0 : CellOf(points[i].z);
                keys[i] = Key(cx[i], cy[i], cz[i]);
                if (cx[i] < minX)
                    minX = cx[i];
                if (cx[i] > maxX)
                    maxX = cx[i];
                if (cy[i] < minY)
                    minY = cy[i];
                if (cy[i] > maxY)
                    maxY = cy[i];
                if (cz[i] < minZ)
                    minZ = cz[i];
            }
            SortByKeyThenIndex(n, minX, maxX, minY, maxY, minZ);
            int[] order = s_Order, remap = s_Remap;
            Vector3[] output = s_Output;
            int count = 0;
            int zSpan = flat ? 0 : 1;
            // Cells are visited in key order and a cell's output point is made
            // while its own points are visited, so output points number up
            // with their cells' keys and no cell after this one holds one yet.
            // The neighbours are therefore probed in key order up to this
            // point's own cell, and the first within the tolerance is the
            // lowest-numbered one.
            for (int k = 0; k < n; ++k)
            {
                int i = order[k];
                Vector3 p = points[i];
                int found = -1;
                // A point equal to its cell's output point takes it: when that
                // point was made no earlier cell held one within the
                // tolerance of it, and earlier cells take no new points.
                int own = Lookup(keys[i]);
                if (own >= 0 && output[own].x == p.x && output[own].y == p.y && (flat || output[own].z == p.z))
                    found = own;
                for (int dz = -zSpan; dz <= 0 && found < 0; ++dz)
                    for (int dy = -1; dy <= (dz < 0 ? 1 : 0) && found < 0; ++dy)
                        for (int dx = -1; dx <= (dz < 0 || dy < 0 ? 1 : 0); ++dx)
                        {
                            int o = Lookup(Key(cx[i] + dx, cy[i] + dy, cz[i] + dz));
                            if (o >= 0 && Within(flat ? new Vector3(p.x, p.y, output[o].z) : p, output[o]))
                            {
                                found = o;
                                break;
                            }
                        }
                if (found < 0)
                {
                    found = count;
                    output[count++] = p;
                    Insert(keys[i], found);
                }
                remap[i] = found;
            }
            for (int j = 0; j < indices.Length; ++j)
                indices[j] = remap[indices[j]];
            Vector3[] result = new Vector3[count];
            Array.Copy(output, result, count);
            return result;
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
