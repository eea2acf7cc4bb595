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

        /// Detail samples along x: patches times samples a patch.
        public extern int detailWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Detail samples along y.
        public extern int detailHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// detailResolution / resolutionPerPatch patches a side of resolutionPerPatch samples, all empty.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetDetailResolution(int detailResolution, int resolutionPerPatch);

        public extern int detailResolution
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int detailResolutionPerPatch
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void ResetDirtyDetails();

        /// Rebuilds what the detail and tree prototypes draw with.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RefreshPrototypes();

        /// A copy: changing a record changes nothing until the array is assigned back.
        public extern DetailPrototype[] detailPrototypes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// The detail layers present in the patches the rectangle touches, ascending.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int[] GetSupportedLayers(int xBase, int yBase, int totalWidth, int totalHeight);

        /// A layer's counts (0..255), [height, width]; parts off the map read 0.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern int[,] GetDetailLayer(int xBase, int yBase, int width, int height, int layer);

        /// Writes a layer's counts, each clamped to 0..255.
        public void SetDetailLayer(int xBase, int yBase, int layer, int[,] details)
        {
            Internal_SetDetailLayer(xBase, yBase, details.GetLength(1), details.GetLength(0), layer, details);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetDetailLayer(int xBase, int yBase, int totalWidth, int totalHeight, int detailIndex, int[,] data);

        /// Copies of the records.
        public extern TreeInstance[] treeInstances
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern TreePrototype[] treePrototypes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Not available in the player: reports an error and changes nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RemoveTreePrototype(int index);

        /// Every tree back on the surface; trees of a prototype that no longer exists are removed.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RecalculateTreePositions();

        /// Not available in the player: reports an error and changes nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RemoveDetailPrototype(int index);

        /// The number of texture layers.
        public extern int alphamapLayers
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// Layer weights, [height, width, alphamapLayers].
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern float[,,] GetAlphamaps(int x, int y, int width, int height);

        /// Set: 16..2048, every layer cleared to the first.
        public extern int alphamapResolution
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        public extern int alphamapWidth
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        public extern int alphamapHeight
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// 16..2048.
        public extern int baseMapResolution
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        /// Writes layer weights; the map's third dimension must be alphamapLayers.
        public void SetAlphamaps(int x, int y, float[,,] map)
        {
            if (map.GetLength(2) != alphamapLayers)
                throw new Exception(String.Format("Float array size wrong (layers should be {0})", alphamapLayers));
            Internal_SetAlphamaps(x, y, map.GetLength(1), map.GetLength(0), map);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetAlphamaps(int x, int y, int width, int height, float[,,] map);

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void RecalculateBasemapIfDirty();

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void SetBasemapDirty(bool dirty);

        /// The alpha map of layers 4 index to 4 index + 3; an index outside 0 .. alphamapTextureCount - 1 raises ArgumentException.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern Texture2D GetAlphamapTexture(int index);

        public extern int alphamapTextureCount
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The alpha maps, four layers each.
        public Texture2D[] alphamapTextures
        {
            get
            {
                Texture2D[] textures = new Texture2D[alphamapTextureCount];
                for (int i = 0; i < textures.Length; ++i)
                    textures[i] = GetAlphamapTexture(i);
                return textures;
            }
        }

        public extern SplatPrototype[] splatPrototypes
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
            [MethodImpl(MethodImplOptions.InternalCall)]
            set;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern bool HasTreeInstances();

        /// Lands on the surface at its x and z; a prototype index outside the list is reported and adds nothing.
        [MethodImpl(MethodImplOptions.InternalCall)]
        public extern void AddTree(ref TreeInstance instance);

        /// Removes the trees of the prototype (-1: any) within radius of position, all normalised; answers how many went.
        public int RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            return INTERNAL_CALL_RemoveTrees(this, ref position, radius, prototypeIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern int INTERNAL_CALL_RemoveTrees(TerrainData data, ref Vector2 position, float radius, int prototypeIndex);
    }
}
