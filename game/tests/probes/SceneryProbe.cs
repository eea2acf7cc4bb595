using System.Collections;
using System.Collections.Generic;
using System.IO;
using Enums;
using Levels;
using Pickups;
using Scenery;
using VeltoEngine;

namespace GameProbes
{
    /// The level piece builder's placements (piece name, container path and
    /// position of each, scenery-pieces.txt), parallax layers following a
    /// moved scroller in both modes (parallax.txt), and the recycler's parked
    /// and placed pieces over a few seconds (recycler.txt). Positions are
    /// float32 bits. A scrolling strip of tiles of two widths logs its
    /// measures and every tile's x after each fixed step (strip.txt).
    public class SceneryProbe : MonoBehaviour
    {
        static string B(float v) { return ProbeFiles.FloatBits(v); }

        static string Path(Transform t)
        {
            string path = t.name;
            for (Transform p = t.parent; p != null; p = p.parent)
                path = p.name + "/" + path;
            return path;
        }

        static GameObject Template(string name, bool coin)
        {
            GameObject template = new GameObject(name);
            if (coin)
                template.AddComponent<Coin>().enabled = false;
            return template;
        }

        IEnumerator Start()
        {
            Application.targetFrameRate = 60;
            Pieces();
            yield return StartCoroutine(Parallax());
            yield return StartCoroutine(Recycler());
            yield return StartCoroutine(Strip());
            Debug.Log("SceneryProbe done");
        }

        void Pieces()
        {
            PieceLibrary library = new PieceLibrary
            {
                mainSet = new MainPieceSet
                {
                    fourSet = new FourPieceSet { prefab1 = Template("f1", false), prefab2 = Template("f2", false),
                                                 prefab3 = Template("f3", false), prefab4 = Template("coin", true) },
                    threeSet = new ThreePieceSet { prefab1 = Template("t1", false), prefab2 = Template("t2", false),
                                                   prefab3 = Template("t3", false) },
                    fiveSet = new FivePieceSet { prefab1 = Template("v1", false), prefab2 = Template("v2", false),
                                                 prefab3 = Template("v3", false), prefab4 = Template("v4", false),
                                                 prefab5 = Template("v5", false) },
                    prefab4 = Template("m4", false), prefab6 = Template("m6", false), prefab7 = Template("m7", false),
                    prefab8 = Template("m8", false),
                },
                worldSet = new WorldPieceSet { table = new WorldPieceTable() },
            };
            WorldPieceTable table = library.worldSet.table;
            table.prefab1 = Template("w1", false); table.prefab2 = Template("w2", false); table.prefab3 = Template("w3", false);
            table.prefab4 = Template("w4", false); table.prefab5 = Template("w5", false); table.prefab6 = Template("w6", false);
            table.prefab7 = Template("w7", false); table.prefab8 = Template("w8", false); table.prefab9 = Template("w9", false);

            GameObject holder = new GameObject("Builder");
            holder.transform.position = new Vector3(7f, 3f, 11f);
            LevelPieceBuilder builder = holder.AddComponent<LevelPieceBuilder>();
            builder.library = library;
            builder.world = World.Desert;
            List<GameObject> placed = new List<GameObject>();
            Vector3 at = new Vector3(1.25f, -2.5f, 3f);
            for (int v = 0; v < 3; v++) placed.Add(builder.PlaceFamily1(at + Vector3.right * v, v));
            placed.Add(builder.PlaceFamily2(at, 9));
            placed.Add(builder.PlaceFamily3(at));
            placed.Add(builder.PlaceFamily4(at));
            for (int k = -1; k < 6; k++) placed.Add(builder.PlaceFamily5(at + Vector3.up * k, k));
            for (int v = 0; v < 3; v++) placed.Add(builder.PlaceFamily6(at, v));
            placed.Add(builder.PlaceFamily7(at, 12));
            for (int k = 0; k < 5; k++) placed.Add(builder.PlaceFamily8(at + Vector3.right * k, k));
            GameObject third = builder.PlaceFamily8(at, 3);
            GameObject fourth = builder.PlaceFamily8(at, 3);
            placed.Add(fourth);
            third.GetComponent<Coin>().number = 7f;
            DestroyImmediate(third);
            placed.Add(builder.PlaceFamily8(at, 3));
            fourth.GetComponent<Coin>().number = 50f;
            fourth.SetActive(false);
            placed.Add(builder.PlaceFamily8(at, 3));
            for (int k = -1; k < 6; k++) placed.Add(builder.PlaceFamily9(at, k));
            builder.world = (World)7;
            placed.Add(builder.PlaceFamily9(at, 0));
            placed.Add(builder.PlaceFamily9(at, 2));
            using (StreamWriter dump = new StreamWriter(ProbeFiles.PathOf("scenery-pieces.txt")))
                foreach (GameObject piece in placed)
                {
                    if (piece == null)
                    {
                        dump.WriteLine("none");
                        continue;
                    }
                    Vector3 p = piece.transform.position;
                    Coin coin = piece.GetComponent<Coin>();
                    dump.WriteLine(Path(piece.transform) + "\t" + B(p.x) + " " + B(p.y) + " " + B(p.z) + "\t" +
                                   (coin != null ? B(coin.number) : "-"));
                }
        }

