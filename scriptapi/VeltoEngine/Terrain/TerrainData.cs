using System;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// The asset behind a terrain: heightmap, texture layers, details and trees.
    /// Two-dimensional arrays are [row, column]: rows run along the terrain's
    /// y (world z), columns along x.
    public sealed class TerrainData : Object
    {
        /// A fresh asset of 33 by 33 flat samples.
        public TerrainData()
        {
            Internal_Create(this);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void Internal_Create(TerrainData data);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool HasUser(GameObject user);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void AddUser(GameObject user);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RemoveUser(GameObject user);

        /// The heightmap's default physic material.
        public extern PhysicMaterial physicMaterial
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Samples along x.
        public extern int heightmapWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Samples along y.
        public extern int heightmapHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Set: snapped to 16 times a power of two plus one (at least 33), all heights flat; reads back the width.
        public extern int heightmapResolution
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// One sample step's world size in x and z, the full height in y.
        public extern Vector3 heightmapScale
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The terrain's world-space extent.
        public Vector3 size
        {
            get
            {
                Vector3 value = new Vector3();
                INTERNAL_get_size(out value);
                return value;
            }
            set { INTERNAL_set_size(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_size(out Vector3 value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_size(ref Vector3 value);

        /// The world height of a sample, its coordinates clamped to the map.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float GetHeight(int x, int y);

        /// The height on the sample triangles at a position normalised 0..1.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float GetInterpolatedHeight(float x, float y);

        /// Heights 0..1 of the terrain's height, [height, width].
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float[,] GetHeights(int xBase, int yBase, int width, int height);

        /// Writes heights 0..1; the rectangle must lie on the map. The level of detail updates at once and the trees are re-seated.
        public void SetHeights(int xBase, int yBase, float[,] heights)
        {
            if (heights == null)
                throw new NullReferenceException();
            int w = heights.GetLength(1);
            int h = heights.GetLength(0);
            if (xBase + w > heightmapWidth || xBase + w < 0 || yBase + h < 0 || xBase < 0 || yBase < 0 ||
                yBase + h > heightmapHeight)
                throw new ArgumentException(String.Format(
                    "X or Y base out of bounds. Setting up to {0}x{1} while map size is {2}x{3}",
                    xBase + w, yBase + h, heightmapWidth, heightmapHeight));
            Internal_SetHeights(xBase, yBase, w, h, heights);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetHeights(int xBase, int yBase, int width, int height, float[,] heights);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetHeightsDelayLOD(int xBase, int yBase, int width, int height, float[,] heights);

        /// As SetHeights without the bounds check, the level-of-detail work left for the terrain to finish and the trees where they are.
        public void SetHeightsDelayLOD(int xBase, int yBase, float[,] heights)
        {
            int w = heights.GetLength(1);
            int h = heights.GetLength(0);
            Internal_SetHeightsDelayLOD(xBase, yBase, w, h, heights);
        }

        /// The slope in degrees at a normalised position.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float GetSteepness(float x, float y);

        /// The surface normal at a normalised position.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Vector3 GetInterpolatedNormal(float x, float y);

        /// The heightmap size a request gives: 16 times a power of two plus one, at least 33.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int GetAdjustedSize(int size);

        public extern float wavingGrassStrength
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float wavingGrassAmount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern float wavingGrassSpeed
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public Color wavingGrassTint
        {
            get
            {
                Color value = new Color();
                INTERNAL_get_wavingGrassTint(out value);
                return value;
            }
            set { INTERNAL_set_wavingGrassTint(ref value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_get_wavingGrassTint(out Color value);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void INTERNAL_set_wavingGrassTint(ref Color value);
    }
}
