using System;
using System.Globalization;
using VeltoEngine;

namespace ObjectTests
{
    /// One probe per row of the periphery table: each drives one small class
    /// of the rendering API and answers in a line of text.
    public static class PeripheryProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", CultureInfo.InvariantCulture);
        }

        static string Bytes(Color c)
        {
            Color32 b = c;
            return "(" + b.r + ", " + b.g + ", " + b.b + ", " + b.a + ")";
        }

        static string Bytes(Color32 b)
        {
            return "(" + b.r + ", " + b.g + ", " + b.b + ", " + b.a + ")";
        }

        /// Each value written to a light, then what it reads back.
        public static string LightClamps(Light light)
        {
            string s = "";
            float[] intensities = { -1, 9, 3.5f };
            foreach (float v in intensities)
            {
                light.intensity = v;
                s += F(light.intensity) + " ";
            }
            light.range = -5;
            s += F(light.range) + " ";
            light.range = float.NaN;
            s += F(light.range) + " ";
            light.spotAngle = 200;
            s += F(light.spotAngle) + " ";
            light.spotAngle = 0;
            s += F(light.spotAngle) + " ";
            // Stored as given until a setter runs the light's check.
            light.shadowBias = -1;
            s += F(light.shadowBias) + " ";
            light.spotAngle = 30;
            s += F(light.shadowBias) + " ";
            light.renderMode = LightRenderMode.ForceVertex;
            s += light.renderMode + " ";
            s += Probes.Thrown(() => light.renderMode = (LightRenderMode)3) + " ";
            s += light.renderMode;
            return s;
        }

        public static string GradientRedToBlue()
        {
            Gradient gradient = new Gradient();
            gradient.SetKeys(
                new GradientColorKey[] { new GradientColorKey(Color.red, 0), new GradientColorKey(Color.blue, 1) },
                new GradientAlphaKey[] { new GradientAlphaKey(1, 0), new GradientAlphaKey(1, 1) });
            return Bytes(gradient.Evaluate(0.5f));
        }

        /// The colour of a generated texture of the material, computed again
        /// after its colour input changed.
        public static string ProceduralFlatColour(ProceduralMaterial material)
        {
            material.isReadable = true;
            material.SetProceduralColor("tint", new Color(0.2f, 0.4f, 0.6f, 1));
            material.RebuildTexturesImmediately();
            ProceduralTexture texture = material.GetGeneratedTexture("flat");
            Color32[] pixels = texture.GetPixels32(0, 0, 4, 4);
            return texture.HasBeenGenerated() + " " + pixels.Length + " " + Bytes(pixels[0]) + " " + Bytes(pixels[15]);
        }

        public static string ForceLevel(LODGroup group, int level)
        {
            group.ForceLOD(level);
            return group.lodCount.ToString();
        }
    }
}