        IEnumerator Parallax()
        {
            GameObject scroller = new GameObject("Scroller");
            scroller.transform.position = new Vector3(10f, 4f, -2f);
            ParallaxScroller uniform = scroller.AddComponent<ParallaxScroller>();
            GameObject other = new GameObject("HalfScroller");
            other.transform.position = new Vector3(10f, 4f, -2f);
            ParallaxScroller half = other.AddComponent<ParallaxScroller>();
            half.halfVertical = true;
            float[] factors = { 1f, 0.5f, 0f, -0.25f, 0.1f };
            uniform.layers = new List<ParallaxLayer>();
            half.layers = new List<ParallaxLayer>();
            foreach (float f in factors)
            {
                uniform.layers.Add(new ParallaxLayer { target = new GameObject("U" + f).transform, factor = f });
                half.layers.Add(new ParallaxLayer { target = new GameObject("H" + f).transform, factor = f });
            }
            ParallaxLayer late = new ParallaxLayer { factor = 1f };
            uniform.layers.Add(late);
            yield return null;
            late.target = new GameObject("Late").transform;
            using (StreamWriter dump = new StreamWriter(ProbeFiles.PathOf("parallax.txt")))
                for (int frame = 0; frame < 6; frame++)
                {
                    Vector3 to = new Vector3(10f + frame * 3.7f, 4f - frame * 1.3f, -2f + frame * 0.5f);
                    scroller.transform.position = to;
                    other.transform.position = to;
                    yield return new WaitForEndOfFrame();
                    dump.WriteLine("scroller " + B(to.x) + " " + B(to.y) + " " + B(to.z));
                    foreach (ParallaxScroller s in new[] { uniform, half })
                        foreach (ParallaxLayer layer in s.layers)
                        {
                            Vector3 p = layer.target.transform.position;
                            dump.WriteLine((s.halfVertical ? "half " : "uniform ") + B(layer.factor) + " " + B(p.x) +
                                           " " + B(p.y) + " " + B(p.z));
                        }
                }
        }

