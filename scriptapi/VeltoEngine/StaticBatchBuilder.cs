using System;
using System.Collections;
using System.Collections.Generic;

namespace VeltoEngine
{
    /// Chooses the game objects of static batches, sorts them so renderers of
    /// the same material and light map sit together, cuts them into batches
    /// of at most MaxVerticesInBatch vertices and has the engine build each
    /// batch's mesh.
    internal class StaticBatchBuilder
    {
        /// 16-bit indices reach 65,536 vertices; the engine refuses meshes that large.
        public const int MaxVerticesInBatch = 64000;

        const string CombinedMeshPrefix = "Combined Mesh (";
        const string SceneName = "root: scene";
        const string CombinedMeshClose = ")";
        const string BatchSeparator = " batch ";

        public static void Combine(GameObject staticBatchRoot)
        {
            Combine(staticBatchRoot, false);
        }

        public static void Combine(GameObject staticBatchRoot, bool combineOnlyStatic)
        {
            GameObject[] found = (GameObject[])Object.FindObjectsOfType(typeof(GameObject));
            List<GameObject> kept = new List<GameObject>();
            foreach (GameObject candidate in found)
            {
                if (staticBatchRoot != null && !candidate.transform.IsChildOf(staticBatchRoot.transform))
                    continue;
                if (combineOnlyStatic && !candidate.isStaticBatchable)
                    continue;
                kept.Add(candidate);
            }
            Combine(kept.ToArray(), staticBatchRoot);
        }

        public static void Combine(GameObject[] gos, GameObject staticBatchRoot)
        {
            Matrix4x4 inverseRoot = Matrix4x4.identity;
            Transform rootTransform = null;
            if (staticBatchRoot)
            {
                inverseRoot = staticBatchRoot.transform.worldToLocalMatrix;
                rootTransform = staticBatchRoot.transform;
            }

            int batchIndex = 0;
            int verticesInBatch = 0;
            List<MeshSubsetCombineUtility.MeshInstance> meshes = new List<MeshSubsetCombineUtility.MeshInstance>();
            List<MeshSubsetCombineUtility.SubMeshInstance> subsets =
                new List<MeshSubsetCombineUtility.SubMeshInstance>();
            List<GameObject> subsetObjects = new List<GameObject>();

            Array.Sort(gos, new StaticBatchSortComparer());
            foreach (GameObject go in gos)
            {
                MeshFilter filter = go.GetComponent(typeof(MeshFilter)) as MeshFilter;
                if (filter == null)
                    continue;
                Mesh mesh = filter.sharedMesh;
                if (mesh == null || !mesh.canAccess)
                    continue;
                Renderer renderer = go.renderer;
                if (renderer == null || !renderer.enabled || renderer.staticBatchIndex != 0)
                    continue;

                if (verticesInBatch + mesh.vertexCount > MaxVerticesInBatch)
                {
                    MakeBatch(meshes, subsets, subsetObjects, rootTransform, batchIndex++);
                    meshes.Clear();
                    subsets.Clear();
                    subsetObjects.Clear();
                    verticesInBatch = 0;
                }

                MeshSubsetCombineUtility.MeshInstance instance = new MeshSubsetCombineUtility.MeshInstance();
                instance.meshInstanceID = mesh.GetInstanceID();
                instance.transform = inverseRoot * filter.transform.localToWorldMatrix;
                instance.lightmapTilingOffset = renderer.lightmapTilingOffset;
                meshes.Add(instance);

                Material[] materials = renderer.sharedMaterials;
                int subMeshCount = mesh.subMeshCount;
                if (materials.Length > subMeshCount)
                {
                    Debug.LogWarning("Mesh has more materials (" + materials.Length + ") than subsets (" +
                                     subMeshCount + ")");
                    Material[] kept = new Material[subMeshCount];
                    Array.Copy(materials, kept, subMeshCount);
                    renderer.sharedMaterials = kept;
                    materials = kept;
                }

                for (int i = 0; i < Math.Min(materials.Length, subMeshCount); ++i)
                {
                    MeshSubsetCombineUtility.SubMeshInstance subset = new MeshSubsetCombineUtility.SubMeshInstance();
                    subset.meshInstanceID = mesh.GetInstanceID();
                    subset.vertexOffset = verticesInBatch;
                    subset.gameObjectInstanceID = go.GetInstanceID();
                    subset.subMeshIndex = i;
                    subset.transform = instance.transform;
                    subsets.Add(subset);
                    subsetObjects.Add(go);
                }
                verticesInBatch += mesh.vertexCount;
            }
            MakeBatch(meshes, subsets, subsetObjects, rootTransform, batchIndex);
        }

        static void MakeBatch(List<MeshSubsetCombineUtility.MeshInstance> meshes,
                              List<MeshSubsetCombineUtility.SubMeshInstance> subsets, List<GameObject> subsetObjects,
                              Transform staticBatchRootTransform, int batchIndex)
        {
            // A lone mesh stays as it is.
            if (meshes.Count < 2)
                return;
            string name = CombinedMeshPrefix +
                          (staticBatchRootTransform != null ? "root: " + staticBatchRootTransform.name : SceneName) +
                          CombinedMeshClose;
            if (batchIndex > 0)
                name += BatchSeparator + (batchIndex + 1);

            Mesh combined = StaticBatchingUtility.InternalCombineVertices(meshes.ToArray(), name);
            StaticBatchingUtility.InternalCombineIndices(subsets.ToArray(), combined);

            for (int i = 0; i < subsets.Count; ++i)
            {
                GameObject go = subsetObjects[i];
                MeshFilter filter = (MeshFilter)go.GetComponent(typeof(MeshFilter));
                filter.sharedMesh = combined;
                Renderer renderer = go.renderer;
                renderer.SetSubsetIndex(subsets[i].subMeshIndex, i);
                renderer.staticBatchRootTransform = staticBatchRootTransform;
                // Off and on again: the renderer joins the scene with its new mesh and subsets.
                renderer.enabled = false;
                renderer.enabled = true;
            }
        }
    }

    /// Orders game objects by their renderer's first material, then by its
    /// light map.
    internal class StaticBatchSortComparer : IComparer
    {
        public int Compare(object a, object b)
        {
            if (a == b)
                return 0;
            Renderer first = RendererOf(a as GameObject);
            Renderer second = RendererOf(b as GameObject);
            int byMaterial = MaterialKey(first).CompareTo(MaterialKey(second));
            if (byMaterial != 0)
                return byMaterial;
            return LightmapKey(first).CompareTo(LightmapKey(second));
        }

        static Renderer RendererOf(GameObject go)
        {
            if (go == null || go.GetComponent(typeof(MeshFilter)) == null)
                return null;
            return go.renderer;
        }

        static int MaterialKey(Renderer renderer)
        {
            if (renderer == null || renderer.sharedMaterial == null)
                return 0;
            return renderer.sharedMaterial.GetInstanceID();
        }

        static int LightmapKey(Renderer renderer)
        {
            return renderer == null ? -1 : renderer.lightmapIndex;
        }
    }
}
