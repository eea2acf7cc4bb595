using System;
using System.Text;
using VeltoEngine;

namespace TerrainFuzz
{
    /// Hands each input to the terrain kit's JSON reader and then to the
    /// FromText of a path, a terrain material and a terrain's settings. Any
    /// managed exception is an accepted answer; the harness fails on a
    /// crash, on an input that takes too long, and on a value whose text
    /// does not read back to the same text.
    public static class Driver
    {
        static Ridge2D_Path s_Path;
        static Ridge2DT_PathTerrain s_Terrain;
        static Ridge2DT_TerrainMaterial s_Material;
        static string s_Fault = "";

        public static void Setup()
        {
            GameObject holder = new GameObject("TerrainFuzz");
            s_Path = holder.AddComponent<Ridge2D_Path>();
            s_Terrain = holder.AddComponent<Ridge2DT_PathTerrain>();
            s_Material = holder.AddComponent<Ridge2DT_TerrainMaterial>();
        }

        public static int Run(byte[] data)
        {
            string text = Encoding.UTF8.GetString(data);
            try
            {
                string written = Ridge2D_Json.Parse(text).ToString();
                string again = Ridge2D_Json.Parse(written).ToString();
                if (again != written)
                {
                    s_Fault = "the text " + written + " reads back as " + again;
                    return 1;
                }
            }
            catch (Exception)
            {
            }
            try { s_Path.FromText(text); } catch (Exception) { }
            try { s_Material.segmentDescriptions = new Ridge2DT_SegmentDescription[4]; s_Material.FromText(text); } catch (Exception) { }
            try { s_Terrain.FromText(text); } catch (Exception) { }
            return 0;
        }

        public static Exception Fault()
        {
            return new Exception(s_Fault);
        }
    }
}
