using System;
using System.Globalization;
using System.Reflection;
using VeltoEngine;

namespace TerrainScene
{
    /// On the first frame: the terrain collider's asset by name, a ray
    /// straight down onto the terrain at each of a grid of points ("hit <x>
    /// <z> <y>" or "miss <x> <z>"), then the asset taken away ("cleared",
    /// the ray at the first point again) and given back ("restored", the same
    /// ray); then the wind: the scene's zone ("zone scene ..."), one added
    /// by the script ("zone added ..."), the same after the script set every
    /// setting ("zone set ..."), the tree's data after a set ("tree data ..."),
    /// and a destroyed zone's read ("destroyed zone ..."); "terrain probe
    /// done" last; before it, a terrain asset the script makes from nothing
    /// (the "made ..." lines, ProbeMadeTerrain). Floats round-trip formatted.
    public class TerrainProbe : MonoBehaviour
    {
        bool probed;
        /// Dropped on a terrain the script made and then raised.
        Rigidbody dropped;
        /// Looks at that terrain for one frame: drawing is slow headless.
        GameObject eye;
        /// That terrain, and the frames since the probe ran: the last few
        /// look straight down on it for the player's screenshot.
        Terrain droppedOn;
        int frames;

        /// Grey = 0.2 + 0.8 max(0, n . l) of the interpolated vertex normal, l a
        /// fixed direction: what a reference can shade from the heights alone.
        const string GreyLit = @"Shader ""Tests/TerrainGreyLit"" { SubShader { Pass { Cull Off
Program ""vp"" {
SubProgram ""gles "" { Bind ""vertex"" Vertex Bind ""normal"" Normal Matrix 0 [glstate_matrix_mvp] ""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec3 v_normal;
void main ()
{
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying highp vec3 v_normal;
void main ()
{
  highp float grey = 0.2 + 0.8 * max(0.0, dot(normalize(v_normal), normalize(vec3(0.3, 0.8, 0.5))));
  gl_FragData[0] = vec4(grey, grey, grey, 1.0);
}
#endif
"" }
SubProgram ""gles3 "" { Bind ""vertex"" Vertex Bind ""normal"" Normal Matrix 0 [glstate_matrix_mvp] ""!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
out highp vec3 v_normal;
void main ()
{
  v_normal = _glesNormal;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in highp vec3 v_normal;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  highp float grey = 0.2 + 0.8 * max(0.0, dot(normalize(v_normal), normalize(vec3(0.3, 0.8, 0.5))));
  _glesFragColor = vec4(grey, grey, grey, 1.0);
}
#endif
"" } }
Program ""fp"" { SubProgram ""gles "" { ""!!GLES"" } SubProgram ""gles3 "" { ""!!GLES3"" } } } } Fallback Off }";

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        static void CastDown(float x, float z)
        {
            RaycastHit hit;
            if (Physics.Raycast(new Vector3(x, 50f, z), Vector3.down, out hit, 100f))
                Debug.Log("hit " + R(x) + " " + R(z) + " " + R(hit.point.y));
            else
                Debug.Log("miss " + R(x) + " " + R(z));
        }

        /// The height a ray straight down meets, or "miss".
        static string RayHeight(float x, float z)
        {
            RaycastHit hit;
            return Physics.Raycast(new Vector3(x, 50f, z), Vector3.down, out hit, 100f) ? R(hit.point.y) : "miss";
        }

        static string Settings(WindZone zone)
        {
            return (int)zone.mode + " " + R(zone.radius) + " " + R(zone.windMain) + " " + R(zone.windTurbulence) + " " +
                   R(zone.windPulseMagnitude) + " " + R(zone.windPulseFrequency);
        }

        static void ProbeWind()
        {
            WindZone scene = (WindZone)FindObjectOfType(typeof(WindZone));
            Debug.Log("zone scene " + Settings(scene));
            WindZone added = (WindZone)new GameObject("Added").AddComponent(typeof(WindZone));
            Debug.Log("zone added " + Settings(added) + " " + (added.enabled ? "enabled" : "disabled"));
            added.mode = WindZoneMode.Spherical;
            added.radius = -3.5f;
            added.windMain = 1e30f;
            added.windTurbulence = 0.125f;
            added.windPulseMagnitude = -2f;
            added.windPulseFrequency = 7.75f;
            Debug.Log("zone set " + Settings(added));
            Tree tree = (Tree)FindObjectOfType(typeof(Tree));
            tree.data = ScriptableObject.CreateInstance(typeof(TreeNotes));
            Debug.Log("tree data " + (tree.data == null ? "null" : "kept"));
            DestroyImmediate(added);
            try
            {
                Debug.Log("destroyed zone reads " + R(added.radius));
            }
            catch (NullReferenceException)
            {
                Debug.Log("destroyed zone raises");
            }
        }

        static string Caught(Action call)
        {
            try
            {
                call();
                return "none";
            }
            catch (Exception e)
            {
                return e.GetType().Name + ": " + e.Message;
            }
        }

        /// A fresh asset, its resolution and size set, a 3 by 2 patch of
        /// heights written at (20, 10) and read back with a border, samples,
        /// interpolated heights, normals and slopes, and the refusals.
        void ProbeMadeTerrain()
        {
            TerrainData made = new TerrainData();
            Debug.Log("made fresh " + made.heightmapWidth + " " + made.heightmapHeight);
            foreach (int asked in new int[] {0, 33, 34, 65, 100, 257, 513})
                Debug.Log("made adjusted " + asked + " " + made.GetAdjustedSize(asked));
            made.heightmapResolution = 60;
            made.size = new Vector3(64f, 10f, 32f);
            Vector3 scale = made.heightmapScale;
            Debug.Log("made resolution " + made.heightmapResolution + " size " + R(made.size.x) + " " + R(made.size.y) +
                      " " + R(made.size.z) + " scale " + R(scale.x) + " " + R(scale.y) + " " + R(scale.z));
            float[,] bump = new float[2, 3] {{0.25f, 0.5f, 0.125f}, {1.5f, -0.5f, 0.3333f}};
            made.SetHeights(20, 10, bump);
            float[,] back = made.GetHeights(19, 9, 5, 4);
            for (int row = 0; row < back.GetLength(0); ++row)
            {
                string line = "made row " + row;
                for (int column = 0; column < back.GetLength(1); ++column)
                    line += " " + R(back[row, column]);
                Debug.Log(line);
            }
            Debug.Log("made sample " + R(made.GetHeight(21, 10)) + " " + R(made.GetHeight(-5, 100)));
            foreach (Vector2 at in new Vector2[] {new Vector2(20.5f / 64f, 10.25f / 64f), new Vector2(21.75f / 64f, 10.5f / 64f),
                                                  new Vector2(0.9f, 0.9f)})
            {
                Vector3 normal = made.GetInterpolatedNormal(at.x, at.y);
                Debug.Log("made at " + R(at.x) + " " + R(at.y) + " height " + R(made.GetInterpolatedHeight(at.x, at.y)) +
                          " normal " + R(normal.x) + " " + R(normal.y) + " " + R(normal.z) + " steepness " +
                          R(made.GetSteepness(at.x, at.y)));
            }
            Debug.Log("made refused read " + Caught(() => made.GetHeights(-1, 0, 2, 2)));
            Debug.Log("made refused past " + Caught(() => made.GetHeights(64, 0, 2, 2)));
            Debug.Log("made refused write " + Caught(() => made.SetHeights(65, 0, new float[1, 1])));
            Debug.Log("made refused negative " + Caught(() => made.SetHeights(-1, 0, new float[1, 1])));
            // The internal call checks the array against the rectangle itself.
            MethodInfo raw = typeof(TerrainData).GetMethod("Internal_SetHeights", BindingFlags.NonPublic | BindingFlags.Instance);
            Debug.Log("made refused short " + Caught(() => {
                try
                {
                    raw.Invoke(made, new object[] {0, 0, 8, 8, new float[2, 2]});
                }
                catch (TargetInvocationException e)
                {
                    throw e.InnerException;
                }
            }));
            Debug.Log("made heights kept " + R(made.GetHeights(20, 10, 1, 1)[0, 0]));
            Debug.Log("made user " + made.HasUser(gameObject));
            made.AddUser(gameObject);
            Debug.Log("made user " + made.HasUser(gameObject));
            made.RemoveUser(gameObject);
            Debug.Log("made user " + made.HasUser(gameObject));
            made.wavingGrassTint = new Color(0.125f, 0.25f, 0.5f, 0.75f);
            made.wavingGrassSpeed = 3.5f;
            Color tint = made.wavingGrassTint;
            Debug.Log("made grass " + R(tint.r) + " " + R(tint.g) + " " + R(tint.b) + " " + R(tint.a) + " " +
                      R(made.wavingGrassSpeed));
            ProbeMadeSplats(made);
            ProbeMadeDetails(made);
            ProbeMadeTrees(made);
            ProbeTerrainComponents(made);
        }

        static string Weights(float[,,] map)
        {
            string line = "";
            for (int row = 0; row < map.GetLength(0); ++row)
                for (int column = 0; column < map.GetLength(1); ++column)
                    for (int layer = 0; layer < map.GetLength(2); ++layer)
                        line += " " + R(map[row, column, layer]);
            return line;
        }

        /// Texture layers of the made asset: five prototypes (two alpha
        /// maps), their weights written and read, and the refusals.
        static void ProbeMadeSplats(TerrainData made)
        {
            Debug.Log("splat default " + R(new SplatPrototype().tileSize.x) + " " + R(new SplatPrototype().tileSize.y));
            Texture2D[] textures = new Texture2D[5];
            SplatPrototype[] layers = new SplatPrototype[5];
            for (int i = 0; i < 5; ++i)
            {
                textures[i] = new Texture2D(4, 4);
                layers[i] = new SplatPrototype();
                layers[i].texture = textures[i];
                layers[i].tileSize = new Vector2(10f + i, 20f + i);
                layers[i].tileOffset = new Vector2(i, 0.5f * i);
            }
            made.alphamapResolution = 32;
            made.splatPrototypes = layers;
            SplatPrototype[] back = made.splatPrototypes;
            string line = "splat layers " + made.alphamapLayers + " textures " + made.alphamapTextureCount + " " +
                          made.alphamapTextures.Length + " resolution " + made.alphamapResolution + " " +
                          made.alphamapWidth + " " + made.alphamapHeight;
            for (int i = 0; i < back.Length; ++i)
                line += " | " + (back[i].texture == textures[i] ? "same" : "other") + " " + R(back[i].tileSize.x) + " " +
                        R(back[i].tileSize.y) + " " + R(back[i].tileOffset.x) + " " + R(back[i].tileOffset.y);
            Debug.Log(line);
            Debug.Log("splat fresh" + Weights(made.GetAlphamaps(0, 0, 2, 1)));
            float[,,] weights = new float[1, 2, 5] {{{0.1f, 0.2f, 0.3f, 0.15f, 0.25f}, {0f, 0f, 0f, 0f, 1f}}};
            made.SetAlphamaps(3, 4, weights);
            Debug.Log("splat written" + Weights(made.GetAlphamaps(3, 4, 2, 1)));
            Debug.Log("splat refused layers " + Caught(() => made.SetAlphamaps(0, 0, new float[1, 1, 6])));
            Debug.Log("splat refused read " + Caught(() => made.GetAlphamaps(-1, 0, 1, 1)));
            Debug.Log("splat refused texture " + Caught(() => made.GetAlphamapTexture(2)));
            Debug.Log("splat refused null " + Caught(() => made.splatPrototypes = new SplatPrototype[] {layers[0], null}) +
                      " kept " + made.alphamapLayers);
        }

        /// Detail layers of the made asset: 4 patches of 16 a side, two
        /// prototypes, one layer's counts written and read back.
        static void ProbeMadeDetails(TerrainData made)
        {
            DetailPrototype fresh = new DetailPrototype();
            Debug.Log("detail default " + (int)fresh.renderMode + " " + fresh.usePrototypeMesh + " " + R(fresh.noiseSpread) +
                      " " + R(fresh.bendFactor) + " " + R(fresh.healthyColor.g));
            made.SetDetailResolution(64, 16);
            Debug.Log("detail resolution " + made.detailWidth + " " + made.detailHeight + " " + made.detailResolution + " " +
                      made.detailResolutionPerPatch);
            DetailPrototype[] kinds = new DetailPrototype[2];
            for (int i = 0; i < 2; ++i)
            {
                kinds[i] = new DetailPrototype();
                kinds[i].prototypeTexture = new Texture2D(2, 2);
                kinds[i].minWidth = 0.5f + i;
                kinds[i].maxHeight = 3f + i;
                kinds[i].dryColor = new Color(0.25f, 0.5f, 0.75f, 1f);
                kinds[i].renderMode = DetailRenderMode.GrassBillboard;
            }
            made.detailPrototypes = kinds;
            DetailPrototype[] copy = made.detailPrototypes;
            copy[1].minWidth = 99f;
            DetailPrototype[] again = made.detailPrototypes;
            Debug.Log("detail kinds " + again.Length + " " + R(again[1].minWidth) + " " + R(again[1].maxHeight) + " " +
                      R(again[0].dryColor.b) + " " + (int)again[0].renderMode + " " +
                      (again[0].prototypeTexture == kinds[0].prototypeTexture ? "same" : "other"));
            made.SetDetailLayer(10, 20, 1, new int[3, 2] {{5, 300}, {-4, 7}, {0, 9}});
            int[,] counts = made.GetDetailLayer(9, 19, 4, 5, 1);
            string line = "detail counts";
            for (int row = 0; row < counts.GetLength(0); ++row)
                for (int column = 0; column < counts.GetLength(1); ++column)
                    line += " " + counts[row, column];
            Debug.Log(line);
            line = "detail supported";
            foreach (int layer in made.GetSupportedLayers(0, 0, 64, 64))
                line += " " + layer;
            Debug.Log(line);
            made.SetDetailLayer(0, 0, 5, new int[1, 1] {{3}});
            Debug.Log("detail refused null " + Caught(() => made.detailPrototypes = new DetailPrototype[] {null}) +
                      " kept " + made.detailPrototypes.Length);
        }

        /// Trees of the made asset: one prototype, a tree on the bump,
        /// colours as bytes, and the refusals.
        void ProbeMadeTrees(TerrainData made)
        {
            TreePrototype kind = new TreePrototype();
            kind.prefab = gameObject;
            kind.bendFactor = 0.5f;
            made.treePrototypes = new TreePrototype[] {kind};
            TreePrototype[] kinds = made.treePrototypes;
            Debug.Log("tree kinds " + kinds.Length + " " + (kinds[0].prefab == gameObject ? "same" : "other") + " " +
                      R(kinds[0].bendFactor) + " " + made.HasTreeInstances());
            TreeInstance tree = new TreeInstance();
            tree.position = new Vector3(21f / 64f, 0.9f, 10f / 64f);
            tree.widthScale = 1.5f;
            tree.heightScale = 2f;
            tree.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            tree.prototypeIndex = 0;
            made.AddTree(ref tree);
            tree.prototypeIndex = 3;
            made.AddTree(ref tree);
            TreeInstance[] trees = made.treeInstances;
            Debug.Log("tree added " + trees.Length + " " + R(trees[0].position.x) + " " + R(trees[0].position.y) + " " +
                      R(trees[0].position.z) + " " + R(trees[0].widthScale) + " " + R(trees[0].color.r) + " " +
                      made.HasTreeInstances());
            TreeInstance stray = trees[0];
            stray.prototypeIndex = 7;
            made.treeInstances = new TreeInstance[] {trees[0], stray};
            Debug.Log("tree kept " + made.treeInstances.Length);
            Debug.Log("tree removed " + made.RemoveTrees(new Vector2(21f / 64f, 10f / 64f), 0.01f, -1) + " left " +
                      made.treeInstances.Length);
            Debug.Log("tree refused null " + Caught(() => made.treeInstances = null));
            made.RemoveTreePrototype(0);
        }

        static object CallPrivate(object target, string name, params object[] arguments)
        {
            MethodInfo method = typeof(Terrain).GetMethod(name, BindingFlags.NonPublic | BindingFlags.Instance);
            try
            {
                return method.Invoke(target, arguments);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        static string Names(Terrain[] terrains)
        {
            string line = "";
            foreach (Terrain terrain in terrains)
                line += " " + terrain.gameObject.name;
            return line;
        }

        /// Terrain components: a plain one's settings, the stored values
        /// against the engine's, the active terrains as they are enabled and
        /// disabled, a terrain object made on the made asset, its users and
        /// handles.
        static void ProbeTerrainComponents(TerrainData made)
        {
            Terrain plain = (Terrain)new GameObject("Plain").AddComponent(typeof(Terrain));
            Debug.Log("component defaults " + (plain.terrainData == null ? "null" : "data") + " " +
                      (plain.materialTemplate == null ? "null" : "material") + " " + R(plain.treeDistance) + " " +
                      R(plain.treeBillboardDistance) + " " + R(plain.treeCrossFadeLength) + " " + plain.treeMaximumFullLODCount +
                      " " + R(plain.detailObjectDistance) + " " + R(plain.detailObjectDensity) + " " +
                      R(plain.heightmapPixelError) + " " + R(plain.basemapDistance) + " " + plain.heightmapMaximumLOD + " " +
                      plain.castShadows + " " + plain.lightmapIndex + " " + plain.lightmapSize + " " +
                      plain.drawTreesAndFoliage + " " + plain.collectDetailPatches + " " + plain.editorRenderFlags);
            plain.detailObjectDensity = 2f;
            plain.lightmapSize = 512;
            plain.OffsetLightmapIndex(3);
            Debug.Log("component stored " + R(plain.detailObjectDensity) + " engine " +
                      R((float)CallPrivate(plain, "Internal_GetDetailObjectDensity", plain.InstanceHandle)) + " size " +
                      plain.lightmapSize + " index " + plain.lightmapIndex + " alias " + R(plain.basemapDistanceAlias));

            GameObject first = Terrain.CreateTerrainObject(made);
            Terrain onMade = (Terrain)first.GetComponent(typeof(Terrain));
            first.transform.position = new Vector3(100f, 2f, 50f);
            GameObject second = Terrain.CreateTerrainObject(null);
            second.name = "Second";
            Debug.Log("component made " + first.name + " " + first.isStatic + " " +
                      (((TerrainCollider)first.GetComponent(typeof(TerrainCollider))).terrainData == made ? "collider" : "none") +
                      " " + (onMade.terrainData == made ? "data" : "none") + " user " + made.HasUser(first));
            Debug.Log("component active " + Terrain.activeTerrain.gameObject.name + " |" + Names(Terrain.activeTerrains));
            second.GetComponent<Terrain>().enabled = false;
            Debug.Log("component after disable " + (Terrain.activeTerrain == null ? "none" : Terrain.activeTerrain.name) + " |" +
                      Names(Terrain.activeTerrains));
            // On the sample at (21, 10) of the 64 by 32 asset: half its height of 10.
            Debug.Log("component height " + R(onMade.SampleHeight(new Vector3(121f, 7f, 55f))) + " position " +
                      R(onMade.GetPosition().x));
            // A ray onto the bump through the made terrain's collider, then
            // again once the script raised the sample under it: the collider
            // follows the edited heights.
            Debug.Log("component ray " + RayHeight(121.25f, 55.1f));
            made.SetHeights(21, 10, new float[1, 1] {{0.9f}});
            Debug.Log("component ray raised " + RayHeight(121.25f, 55.1f));
            onMade.SetNeighbors(null, null, null, null);
            onMade.SetNeighbors(plain, null, second.GetComponent<Terrain>(), null);
            made.RemoveUser(first);
            Terrain.ReattachTerrainData();
            Debug.Log("component reattached " + made.HasUser(first) + " |" + Names(Terrain.activeTerrains));

            IntPtr handle = onMade.InstanceHandle;
            CallPrivate(onMade, "Cleanup", handle);
            Debug.Log("component stale " + Caught(() => CallPrivate(onMade, "Internal_GetTreeDistance", handle)));
            Debug.Log("component made up " + Caught(() => CallPrivate(onMade, "Internal_GetTreeDistance", new IntPtr(4096))));
            onMade.InstanceHandle = IntPtr.Zero;
            onMade.treeDistance = 321f;
            Debug.Log("component fresh " + (onMade.InstanceHandle != IntPtr.Zero) + " " + R(onMade.treeDistance) + " " +
                      (onMade.terrainData == made ? "data" : "none"));
            DestroyImmediate(first);
            Debug.Log("component destroyed |" + Names(Terrain.activeTerrains));
        }

        /// A terrain of its own at (300, 0, 0), 64 by 10 by 64, then a 9 by 9
        /// block of samples at (28, 28) raised to 0.6 (6 high) under a sphere
        /// of radius 0.5 let go 0.25 above it ("drop start"); every later
        /// frame logs the sphere's height ("drop at"). Details of the three
        /// kinds grow around the block under a camera looking at it for the
        /// next frame.
        void DropOnEditedTerrain()
        {
            TerrainData ground = new TerrainData();
            ground.heightmapResolution = 65;
            ground.size = new Vector3(64f, 10f, 64f);
            GameObject made = Terrain.CreateTerrainObject(ground);
            made.name = "Dropped On";
            droppedOn = (Terrain)made.GetComponent(typeof(Terrain));
            made.transform.position = new Vector3(300f, 0f, 0f);
            float[,] block = new float[9, 9];
            for (int row = 0; row < 9; ++row)
                for (int column = 0; column < 9; ++column)
                    block[row, column] = 0.6f;
            ground.SetHeights(28, 28, block);
            // Grass of every kind on it, and a camera over it: the frames
            // draw its details with the built-in detail shaders.
            ground.SetDetailResolution(64, 16);
            DetailPrototype[] grass = new DetailPrototype[3];
            for (int i = 0; i < 3; ++i)
            {
                grass[i] = new DetailPrototype();
                grass[i].prototypeTexture = new Texture2D(2, 2);
                grass[i].renderMode = (DetailRenderMode)i;
            }
            ground.detailPrototypes = grass;
            int[,] tufts = new int[16, 16];
            for (int row = 0; row < 16; ++row)
                for (int column = 0; column < 16; ++column)
                    tufts[row, column] = (row + column) % 3;
            for (int i = 0; i < 3; ++i)
                ground.SetDetailLayer(24 + 4 * i, 24, i, tufts);
            eye = new GameObject("Eye");
            eye.transform.position = new Vector3(332f, 20f, 10f);
            eye.transform.rotation = Quaternion.Euler(40f, 0f, 0f);
            eye.AddComponent(typeof(Camera));
            GameObject ball = GameObject.CreatePrimitive(PrimitiveType.Sphere);
            ball.layer = 8;
            ball.transform.position = new Vector3(332f, 6.75f, 32f);
            dropped = (Rigidbody)ball.AddComponent(typeof(Rigidbody));
            Debug.Log("drop start " + R(ball.transform.position.y));
        }

        /// An orthographic camera 50 above the raised block, up along +z,
        /// seeing the terrain alone (not the ball's layer) in the grey-lit
        /// material at full detail ("top view <width> <height> <half height>").
        void LookStraightDown()
        {
            droppedOn.materialTemplate = new Material(GreyLit);
            droppedOn.heightmapPixelError = 0.001f;
            GameObject top = new GameObject("Top");
            top.transform.position = new Vector3(332f, 50f, 32f);
            top.transform.rotation = Quaternion.Euler(90f, 0f, 0f);
            Camera view = (Camera)top.AddComponent(typeof(Camera));
            view.orthographic = true;
            view.orthographicSize = 12f;
            view.cullingMask = 1;
            Debug.Log("top view " + Screen.width + " " + Screen.height + " " + R(view.orthographicSize));
        }

        void Update()
        {
            if (dropped != null)
                Debug.Log("drop at " + R(dropped.transform.position.y));
            if (probed)
            {
                if (eye != null)
                {
                    Destroy(eye);
                    droppedOn.drawTreesAndFoliage = false;
                }
                if (++frames == 55)
                    LookStraightDown();
                return;
            }
            probed = true;
            TerrainCollider ground = (TerrainCollider)FindObjectOfType(typeof(TerrainCollider));
            TerrainData data = ground.terrainData;
            Debug.Log("terrain data " + (data != null ? data.name : "none"));
            for (int i = 0; i < 5; ++i)
                for (int j = 0; j < 5; ++j)
                    CastDown(10f + 3.7f + 27.1f * i, 5f + 5.3f + 41.9f * j);
            ground.terrainData = null;
            Debug.Log("cleared " + (ground.terrainData == null ? "null" : "kept"));
            CastDown(13.7f, 10.3f);
            ground.terrainData = data;
            Debug.Log("restored " + (ground.terrainData == data ? "same" : "other"));
            CastDown(13.7f, 10.3f);
            ProbeWind();
            ProbeMadeTerrain();
            DropOnEditedTerrain();
            Debug.Log("terrain probe done");
        }
    }

    /// Something a script might hand a tree as its data.
    public class TreeNotes : ScriptableObject
    {
    }
}
