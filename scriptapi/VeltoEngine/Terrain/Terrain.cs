using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Puts a terrain asset into a scene and draws it. Its settings are stored with the component; the native terrain it
    /// drives is made on first use and made to match them, and every read writes a setting the engine lost back to it.
    public sealed class Terrain : MonoBehaviour
    {
        [SerializeField]
        TerrainData m_TerrainData;
        [SerializeField]
        Material m_MaterialTemplate;
        [SerializeField]
        float m_TreeDistance;
        [SerializeField]
        float m_TreeBillboardDistance;
        [SerializeField]
        float m_TreeCrossFadeLength;
        [SerializeField]
        int m_TreeMaximumFullLODCount;
        [SerializeField]
        float m_DetailObjectDistance;
        [SerializeField]
        float m_DetailObjectDensity;
        [SerializeField]
        float m_HeightmapPixelError;
        [SerializeField]
        float m_BasemapDistance;
        [SerializeField]
        int m_HeightmapMaximumLOD;
        [SerializeField]
        bool m_CastShadows;
        [SerializeField]
        int m_LightmapIndex;
        [SerializeField]
        int m_LightmapSize;
        [SerializeField]
        bool m_DrawTreesAndFoliage;
        [SerializeField]
        bool m_CollectDetailPatches;
        IntPtr m_TerrainInstance;

        public Terrain()
        {
            m_TreeDistance = 5000f;
            m_TreeBillboardDistance = 50f;
            m_TreeCrossFadeLength = 5f;
            m_TreeMaximumFullLODCount = 50;
            m_DetailObjectDistance = 80f;
            m_DetailObjectDensity = 1f;
            m_HeightmapPixelError = 5f;
            m_BasemapDistance = 1000f;
            m_CastShadows = true;
            m_LightmapIndex = -1;
            m_LightmapSize = 1024;
            m_DrawTreesAndFoliage = true;
            m_CollectDetailPatches = true;
        }

        /// The native terrain's handle, made and given the stored settings on first use.
        public IntPtr InstanceHandle
        {
            get
            {
                MakeSureObjectIsAlive();
                if (m_TerrainInstance != IntPtr.Zero)
                    return m_TerrainInstance;
                m_TerrainInstance = Construct();
                Internal_SetTerrainData(m_TerrainInstance, m_TerrainData);
                Internal_SetTreeDistance(m_TerrainInstance, m_TreeDistance);
                Internal_SetTreeBillboardDistance(m_TerrainInstance, m_TreeBillboardDistance);
                Internal_SetTreeCrossFadeLength(m_TerrainInstance, m_TreeCrossFadeLength);
                Internal_SetTreeMaximumFullLODCount(m_TerrainInstance, m_TreeMaximumFullLODCount);
                Internal_SetDetailObjectDistance(m_TerrainInstance, m_DetailObjectDistance);
                Internal_SetDetailObjectDensity(m_TerrainInstance, m_DetailObjectDensity);
                Internal_SetHeightmapPixelError(m_TerrainInstance, m_HeightmapPixelError);
                Internal_SetBasemapDistance(m_TerrainInstance, m_BasemapDistance);
                Internal_SetHeightmapMaximumLOD(m_TerrainInstance, m_HeightmapMaximumLOD);
                Internal_SetCastShadows(m_TerrainInstance, m_CastShadows);
                Internal_SetLightmapIndex(m_TerrainInstance, m_LightmapIndex);
                Internal_SetLightmapSize(m_TerrainInstance, m_LightmapSize);
                Internal_SetDrawTreesAndFoliage(m_TerrainInstance, m_DrawTreesAndFoliage);
                Internal_SetCollectDetailPatches(m_TerrainInstance, m_CollectDetailPatches);
                Internal_SetMaterialTemplate(m_TerrainInstance, m_MaterialTemplate);
                return m_TerrainInstance;
            }
            set { m_TerrainInstance = value; }
        }

        void OnDestroy()
        {
            OnDisable();
            Cleanup(m_TerrainInstance);
            m_TerrainInstance = IntPtr.Zero;
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void MakeSureObjectIsAlive();

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Cleanup(IntPtr terrainInstance);

        /// Bit 0 the heightmap, bit 1 the trees, bit 2 the details; not stored with the component.
        public int editorRenderFlags
        {
            get { return GetEditorRenderFlags(InstanceHandle); }
            set { SetEditorRenderFlags(InstanceHandle, value); }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int GetEditorRenderFlags(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void SetEditorRenderFlags(IntPtr terrainInstance, int flags);

        public TerrainData terrainData
        {
            get
            {
                TerrainData engine = Internal_GetTerrainData(InstanceHandle);
                if (engine != m_TerrainData)
                    Internal_SetTerrainData(InstanceHandle, m_TerrainData);
                return m_TerrainData;
            }
            set
            {
                m_TerrainData = value;
                Internal_SetTerrainData(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern TerrainData Internal_GetTerrainData(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetTerrainData(IntPtr terrainInstance, TerrainData data);

        public float treeDistance
        {
            get
            {
                if (Internal_GetTreeDistance(InstanceHandle) != m_TreeDistance)
                    Internal_SetTreeDistance(InstanceHandle, m_TreeDistance);
                return m_TreeDistance;
            }
            set
            {
                m_TreeDistance = value;
                Internal_SetTreeDistance(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetTreeDistance(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetTreeDistance(IntPtr terrainInstance, float value);

        public float treeBillboardDistance
        {
            get
            {
                if (Internal_GetTreeBillboardDistance(InstanceHandle) != m_TreeBillboardDistance)
                    Internal_SetTreeBillboardDistance(InstanceHandle, m_TreeBillboardDistance);
                return m_TreeBillboardDistance;
            }
            set
            {
                m_TreeBillboardDistance = value;
                Internal_SetTreeBillboardDistance(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetTreeBillboardDistance(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetTreeBillboardDistance(IntPtr terrainInstance, float value);

        public float treeCrossFadeLength
        {
            get
            {
                if (Internal_GetTreeCrossFadeLength(InstanceHandle) != m_TreeCrossFadeLength)
                    Internal_SetTreeCrossFadeLength(InstanceHandle, m_TreeCrossFadeLength);
                return m_TreeCrossFadeLength;
            }
            set
            {
                m_TreeCrossFadeLength = value;
                Internal_SetTreeCrossFadeLength(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetTreeCrossFadeLength(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetTreeCrossFadeLength(IntPtr terrainInstance, float value);

        public int treeMaximumFullLODCount
        {
            get
            {
                if (Internal_GetTreeMaximumFullLODCount(InstanceHandle) != m_TreeMaximumFullLODCount)
                    Internal_SetTreeMaximumFullLODCount(InstanceHandle, m_TreeMaximumFullLODCount);
                return m_TreeMaximumFullLODCount;
            }
            set
            {
                m_TreeMaximumFullLODCount = value;
                Internal_SetTreeMaximumFullLODCount(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int Internal_GetTreeMaximumFullLODCount(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetTreeMaximumFullLODCount(IntPtr terrainInstance, int value);

        public float detailObjectDistance
        {
            get
            {
                if (Internal_GetDetailObjectDistance(InstanceHandle) != m_DetailObjectDistance)
                    Internal_SetDetailObjectDistance(InstanceHandle, m_DetailObjectDistance);
                return m_DetailObjectDistance;
            }
            set
            {
                m_DetailObjectDistance = value;
                Internal_SetDetailObjectDistance(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetDetailObjectDistance(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetDetailObjectDistance(IntPtr terrainInstance, float value);

        public float detailObjectDensity
        {
            get
            {
                if (Internal_GetDetailObjectDensity(InstanceHandle) != m_DetailObjectDensity)
                    Internal_SetDetailObjectDensity(InstanceHandle, m_DetailObjectDensity);
                return m_DetailObjectDensity;
            }
            set
            {
                m_DetailObjectDensity = value;
                Internal_SetDetailObjectDensity(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetDetailObjectDensity(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetDetailObjectDensity(IntPtr terrainInstance, float value);

        public float heightmapPixelError
        {
            get
            {
                if (Internal_GetHeightmapPixelError(InstanceHandle) != m_HeightmapPixelError)
                    Internal_SetHeightmapPixelError(InstanceHandle, m_HeightmapPixelError);
                return m_HeightmapPixelError;
            }
            set
            {
                m_HeightmapPixelError = value;
                Internal_SetHeightmapPixelError(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetHeightmapPixelError(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetHeightmapPixelError(IntPtr terrainInstance, float value);

        public float basemapDistance
        {
            get
            {
                if (Internal_GetBasemapDistance(InstanceHandle) != m_BasemapDistance)
                    Internal_SetBasemapDistance(InstanceHandle, m_BasemapDistance);
                return m_BasemapDistance;
            }
            set
            {
                m_BasemapDistance = value;
                Internal_SetBasemapDistance(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern float Internal_GetBasemapDistance(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetBasemapDistance(IntPtr terrainInstance, float value);

        public int heightmapMaximumLOD
        {
            get
            {
                if (Internal_GetHeightmapMaximumLOD(InstanceHandle) != m_HeightmapMaximumLOD)
                    Internal_SetHeightmapMaximumLOD(InstanceHandle, m_HeightmapMaximumLOD);
                return m_HeightmapMaximumLOD;
            }
            set
            {
                m_HeightmapMaximumLOD = value;
                Internal_SetHeightmapMaximumLOD(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int Internal_GetHeightmapMaximumLOD(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetHeightmapMaximumLOD(IntPtr terrainInstance, int value);

        public bool castShadows
        {
            get
            {
                if (Internal_GetCastShadows(InstanceHandle) != m_CastShadows)
                    Internal_SetCastShadows(InstanceHandle, m_CastShadows);
                return m_CastShadows;
            }
            set
            {
                m_CastShadows = value;
                Internal_SetCastShadows(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool Internal_GetCastShadows(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetCastShadows(IntPtr terrainInstance, bool value);

        public int lightmapIndex
        {
            get
            {
                if (Internal_GetLightmapIndex(InstanceHandle) != m_LightmapIndex)
                    Internal_SetLightmapIndex(InstanceHandle, m_LightmapIndex);
                return m_LightmapIndex;
            }
            set
            {
                m_LightmapIndex = value;
                Internal_SetLightmapIndex(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int Internal_GetLightmapIndex(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetLightmapIndex(IntPtr terrainInstance, int value);

        public int lightmapSize
        {
            get
            {
                if (Internal_GetLightmapSize(InstanceHandle) != m_LightmapSize)
                    Internal_SetLightmapSize(InstanceHandle, m_LightmapSize);
                return m_LightmapSize;
            }
            set
            {
                m_LightmapSize = value;
                Internal_SetLightmapSize(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern int Internal_GetLightmapSize(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetLightmapSize(IntPtr terrainInstance, int value);

        public bool drawTreesAndFoliage
        {
            get
            {
                if (Internal_GetDrawTreesAndFoliage(InstanceHandle) != m_DrawTreesAndFoliage)
                    Internal_SetDrawTreesAndFoliage(InstanceHandle, m_DrawTreesAndFoliage);
                return m_DrawTreesAndFoliage;
            }
            set
            {
                m_DrawTreesAndFoliage = value;
                Internal_SetDrawTreesAndFoliage(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool Internal_GetDrawTreesAndFoliage(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetDrawTreesAndFoliage(IntPtr terrainInstance, bool value);

        public bool collectDetailPatches
        {
            get
            {
                if (Internal_GetCollectDetailPatches(InstanceHandle) != m_CollectDetailPatches)
                    Internal_SetCollectDetailPatches(InstanceHandle, m_CollectDetailPatches);
                return m_CollectDetailPatches;
            }
            set
            {
                m_CollectDetailPatches = value;
                Internal_SetCollectDetailPatches(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern bool Internal_GetCollectDetailPatches(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetCollectDetailPatches(IntPtr terrainInstance, bool value);

        public float basemapDistanceAlias
        {
            get { return basemapDistance; }
            set { basemapDistance = value; }
        }

        public void SetLightmapIndex(int index)
        {
            lightmapIndex = index;
        }

        public void OffsetLightmapIndex(int offset)
        {
            lightmapIndex = lightmapIndex + offset;
        }

        public Material materialTemplate
        {
            get
            {
                Material engine = Internal_GetMaterialTemplate(InstanceHandle);
                if (engine != m_MaterialTemplate)
                    Internal_SetMaterialTemplate(InstanceHandle, m_MaterialTemplate);
                return m_MaterialTemplate;
            }
            set
            {
                m_MaterialTemplate = value;
                Internal_SetMaterialTemplate(InstanceHandle, value);
            }
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Material Internal_GetMaterialTemplate(IntPtr terrainInstance);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetMaterialTemplate(IntPtr terrainInstance, Material material);

        /// The surface height under a world position, measured from the terrain object's position.
        public float SampleHeight(Vector3 worldPosition)
        {
            return Internal_SampleHeight(InstanceHandle, worldPosition);
        }

        float Internal_SampleHeight(IntPtr terrainInstance, Vector3 worldPosition)
        {
            return INTERNAL_CALL_Internal_SampleHeight(this, terrainInstance, ref worldPosition);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern float INTERNAL_CALL_Internal_SampleHeight(Terrain self, IntPtr terrainInstance, ref Vector3 worldPosition);

        /// Completes heights written with SetHeightsDelayLOD.
        public void ApplyDelayedHeightmapModification()
        {
            Internal_ApplyDelayedHeightmapModification(InstanceHandle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_ApplyDelayedHeightmapModification(IntPtr terrainInstance);

        public void AddTreeInstance(TreeInstance instance)
        {
            Internal_AddTreeInstance(InstanceHandle, instance);
        }

        void Internal_AddTreeInstance(IntPtr terrainInstance, TreeInstance instance)
        {
            INTERNAL_CALL_Internal_AddTreeInstance(this, terrainInstance, ref instance);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_AddTreeInstance(Terrain self, IntPtr terrainInstance, ref TreeInstance instance);

        /// The terrains beside this one, so that the seams between them match; null for none.
        public void SetNeighbors(Terrain left, Terrain top, Terrain right, Terrain bottom)
        {
            IntPtr self = InstanceHandle;
            IntPtr leftHandle = left != null ? left.InstanceHandle : IntPtr.Zero;
            IntPtr topHandle = top != null ? top.InstanceHandle : IntPtr.Zero;
            IntPtr rightHandle = right != null ? right.InstanceHandle : IntPtr.Zero;
            IntPtr bottomHandle = bottom != null ? bottom.InstanceHandle : IntPtr.Zero;
            Internal_SetNeighbors(self, leftHandle, topHandle, rightHandle, bottomHandle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_SetNeighbors(IntPtr terrainInstance, IntPtr left, IntPtr top, IntPtr right, IntPtr bottom);

        public Vector3 GetPosition()
        {
            return Internal_GetPosition(InstanceHandle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern Vector3 Internal_GetPosition(IntPtr terrainInstance);

        /// Releases what the terrain draws with; it is rebuilt when needed.
        public void Flush()
        {
            Internal_Flush(InstanceHandle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_Flush(IntPtr terrainInstance);

        public void RemoveTrees(Vector2 position, float radius, int prototypeIndex)
        {
            Internal_RemoveTrees(InstanceHandle, position, radius, prototypeIndex);
        }

        void Internal_RemoveTrees(IntPtr terrainInstance, Vector2 position, float radius, int prototypeIndex)
        {
            INTERNAL_CALL_Internal_RemoveTrees(this, terrainInstance, ref position, radius, prototypeIndex);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern void INTERNAL_CALL_Internal_RemoveTrees(Terrain self, IntPtr terrainInstance, ref Vector2 position,
                                                              float radius, int prototypeIndex);

        void OnTerrainChanged(TerrainChangedFlags flags)
        {
            Internal_OnTerrainChanged(InstanceHandle, flags);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_OnTerrainChanged(IntPtr terrainInstance, TerrainChangedFlags flags);

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern IntPtr Construct();

        void OnEnable()
        {
            Internal_OnEnable(InstanceHandle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_OnEnable(IntPtr terrainInstance);

        void OnDisable()
        {
            Internal_OnDisable(InstanceHandle);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        extern void Internal_OnDisable(IntPtr terrainInstance);

        /// The terrain enabled last; null once it is disabled, until another is enabled.
        public static extern Terrain activeTerrain
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// The enabled terrains, in the order they were first enabled.
        public static extern Terrain[] activeTerrains
        {
            [MethodImpl(MethodImplOptions.InternalCall)]
            get;
        }

        /// A new static game object named "Terrain" with a Terrain and a TerrainCollider on data, enabled at once.
        public static GameObject CreateTerrainObject(TerrainData assignTerrain)
        {
            GameObject holder = new GameObject("Terrain", typeof(Terrain), typeof(TerrainCollider));
            holder.isStatic = true;
            Terrain terrain = holder.GetComponent(typeof(Terrain)) as Terrain;
            TerrainCollider collider = holder.GetComponent(typeof(TerrainCollider)) as TerrainCollider;
            collider.terrainData = assignTerrain;
            terrain.terrainData = assignTerrain;
            terrain.OnEnable();
            return holder;
        }

        /// Registers again every active terrain whose data no longer lists it; one without data is disabled.
        public static void ReattachTerrainData()
        {
            List<Terrain> terrains = new List<Terrain>(activeTerrains);
            foreach (Terrain terrain in terrains)
            {
                if (terrain.terrainData == null)
                {
                    terrain.OnDisable();
                }
                else if (!terrain.terrainData.HasUser(terrain.gameObject))
                {
                    terrain.OnDisable();
                    terrain.OnEnable();
                }
            }
        }
    }
}
