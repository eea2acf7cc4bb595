using System;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// What the light, level-of-detail, gradient, procedural and text-asset
    /// tests ask of the script API, each probe answering in a line of text.
    public static class LightingProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", CultureInfo.InvariantCulture);
        }

        static string Names(Light[] lights)
        {
            string s = lights.Length.ToString();
            foreach (Light light in lights)
                s += " " + light.name;
            return s;
        }

        public static string FindLights()
        {
            return Names(Light.GetLights(LightType.Point, 0)) + " | " + Names(Light.GetLights(LightType.Spot, 3)) + " | " +
                   Names(Light.GetLights(LightType.Point, 40));
        }

        public static string LightSettings(Light light, Light destroyed)
        {
            light.type = LightType.Spot;
            light.color = new Color(0.5f, 0.25f, 1, 1);
            light.cullingMask = 1 << 3;
            light.shadows = LightShadows.Soft;
            light.shadowStrength = 7;
            Light.pixelLightCount = -3;
            light.legacyFalloff = 5;
            light.legacyAttenuation = false;
            return light.type + " " + F(light.color.g) + " " + light.cullingMask + " " + light.shadows + " " +
                   F(light.shadowStrength) + " " + Light.pixelLightCount + " " + QualitySettings.pixelLightCount + " " +
                   F(light.legacyFalloff) + " " + light.legacyAttenuation + " " + (light.cookie == null) + " " +
                   (light.flare == null) + " | " + Probes.Thrown(() => { Color c = destroyed.color; }) + " | " +
                   Probes.Thrown(() => destroyed.renderMode = (LightRenderMode)(-1));
        }

        static LOD Level(float height, params Renderer[] renderers)
        {
            return new LOD(height, renderers);
        }

        public static string LevelsOfDetail(LODGroup group, Renderer near, Renderer far, Renderer destroyed)
        {
            group.SetLODS(new LOD[] { Level(1.5f, near), Level(0.3f, far, destroyed, null) });
            string s = group.lodCount.ToString();
            group.SetLODS(new LOD[] { Level(0.6f, near), Level(0.6f, far) });
            s += " " + group.lodCount;
            LOD[] many = new LOD[10];
            for (int i = 0; i < many.Length; ++i)
                many[i] = Level(0.9f - 0.05f * i);
            group.SetLODS(many);
            s += " " + group.lodCount;
            group.SetLODS(new LOD[] { Level(0.5f, near), Level(0.1f, far, destroyed) });
            group.size = 4;
            group.localReferencePoint = new Vector3(1, 2, 3);
            group.enabled = false;
            string disabled = group.enabled.ToString();
            group.enabled = true;
            return s + " " + group.lodCount + " " + F(group.size) + " " + F(group.localReferencePoint.z) + " " + disabled +
                   " " + group.enabled;
        }

        public static string SetTwoLevels(LODGroup group, float first, float second)
        {
            group.SetLODS(new LOD[] { Level(first), Level(second) });
            return group.lodCount.ToString();
        }

        static string Keys(Gradient gradient)
        {
            string s = "";
            foreach (GradientColorKey key in gradient.colorKeys)
                s += "(" + F(key.color.r) + " " + F(key.color.b) + " @" + F(key.time) + ")";
            s += " ";
            foreach (GradientAlphaKey key in gradient.alphaKeys)
                s += "(" + F(key.alpha) + " @" + F(key.time) + ")";
            return s;
        }

        public static string GradientKeys()
        {
            Gradient gradient = new Gradient();
            string s = Keys(gradient) + " " + F(gradient.Evaluate(0.3f).g) + " | ";
            gradient.colorKeys = new GradientColorKey[] { new GradientColorKey(Color.blue, 0.8f), new GradientColorKey(Color.red, 0.2f) };
            gradient.alphaKeys = new GradientAlphaKey[] { new GradientAlphaKey(0.5f, 0.4f) };
            s += Keys(gradient) + " | ";
            gradient.colorKeys = new GradientColorKey[9];
            gradient.alphaKeys = null;
            gradient.SetKeys(new GradientColorKey[1], null);
            s += Keys(gradient) + " " + F(gradient.Evaluate(-3).r) + " " + F(gradient.Evaluate(7).b);
            return s;
        }

        /// Gradients dropped without a reference; the finalizer thread only queues their release.
        public static void DropGradients(int count)
        {
            for (int i = 0; i < count; ++i)
                new Gradient().Evaluate(0.5f);
        }

        public static void CollectGarbage()
        {
            GC.Collect();
            GC.WaitForPendingFinalizers();
        }

        public static string ProceduralInputs(ProceduralMaterial material, Material plain)
        {
            string s = "";
            int[] sizes = { 0, 3, 7 };
            foreach (int size in sizes)
            {
                material.cacheSize = (ProceduralCacheSize)size;
                s += (int)material.cacheSize + " ";
            }
            material.SetProceduralFloat("amount", 0.75f);
            material.SetProceduralVector("nothing", new Vector4(1, 2, 3, 4));
            material.SetProceduralBoolean("switch", true);
            s += material.HasProceduralProperty("amount") + " " + material.HasProceduralProperty("nothing") + " " +
                 F(material.GetProceduralFloat("amount")) + " " + F(material.GetProceduralFloat("nothing")) + " " +
                 material.GetProceduralBoolean("switch") + " " + material.GetProceduralEnum("nothing") + " " +
                 F(material.GetProceduralColor("tint").b) + " " + F(material.GetProceduralVector("nothing").w) + " | ";
            ProceduralPropertyDescription[] inputs = material.GetProceduralPropertyDescriptions();
            foreach (ProceduralPropertyDescription input in inputs)
                s += input.name + ":" + (int)input.type + ":" + input.enumOptions.Length + " ";
            material.CacheProceduralProperty("amount", true);
            s += "| " + material.IsProceduralPropertyCached("amount") + " " + material.isLoadTimeGenerated + " ";
            material.isLoadTimeGenerated = true;
            s += material.loadingBehavior + " " + ProceduralMaterial.isSupported + " ";
            Texture[] textures = material.GetGeneratedTextures();
            s += textures.Length + " " + (textures[0] is ProceduralTexture) + " " + (material.GetGeneratedTexture("absent") == null);
            ProceduralTexture flat = material.GetGeneratedTexture("flat");
            s += " " + (flat.GetProceduralMaterial() == material) + " " + flat.hasAlpha + " " + flat.GetProceduralOutputType();
            ProceduralMaterial none = null;
            s += " | " + Probes.Thrown(() => none.GetProceduralFloat("amount")).Split(' ')[0];
            return s;
        }

        /// Blocks smaller and larger than the image, and an empty one.
        public static string ProceduralBlocks(ProceduralMaterial material)
        {
            material.isReadable = true;
            material.RebuildTexturesImmediately();
            ProceduralTexture flat = material.GetGeneratedTexture("flat");
            Color32[] small = flat.GetPixels32(0, 0, 2, 2);
            Color32[] none = flat.GetPixels32(0, 0, 0, -4);
            Color32[] large = flat.GetPixels32(0, 0, 8, 8);
            string s = small.Length + " " + small[3].g + " " + none.Length + " " + none[0].a + " " + large.Length + " " +
                       large[3].a + " " + large[4 * 8].a;
            material.isReadable = false;
            return s + " " + flat.GetPixels32(0, 0, 4, 4)[0].a;
        }

        public static string TextContent(TextAsset asset)
        {
            byte[] bytes = asset.bytes;
            return "'" + asset.text + "' " + bytes.Length + " " + (bytes.Length > 2 ? bytes[2].ToString() : "-") + " '" +
                   asset + "'";
        }
    }
}
