using System;
using System.Globalization;
using System.Text;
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

        /// A colour's floats to three places.
        static string Floats(Color c)
        {
            string[] parts = new string[4];
            float[] values = { c.r, c.g, c.b, c.a };
            for (int i = 0; i < 4; ++i)
                parts[i] = values[i].ToString("0.###", CultureInfo.InvariantCulture);
            return "(" + string.Join(", ", parts) + ")";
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

        /// A 16 x 4 capture just played, read as floats, then as bytes.
        public static string WebCamPattern()
        {
            WebCamTexture camera = new WebCamTexture("", 16, 4, 30);
            camera.Play();
            Color[] row = camera.GetPixels(0, 0, 16, 1);
            string floats = "";
            for (int x = 0; x < 16; x += 8)
                floats += Floats(row[x]) + " ";
            Color32[] bytes = camera.GetPixels32();
            Color32 last = bytes[bytes.Length - 1];
            string result = floats + "| " + bytes.Length + " (" + last.r + ", " + last.g + ", " + last.b + ", " + last.a +
                            ") " + Floats(camera.GetPixel(5, 3)) + " " + camera.isPlaying + " " + camera.width + "x" +
                            camera.height;
            camera.Stop();
            return result;
        }

        /// Compute is off here: the dispatch reports; buffers keep their sizes and refuse bad ones.
        public static string ComputeDispatch(ComputeShader shader)
        {
            StringBuilder text = new StringBuilder();
            text.Append(shader.FindKernel("Missing")).Append(" ").Append(shader.FindKernel(null));
            shader.Dispatch(0, 1, 1, 1);
            ComputeBuffer buffer = new ComputeBuffer(10, 16);
            text.Append(" ").Append(buffer.count).Append("x").Append(buffer.stride);
            buffer.SetData(new Vector4[12]);
            buffer.GetData(new int[3]);
            buffer.Release();
            buffer.Dispose();
            text.Append(" ").Append(Probes.Thrown(() => { int n = buffer.count; }));
            text.Append(" ").Append(Probes.Thrown(() => shader.SetBuffer(0, "data", buffer)));
            text.Append(" ").Append(Probes.Thrown(() => new ComputeBuffer(0, 4)));
            text.Append(" ").Append(Probes.Thrown(() => new ComputeBuffer(4, -1)));
            text.Append(" ").Append(Probes.Thrown(() => new ComputeBuffer(65536, 65536)));
            return text.ToString();
        }
    }
}
