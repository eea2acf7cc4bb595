using System;
using System.Reflection;
using VeltoEngine;

namespace ObjectTests
{
    /// Materials, shaders and property blocks as scripts use them.
    public static class MaterialProbes
    {
        static string F(float value)
        {
            return value.ToString("0.####", System.Globalization.CultureInfo.InvariantCulture);
        }

        static string C(Color c)
        {
            return "(" + F(c.r) + ", " + F(c.g) + ", " + F(c.b) + ", " + F(c.a) + ")";
        }

        static string V(Vector4 v)
        {
            return "(" + F(v.x) + ", " + F(v.y) + ", " + F(v.z) + ", " + F(v.w) + ")";
        }

        /// Every name overload turns its name into the ID the ID overloads use.
        public static string NamesAndIDs(string shaderText)
        {
            Material material = new Material(shaderText);
            int color = Shader.PropertyToID("_Color");
            material.SetColor("_Color", new Color(0.25f, 0.5f, 0.75f, 1f));
            string byId = C(material.GetColor(color));
            material.SetColor(color, new Color(1f, 0f, 0f, 0.5f));
            string byName = C(material.GetColor("_Color")) + " " + C(material.color);
            material.SetVector("_Color", new Vector4(2f, -1f, 0.5f, 3f));
            string vector = C(material.GetColor("_Color")) + " " + V(material.GetVector(color));
            material.SetInt("_Cutoff", 7);
            string asFloat = F(material.GetFloat(Shader.PropertyToID("_Cutoff")));
            material.SetFloat(Shader.PropertyToID("_Cutoff"), -2.7f);
            string asInt = material.GetInt("_Cutoff").ToString();
            Matrix4x4 m = Matrix4x4.identity;
            m.m03 = 5f;
            material.SetMatrix("_Frame", m);
            string matrix = F(material.GetMatrix(Shader.PropertyToID("_Frame")).m03) + " " +
                            F(material.GetMatrix("_Absent").m00) + " " + F(material.GetMatrix("_Absent").m01);
            material.mainTextureScale = new Vector2(2f, 3f);
            material.SetTextureOffset("_MainTex", new Vector2(0.5f, 0.25f));
            string texture = F(material.GetTextureScale("_MainTex").y) + " " + F(material.mainTextureOffset.x) + " " +
                             (material.mainTexture == null);
            return byId + " " + byName + " " + vector + " " + asFloat + " " + asInt + " " + matrix + " " + texture + " " +
                   Shader.PropertyToID(null) + " " + material.HasProperty("_Color") + " " + material.HasProperty("_Nope") +
                   " " + C(material.GetColor("_Nope")) + " " + F(material.GetFloat(-1));
        }

        public static string Creation(string shaderText)
        {
            Material source = new Material(shaderText);
            source.name = "Tint";
            source.SetColor("_Color", new Color(0f, 1f, 0f, 1f));
            source.EnableKeyword("GLOW_ON");
            source.renderQueue = 2500;
            Material copy = new Material(source);
            copy.SetColor("_Color", new Color(0f, 0f, 1f, 1f));
            Material fromShader = new Material(source.shader);
            Material broken = new Material("Shader \"Broken\" { SubShader { Pass { Nonsense } } }");
            return copy.name + " " + (copy.shader == source.shader) + " " + C(source.color) + " " + C(copy.color) + " " +
                   copy.shaderKeywords.Length + " " + source.shaderKeywords[0] + " " + copy.renderQueue + " " +
                   source.renderQueue + " " + fromShader.name + " " + source.shader.name + " " + (broken.shader != null) +
                   " " + source.passCount + " " + source.GetTag("RenderType", true) + "|" +
                   source.GetTag("Absent", true) + "|" + source.GetTag("Absent", false, "none") + " " +
                   Probes.Thrown(() => new Material((Shader)null)).Split(' ')[0] + " " +
                   Probes.Thrown(() => new Material((Material)null)).Split(' ')[0];
        }

        public static string QueueKeywordsAndLerp(string shaderText)
        {
            Material material = new Material(shaderText);
            int shaderQueue = material.renderQueue;
            material.renderQueue = 2999;
            int custom = material.renderQueue;
            material.renderQueue = -1;
            string queue = shaderQueue + " " + custom + " " + material.renderQueue + " " + material.shader.renderQueue;

            material.shaderKeywords = new string[] { "A", "B", "A" };
            material.EnableKeyword("A");
            material.EnableKeyword("C");
            material.DisableKeyword("B");
            material.DisableKeyword("Z");
            string keywords = string.Join(",", material.shaderKeywords);

            Material start = new Material(shaderText);
            Material end = new Material(shaderText);
            start.SetFloat("_Cutoff", 2f);
            end.SetFloat("_Cutoff", 4f);
            start.SetColor("_Color", new Color(0f, 0f, 0f, 0f));
            end.SetColor("_Color", new Color(1f, 1f, 1f, 1f));
            material.Lerp(start, end, 2f);
            string clampedHigh = F(material.GetFloat("_Cutoff"));
            material.Lerp(start, end, -0.5f);
            string clampedLow = F(material.GetFloat("_Cutoff"));
            material.Lerp(start, end, 0.25f);
            string quarter = F(material.GetFloat("_Cutoff")) + " " + F(material.color.g);
            return queue + " " + keywords + " " + clampedHigh + " " + clampedLow + " " + quarter + " " +
                   Probes.Thrown(() => material.Lerp(null, end, 0.5f));
        }

