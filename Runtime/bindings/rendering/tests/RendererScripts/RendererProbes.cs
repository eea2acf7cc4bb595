using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Renderers as scripts drive them: material copies, slots, sorting,
    /// lightmaps, property blocks and bounds.
    public static class RendererProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture);
        }

        public static string MaterialCopies(Renderer renderer, string shaderText)
        {
            Material shared = new Material(shaderText);
            shared.name = "Rock";
            renderer.sharedMaterial = shared;
            Material own = renderer.material;
            Material again = renderer.material;
            string first = (own == again) + " " + (own != shared) + " " + own.name + " " + (renderer.sharedMaterial == own) +
                           " " + (shared != null);
            // Assigning the shared material again: the renderer's copy goes, nothing else.
            renderer.material = shared;
            string reassigned = (renderer.sharedMaterial == shared) + " " + (own == null) + " " + (shared != null);
            Material copyAgain = renderer.material;
            renderer.sharedMaterials = new Material[] { copyAgain, shared, null };
            string kept = (copyAgain != null) + " " + renderer.sharedMaterials.Length + " " +
                          (renderer.sharedMaterials[2] == null);
            Material[] copies = renderer.materials;
            Material[] copiesAgain = renderer.materials;
            string three = copies.Length + " " + (copies[0] == copyAgain) + " " + (copies[1] != shared) + " " +
                           (copies[1] == copiesAgain[1]) + " " + (copies[2] == copiesAgain[2]) + " " + copies[2].name;
            renderer.sharedMaterials = new Material[0];
            string emptied = renderer.sharedMaterials.Length + " " + (renderer.sharedMaterial == null) + " " +
                             (copies[0] == null) + " " + (copies[1] == null);
            return first + " | " + reassigned + " | " + kept + " | " + three + " | " + emptied + " | " +
                   Probes.Thrown(() => renderer.sharedMaterials = null) + " " +
                   Probes.Thrown(() => renderer.materials = null);
        }

        public static string DefaultMaterial(Renderer renderer)
        {
            renderer.sharedMaterials = new Material[0];
            bool none = renderer.sharedMaterial == null;
            int count = renderer.sharedMaterials.Length;
            Material own = renderer.material;
            return none + " " + count + " " + (own != null) + " " + renderer.sharedMaterials.Length + " " +
                   own.name.EndsWith(" (Instance)");
        }

        public static string Settings(Renderer renderer)
        {
            renderer.sortingOrder = 40000;
            string order = renderer.sortingOrder.ToString();
            renderer.sortingOrder = -7;
            order += " " + renderer.sortingOrder;
            renderer.lightmapIndex = 255;
            string lightmap = renderer.lightmapIndex.ToString();
            renderer.lightmapIndex = 3;
            lightmap += " " + renderer.lightmapIndex;
            renderer.lightmapIndex = 300;
            lightmap += " " + renderer.lightmapIndex;
            renderer.lightmapIndex = -5;
            lightmap += " " + renderer.lightmapIndex;
            renderer.lightmapTilingOffset = new Vector4(2f, 3f, 0.5f, 0.25f);
            renderer.enabled = false;
            bool enabled = renderer.enabled;
            renderer.enabled = true;
            renderer.castShadows = false;
            renderer.receiveShadows = true;
            renderer.useLightProbes = true;
            renderer.lightProbeAnchor = renderer.transform;
            return order + " " + lightmap + " " + F(renderer.lightmapTilingOffset.z) + " " + enabled + " " +
                   renderer.enabled + " " + renderer.castShadows + " " + renderer.receiveShadows + " " +
                   renderer.useLightProbes + " " + (renderer.lightProbeAnchor == renderer.transform) + " " +
                   "'" + renderer.sortingLayerName + "' " + renderer.sortingLayerID + " " + renderer.isPartOfStaticBatch;
        }

        public static string SortingLayers(Renderer renderer)
        {
            renderer.sortingLayerName = "Foreground";
            string named = renderer.sortingLayerName + " " + renderer.sortingLayerID;
            renderer.sortingLayerName = "Nowhere";
            string unknown = "'" + renderer.sortingLayerName + "' " + renderer.sortingLayerID;
            return named + " " + unknown;
        }

        public static string PropertyBlocks(Renderer renderer)
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            block.AddColor("_Color", new Color(1f, 0.5f, 0f, 1f));
            block.AddFloat("_Cutoff", 0.25f);
            renderer.SetPropertyBlock(block);
            block.Clear();
            MaterialPropertyBlock back = new MaterialPropertyBlock();
            back.AddFloat("_Stale", 1f);
            renderer.GetPropertyBlock(back);
            string copied = F(back.GetFloat("_Cutoff")) + " " + F(back.GetVector("_Color").y) + " " +
                            F(back.GetFloat("_Stale"));
            renderer.SetPropertyBlock(null);
            renderer.GetPropertyBlock(back);
            return copied + " " + F(back.GetFloat("_Cutoff")) + " " +
                   Probes.Thrown(() => renderer.GetPropertyBlock(null));
        }

        public static string SubsetsAndBounds(Renderer renderer, Renderer inactive)
        {
            renderer.sharedMaterials = new Material[2];
            // Static batching's call, internal to the engine module.
            typeof(Renderer).GetMethod("SetSubsetIndex", System.Reflection.BindingFlags.NonPublic |
                                                         System.Reflection.BindingFlags.Instance)
                .Invoke(renderer, new object[] { 5, 2 });
            Bounds bounds = renderer.bounds;
            Bounds fallback = inactive.bounds;
            return renderer.sharedMaterials.Length + " " + renderer.isPartOfStaticBatch + " " +
                   "(" + F(bounds.center.x) + ", " + F(bounds.extents.x) + ") (" + F(fallback.center.x) + ", " +
                   F(fallback.extents.y) + ")";
        }

        public static string DrawWithoutPass(Renderer renderer)
        {
            renderer.Render(0);
            return "drawn";
        }
    }
}
