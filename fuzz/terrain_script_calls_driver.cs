using System;
using System.Reflection;
using VeltoEngine;

namespace TerrainScriptFuzz
{
    /// Reads an input as a program of scripts' calls on a terrain asset and a
    /// terrain component: random rectangles and bases, arrays of the wrong
    /// size, NaN and huge values. A call may only answer or raise the
    /// exceptions its class documents (ArgumentException, NullReferenceException,
    /// the base Exception of SetAlphamaps); anything else is a fault.
    public static class Driver
    {
        const int MaxOperations = 64;
        static readonly int[] kExtremes = {int.MinValue, int.MaxValue, 100000, -100000, 65, 4096};
        static readonly float[] kOddFloats = {float.NaN, float.PositiveInfinity, float.NegativeInfinity, 1e30f, -1e30f, 0f};
        static string s_Fault = "";
        static MethodInfo s_RawHeights;
        static MethodInfo s_RawDetails;

        public static void Setup()
        {
            const BindingFlags hidden = BindingFlags.NonPublic | BindingFlags.Instance;
            s_RawHeights = typeof(TerrainData).GetMethod("Internal_SetHeights", hidden);
            s_RawDetails = typeof(TerrainData).GetMethod("Internal_SetDetailLayer", hidden);
        }

        public static string Fault() { return s_Fault; }

        public static int Run(byte[] data)
        {
            int at = 0;
            Func<int> next = () => at < data.Length ? data[at++] : 0;
            // Mostly small numbers around zero, now and then an extreme.
            Func<int> number = () => {
                int b = next();
                return b < 250 ? b - 125 : kExtremes[b - 250];
            };
            Func<float> real = () => {
                int b = next();
                return b < 250 ? (b - 125) * 0.05f : kOddFloats[b - 250];
            };
            TerrainData asset = new TerrainData();
            // A plain holder: the harness has no physics module for a terrain object's collider.
            GameObject holder = new GameObject("Terrain");
            Terrain terrain = (Terrain)holder.AddComponent(typeof(Terrain));
            terrain.terrainData = asset;
            try
            {
                for (int step = 0; step < MaxOperations && at < data.Length; ++step)
                {
                    int code = next() % 24;
                    try
                    {
                        Apply(asset, terrain, code, next, number, real);
                    }
                    catch (ArgumentException)
                    {
                    }
                    catch (NullReferenceException)
                    {
                    }
                    catch (TargetInvocationException e)
                    {
                        if (!(e.InnerException is ArgumentException) && !(e.InnerException is NullReferenceException))
                        {
                            s_Fault = "operation " + code + " raised " + e.InnerException;
                            return 1;
                        }
                    }
                    catch (Exception e)
                    {
                        if (code != 10 || e.GetType() != typeof(Exception))
                        {
                            s_Fault = "operation " + code + " raised " + e;
                            return 1;
                        }
                    }
                }
            }
            finally
            {
                DestroyMade(holder, asset);
            }
            return 0;
        }

        static void DestroyMade(GameObject holder, TerrainData asset)
        {
            VeltoEngine.Object.DestroyImmediate(holder);
            VeltoEngine.Object.DestroyImmediate(asset);
        }

        static float[,] Heights(Func<int> next, Func<float> real)
        {
            float[,] heights = new float[next() % 9, next() % 9];
            for (int row = 0; row < heights.GetLength(0); ++row)
                for (int column = 0; column < heights.GetLength(1); ++column)
                    heights[row, column] = real();
            return heights;
        }