        IEnumerator Recycler()
        {
            GameObject cameraObject = new GameObject("View");
            cameraObject.transform.position = new Vector3(0f, 3f, -10f);
            Camera view = cameraObject.AddComponent<Camera>();
            GameObject root = new GameObject("Pieces");
            for (int i = 0; i < 4; i++)
            {
                GameObject piece = new GameObject("Piece" + i);
                piece.transform.parent = root.transform;
                piece.transform.position = new Vector3(i * 10f, 1f, 5f);
            }
            GameObject spawn = new GameObject("Spawn");
            spawn.transform.position = new Vector3(250f, 0f, 0f);
            root.SetActive(false);
            SceneryRecycler recycler = root.AddComponent<SceneryRecycler>();
            recycler.root = root.transform;
            recycler.viewCamera = view;
            recycler.spawnPoint = spawn.transform;
            recycler.interval = 0.5f;
            root.SetActive(true);
            yield return null;
            using (StreamWriter dump = new StreamWriter(ProbeFiles.PathOf("recycler.txt")))
            {
                float start = Time.time;
                for (int frame = 0; frame < 360; frame++)
                {
                    List<string> xs = new List<string>();
                    foreach (Transform piece in recycler.pieces)
                        xs.Add(B(piece.position.x) + "," + B(piece.position.y));
                    dump.WriteLine(B(Time.time - start) + " " + string.Join(" ", xs.ToArray()));
                    yield return null;
                }
            }
        }
    
        /// A tile of one colour, its width in pixels at two pixels a unit.
        static Pix2dSprite Tile(Transform strip, string name, int pixels, float x)
        {
            Texture2D texture = new Texture2D(pixels, 4);
            Color[] texels = new Color[pixels * 4];
            for (int i = 0; i < texels.Length; i++)
                texels[i] = Color.white;
            texture.SetPixels(texels);
            texture.Apply();
            Pix2dSpriteCollectionData collection = Pix2dSpriteCollectionData.CreateFromTexture(
                texture, Pix2dSpriteSizeSpec.FromPixelDensity(2f), new[] { name }, new[] { new Rect(0, 0, pixels, 4) },
                new[] { new Vector2(pixels / 2f, 2f) });
            GameObject tile = new GameObject(name);
            tile.transform.parent = strip;
            tile.transform.position = new Vector3(x, 1f, 4f);
            tile.AddComponent<MeshFilter>();
            tile.AddComponent<MeshRenderer>();
            return Pix2dSprite.AddComponent(tile, collection, name);
        }

        IEnumerator Strip()
        {
            GameObject eye = new GameObject("Background Camera");
            eye.transform.position = new Vector3(0f, 0f, -10f);
            Camera view = eye.AddComponent<Camera>();
            view.orthographic = true;
            view.orthographicSize = 5f;
            GameObject holder = new GameObject("Backdrop");
            holder.SetActive(false);
            holder.transform.position = new Vector3(3f, 0f, 0f);
            int[] pixels = { 4, 8, 4, 8, 4 };
            for (int i = 0; i < pixels.Length; i++)
                Tile(holder.transform, "Tile" + i, pixels[i], -1.5f + 3.25f * i);
            ScrollingStrip strip = holder.AddComponent<ScrollingStrip>();
            strip.speed = 4f;
            holder.SetActive(true);
            using (StreamWriter dump = new StreamWriter(ProbeFiles.PathOf("strip.txt")))
            {
                dump.WriteLine("measures " + B(holder.transform.position.x) + " " + B(strip.speed) + " " +
                               B(strip.extent) + " " + B(strip.viewWidth) + " " + B(Time.fixedDeltaTime) + " " +
                               B(view.orthographicSize) + " " + Screen.width + " " + Screen.height);
                List<string> start = new List<string>();
                foreach (StripTile record in strip.records)
                    start.Add(record.sprite.name + ":" + B(record.width) + ":" + B(record.sprite.transform.position.x));
                dump.WriteLine("tiles " + string.Join(" ", start.ToArray()));
                for (int step = 0; step < 200; step++)
                {
                    yield return new WaitForFixedUpdate();
                    List<string> xs = new List<string>();
                    foreach (StripTile record in strip.records)
                        xs.Add(B(record.sprite.transform.position.x));
                    dump.WriteLine("step " + string.Join(" ", xs.ToArray()));
                }
            }
        }
    }
}