        public static string CopyProperties(string shaderText, Material destroyed)
        {
            Material material = new Material(shaderText);
            material.SetFloat("_Cutoff", 0.75f);
            Material other = new Material(shaderText);
            other.SetFloat("_Cutoff", 0.125f);
            material.CopyPropertiesFromMaterial(null);
            string kept = F(material.GetFloat("_Cutoff"));
            destroyed.CopyPropertiesFromMaterial(null);
            material.CopyPropertiesFromMaterial(other);
            return kept + " " + F(material.GetFloat("_Cutoff")) + " " +
                   Probes.Thrown(() => destroyed.CopyPropertiesFromMaterial(other));
        }

        public static string Passes(string shaderText)
        {
            Material material = new Material(shaderText);
            return material.SetPass(0) + " " + material.SetPass(1) + " " + material.SetPass(-1);
        }

        /// SetPass on a plain pass, then on one that asks for soft vegetation.
        public static string QualityPasses(string plainText, string vegetationText)
        {
            Material plain = new Material(plainText);
            Material vegetation = new Material(vegetationText);
            return plain.SetPass(0) + " " + vegetation.SetPass(0);
        }

        public static string Globals()
        {
            Shader.SetGlobalColor("_GlobalTint", new Color(0.5f, 0.25f, 1f, 2f));
            Shader.SetGlobalVector(Shader.PropertyToID("_GlobalVector"), new Vector4(1f, 2f, 3f, 4f));
            Shader.SetGlobalFloat("_GlobalFloat", 1.5f);
            Shader.SetGlobalInt("_GlobalInt", 9);
            Matrix4x4 m = Matrix4x4.identity;
            m.m13 = 7f;
            Shader.SetGlobalMatrix("_GlobalMatrix", m);
            Shader.SetGlobalTextureMatrixName("", "_M");
            Shader.SetGlobalTextureMatrixName("_MainTex", null);
            Shader.EnableKeyword("FOG_ON");
            Shader.DisableKeyword("FOG_ON");
            Shader.EnableKeyword("SHADOWS_ON");
            int lod = Shader.globalMaximumLOD;
            Shader.globalMaximumLOD = 300;
            int set = Shader.globalMaximumLOD;
            Shader.globalMaximumLOD = lod;
            return lod + " " + set + " " + Shader.globalMaximumLOD;
        }

        static void DropNativeBlock(MaterialPropertyBlock block)
        {
            typeof(MaterialPropertyBlock).GetField("m_Ptr", BindingFlags.NonPublic | BindingFlags.Instance)
                .SetValue(block, IntPtr.Zero);
        }

        public static string Blocks()
        {
            MaterialPropertyBlock block = new MaterialPropertyBlock();
            int id = Shader.PropertyToID("_Value");
            block.AddFloat(id, 1f);
            block.AddFloat("_Value", 2f);
            block.AddVector("_Value", new Vector4(1f, 2f, 3f, 4f));
            string first = F(block.GetFloat("_Value")) + " " + V(block.GetVector(id));
            block.AddVector("_OnlyVector", new Vector4(5f, 6f, 7f, 8f));
            block.AddColor("_Tint", new Color(0.5f, 0.25f, 0.125f, 1f));
            Matrix4x4 m = Matrix4x4.identity;
            m.m23 = 3f;
            block.AddMatrix("_M", m);
            string shapes = F(block.GetFloat("_OnlyVector")) + " " + V(block.GetVector("_Tint")) + " " +
                            F(block.GetMatrix("_M").m23);
            block.AddTexture("_Tex", null);
            string texture = (block.GetTexture("_Tex") == null).ToString();
            MaterialPropertyBlock other = new MaterialPropertyBlock();
            other.AddFloat("_Value", 5f);
            block.Clear();
            string cleared = F(block.GetMatrix("_M").m00) + " " + F(block.GetMatrix("_M").m23) + " " +
                             F(block.GetFloat("_Value")) + " " + F(other.GetFloat("_Value"));
            DropNativeBlock(other);
            return first + " " + shapes + " " + texture + " " + cleared + " " + Probes.Thrown(() => other.GetFloat(id)) +
                   " " + Probes.Thrown(() => other.Clear());
        }

        /// Blocks nobody holds, left to the collector and its finalizer thread.
        public static int AbandonBlocks(int count)
        {
            for (int i = 0; i < count; ++i)
            {
                MaterialPropertyBlock block = new MaterialPropertyBlock();
                block.AddFloat("_Value", i);
            }
            GC.Collect();
            GC.WaitForPendingFinalizers();
            return count;
        }
    }
}