        static void Apply(TerrainData asset, Terrain terrain, int code, Func<int> next, Func<int> number, Func<float> real)
        {
            switch (code)
            {
                case 0: asset.heightmapResolution = number() % 300; break;
                case 1: asset.size = new Vector3(real(), real(), real()); break;
                case 2: asset.GetHeights(number(), number(), number() % 80, number() % 80); break;
                case 3: asset.SetHeights(number(), number(), Heights(next, real)); break;
                case 4: asset.SetHeightsDelayLOD(number(), number(), Heights(next, real)); break;
                case 5:
                    asset.GetInterpolatedHeight(real(), real());
                    asset.GetInterpolatedNormal(real(), real());
                    asset.GetSteepness(real(), real());
                    asset.GetHeight(number(), number());
                    break;
                case 6:
                    s_RawHeights.Invoke(asset, new object[] {number(), number(), number(), number(), Heights(next, real)});
                    break;
                case 7: asset.alphamapResolution = number(); break;
                case 8:
                {
                    SplatPrototype[] layers = new SplatPrototype[next() % 7];
                    for (int i = 0; i < layers.Length; ++i)
                        layers[i] = next() % 5 == 0 ? null : new SplatPrototype();
                    asset.splatPrototypes = layers;
                    break;
                }
                case 9: asset.GetAlphamaps(number(), number(), number() % 40, number() % 40); break;
                case 10: asset.SetAlphamaps(number(), number(), new float[next() % 5, next() % 5, next() % 8]); break;
                case 11: asset.SetDetailResolution(number(), number()); break;
                case 12:
                {
                    DetailPrototype[] kinds = new DetailPrototype[next() % 4];
                    for (int i = 0; i < kinds.Length; ++i)
                    {
                        kinds[i] = next() % 5 == 0 ? null : new DetailPrototype();
                        if (kinds[i] != null)
                        {
                            kinds[i].minWidth = real();
                            kinds[i].renderMode = (DetailRenderMode)(next() % 4);
                        }
                    }
                    asset.detailPrototypes = kinds;
                    break;
                }
                case 13:
                {
                    int[,] counts = new int[next() % 9, next() % 9];
                    for (int row = 0; row < counts.GetLength(0); ++row)
                        for (int column = 0; column < counts.GetLength(1); ++column)
                            counts[row, column] = number();
                    asset.SetDetailLayer(number(), number(), number(), counts);
                    break;
                }
                case 14:
                    asset.GetDetailLayer(number(), number(), number() % 80, number() % 80, number());
                    asset.GetSupportedLayers(number(), number(), number(), number());
                    break;
                case 15:
                    s_RawDetails.Invoke(asset, new object[] {number(), number(), number(), number(), number(), new int[next() % 5, next() % 5]});
                    break;
                case 16:
                {
                    TreePrototype[] kinds = new TreePrototype[next() % 4];
                    for (int i = 0; i < kinds.Length; ++i)
                        kinds[i] = next() % 5 == 0 ? null : new TreePrototype();
                    asset.treePrototypes = kinds;
                    break;
                }
                case 17:
                {
                    TreeInstance tree = new TreeInstance();
                    tree.position = new Vector3(real(), real(), real());
                    tree.prototypeIndex = number();
                    tree.widthScale = real();
                    asset.AddTree(ref tree);
                    terrain.AddTreeInstance(tree);
                    break;
                }
                case 18:
                {
                    TreeInstance[] trees = new TreeInstance[next() % 6];
                    for (int i = 0; i < trees.Length; ++i)
                    {
                        trees[i].position = new Vector3(real(), real(), real());
                        trees[i].prototypeIndex = number();
                    }
                    asset.treeInstances = next() % 7 == 0 ? null : trees;
                    break;
                }
                case 19:
                    asset.RemoveTrees(new Vector2(real(), real()), real(), number());
                    terrain.RemoveTrees(new Vector2(real(), real()), real(), number());
                    asset.RecalculateTreePositions();
                    break;
                case 20:
                    terrain.SampleHeight(new Vector3(real(), real(), real()));
                    terrain.detailObjectDensity = real();
                    terrain.heightmapPixelError = real();
                    terrain.ApplyDelayedHeightmapModification();
                    break;
                case 21: terrain.terrainData = next() % 2 == 0 ? null : asset; break;
                case 22: Terrain.ReattachTerrainData(); terrain.Flush(); break;
                default: asset.GetAlphamapTexture(number()); break;
            }
        }
    }
}
