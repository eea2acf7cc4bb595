using System;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// What the quality, render and lightmap settings tests ask of the
    /// script API, each probe answering in a line of text.
    public static class SettingsProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", CultureInfo.InvariantCulture);
        }

        public static string QualityLevels()
        {
            string names = string.Join(",", QualitySettings.names);
            QualitySettings.SetQualityLevel(10);
            string top = QualitySettings.GetQualityLevel() + " " + QualitySettings.currentLevel;
            QualitySettings.IncreaseLevel();
            top += " " + QualitySettings.GetQualityLevel();
            QualitySettings.currentLevel = QualityLevel.Fastest;
            QualitySettings.DecreaseLevel(false);
            return names + " | " + top + " | " + QualitySettings.GetQualityLevel();
        }

        public static string SelectLevel(int level)
        {
            QualitySettings.SetQualityLevel(level);
            return QualitySettings.GetQualityLevel().ToString();
        }

        public static string StepUpWithoutExpensiveChanges()
        {
            QualitySettings.IncreaseLevel();
            return QualitySettings.GetQualityLevel().ToString();
        }

        /// Each value written, then what the current level reads back.
        public static string QualityClamps()
        {
            QualitySettings.vSyncCount = 5;
            string s = QualitySettings.vSyncCount.ToString();
            int[] samples = { 3, 6, 100, 1 };
            foreach (int n in samples)
            {
                QualitySettings.antiAliasing = n;
                s += " " + QualitySettings.antiAliasing;
            }
            QualitySettings.shadowCascades = 3;
            s += " " + QualitySettings.shadowCascades;
            QualitySettings.shadowCascades = 0;
            s += " " + QualitySettings.shadowCascades;
            QualitySettings.shadowDistance = -5;
            QualitySettings.lodBias = -1;
            QualitySettings.shadowProjection = (ShadowProjection)7;
            QualitySettings.masterTextureLimit = 12;
            QualitySettings.anisotropicFiltering = (AnisotropicFiltering)9;
            QualitySettings.maximumLODLevel = -2;
            QualitySettings.blendWeights = (BlendWeights)3;
            QualitySettings.particleRaycastBudget = 4096;
            QualitySettings.softVegetation = true;
            // Last: the checking setters above clamp every field of every level.
            QualitySettings.pixelLightCount = -3;
            s += " " + F(QualitySettings.shadowDistance) + " " + F(QualitySettings.lodBias) + " " +
                 QualitySettings.pixelLightCount + " " + (int)QualitySettings.shadowProjection + " " +
                 QualitySettings.masterTextureLimit + " " + (int)QualitySettings.anisotropicFiltering + " " +
                 QualitySettings.maximumLODLevel + " " + (int)QualitySettings.blendWeights + " " +
                 QualitySettings.particleRaycastBudget + " " + QualitySettings.softVegetation;
            return s;
        }

        public static string Fog()
        {
            RenderSettings.fog = true;
            RenderSettings.fogMode = FogMode.Linear;
            RenderSettings.fogStartDistance = 5;
            RenderSettings.fogEndDistance = 50;
            RenderSettings.fogColor = new Color(0.25f, 0.5f, 1, 1);
            RenderSettings.ambientLight = new Color(0.1f, 0.2f, 0.3f, 1);
            RenderSettings.haloStrength = 0.75f;
            string on = RenderSettings.fog + " " + RenderSettings.fogMode + " " + F(RenderSettings.fogStartDistance) + " " +
                        F(RenderSettings.fogEndDistance) + " " + F(RenderSettings.fogColor.g) + " " +
                        F(RenderSettings.ambientLight.b) + " " + F(RenderSettings.haloStrength);
            RenderSettings.fog = false;
            return on + " | " + RenderSettings.fog + " " + RenderSettings.fogMode;
        }

        public static string Skybox(string shaderText)
        {
            Material sky = new Material(shaderText);
            RenderSettings.skybox = sky;
            string set = (RenderSettings.skybox == sky).ToString();
            VeltoEngine.Object.DestroyImmediate(sky);
            string destroyed = (RenderSettings.skybox == null).ToString();
            RenderSettings.skybox = sky;
            set += " " + destroyed + " " + (RenderSettings.skybox == null);
            return set;
        }

        public static string Lightmaps(Texture2D far, Texture2D near)
        {
            LightmapData first = new LightmapData();
            first.lightmapFar = far;
            first.lightmapNear = near;
            LightmapSettings.lightmaps = new LightmapData[] { first, new LightmapData() };
            LightmapData[] read = LightmapSettings.lightmaps;
            string s = read.Length + " " + (read[0].lightmap == far) + " " + (read[0].lightmapNear == near) + " " +
                       (read[1].lightmapFar == null) + " " + (read[0] != first);
            // Changing what was read changes nothing until it is assigned back.
            read[1].lightmapFar = far;
            s += " " + (LightmapSettings.lightmaps[1].lightmapFar == null);
            s += " " + Probes.Thrown(() => LightmapSettings.lightmaps = new LightmapData[] { null });
            s += " " + LightmapSettings.lightmaps.Length;
            LightmapSettings.lightmaps = null;
            s += " " + LightmapSettings.lightmaps.Length;
            return s;
        }

        public static string LightmapModes()
        {
            LightmapSettings.lightmapsMode = LightmapsMode.Directional;
            string s = LightmapSettings.lightmapsMode + " " +
                       Probes.Thrown(() => LightmapSettings.lightmapsMode = (LightmapsMode)(-1)) + " " +
                       Probes.Thrown(() => LightmapSettings.lightmapsMode = (LightmapsMode)4) + " " +
                       LightmapSettings.lightmapsMode;
            LightmapSettings.bakedColorSpace = ColorSpace.Linear;
            return s + " " + LightmapSettings.bakedColorSpace;
        }

        public static string LightProbeQueries(LightProbes probes, LightProbes destroyed, Renderer renderer)
        {
            LightmapSettings.lightProbes = probes;
            string s = (LightmapSettings.lightProbes == probes) + " " + probes.count + " " + probes.cellCount + " " +
                       probes.positions.Length + " " + probes.coefficients.Length;
            // The length is checked before the receiver.
            s += " | " + Probes.Thrown(() => destroyed.GetInterpolatedLightProbe(Vector3.zero, null, new float[26]));
            s += " | " + Probes.Thrown(() => destroyed.GetInterpolatedLightProbe(Vector3.zero, null, new float[27]));
            float[] coefficients = new float[27];
            for (int i = 0; i < 27; ++i)
                coefficients[i] = 9;
            probes.GetInterpolatedLightProbe(new Vector3(1, 2, 3), renderer, coefficients);
            float sum = 0;
            foreach (float c in coefficients)
                sum += c;
            s += " | " + F(sum);
            s += " | " + Probes.Thrown(() => probes.coefficients = new float[5]);
            LightmapSettings.lightProbes = null;
            return s + " | " + (LightmapSettings.lightProbes == null);
        }

        public static string Occlusion(OcclusionArea area, OcclusionPortal portal)
        {
            area.center = new Vector3(1, 2, 3);
            area.size = new Vector3(4, 5, 6);
            portal.open = false;
            string closed = portal.open.ToString();
            portal.open = true;
            return F(area.center.y) + " " + F(area.size.z) + " " + closed + " " + portal.open;
        }
    }
}
