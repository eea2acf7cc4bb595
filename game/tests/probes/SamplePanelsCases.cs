using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Samples;
using VeltoEngine;

namespace GameProbes
{
    /// The sample panels for the pieces probe: the recycled list scrolled
    /// over 1,000 entries, its reset and growth, the fixed list's random
    /// fill, the layout cycler's keyframes and a first pop-in.
    static class SamplePanelsCases
    {
        static string F(float v) { return ProbeFiles.FloatBits(v); }

        static Pix2dUILayout Item(string name, float width)
        {
            GameObject go = new GameObject(name);
            Pix2dUILayout layout = go.AddComponent<Pix2dUILayout>();
            layout.boundsMin = new Vector3(0f, -10f, 0f);
            layout.boundsMax = new Vector3(width, 0f, 0f);
            foreach (string child in new[] { "Name", "NumberA", "NumberB" })
            {
                GameObject text = new GameObject(child);
                text.transform.parent = go.transform;
                text.AddComponent<MeshFilter>();
                text.AddComponent<MeshRenderer>();
                text.AddComponent<Pix2dTextMesh>();
            }
            return layout;
        }

        static string Text(Transform item, string child) { return item.Find(child).GetComponent<Pix2dTextMesh>().text; }

        static Pix2dUIScrollableArea Area(float visible)
        {
            GameObject go = new GameObject("SampleArea");
            go.SetActive(false);
            Pix2dUIScrollableArea area = go.AddComponent<Pix2dUIScrollableArea>();
            area.scrollAxis = Pix2dUIScrollableArea.Axis.Horizontal;
            GameObject content = new GameObject("Content");
            content.transform.parent = go.transform;
            area.contentRoot = content;
            area.visibleLength = visible;
            return area;
        }

        /// "first,count,covers,consistent" for the list as it stands.
        static string Window(RecycledListSample list)
        {
            int active = 0;
            bool consistent = true;
            foreach (Transform item in list.scrollArea.contentRoot.transform)
                if (item.gameObject.activeSelf)
                {
                    active++;
                    int index = int.Parse(Text(item, "Name").Split('.')[0], CultureInfo.InvariantCulture);
                    consistent &= item.localPosition.x == index * list.itemWidth;
                }
            consistent &= active == list.shownItems.Count;
            Pix2dUIScrollableArea area = list.scrollArea;
            return list.firstShownIndex + ":" + list.shownItems.Count + ":" + F(area.Value) + ":" +
                   F(area.ContentLength) + ":" + consistent;
        }

        public static IEnumerator Recycled(MonoBehaviour host, Action<string, object> put)
        {
            Pix2dUIScrollableArea area = Area(130f);
            GameObject holder = new GameObject("Recycled");
            holder.SetActive(false);
            RecycledListSample list = holder.AddComponent<RecycledListSample>();
            list.itemPrefab = Item("RowPrefab", 40f);
            list.scrollArea = area;
            list.countLabel = new GameObject("Count").AddComponent<Pix2dTextMesh>();
            area.gameObject.SetActive(true);
            holder.SetActive(true);
            yield return null;
            string start = list.records.Count + "|" + list.poolSize + "|" + Window(list);
            list.SetCount(1000);
            List<string> windows = new List<string>();
            for (int i = 0; i <= 40; i++)
            {
                area.Value = i / 40f;
                windows.Add(Window(list));
            }
            foreach (float v in new[] { 0.3f, 0.95f, 0.1f })
            {
                area.Value = v;
                windows.Add(Window(list));
            }
            put("recycled", start + "|" + F(list.itemWidth) + "|" + string.Join(",", windows.ToArray()));
            list.OnReset();
            string reset = list.records.Count + ":" + Window(list) + ":" + list.countLabel.text;
            list.OnAddMore();
            put("recycled-grow", reset + "|" + list.records.Count + ":" + list.addStep + ":" + list.countLabel.text + ":" +
                Window(list));
            DestroyObject(holder);
            DestroyObject(area.gameObject);
        }

        static void DestroyObject(GameObject go) { VeltoEngine.Object.Destroy(go); }

        /// 200 random fills: the numbers' ranges and the colours' channels.
        public static void Fill(Action<string, object> put)
        {
            Pix2dUILayout item = Item("Filled", 10f);
            GameObject swatch = new GameObject("Swatch");
            swatch.transform.parent = item.transform;
            int lowA = int.MaxValue, highA = int.MinValue, lowB = int.MaxValue, highB = int.MinValue;
            bool tens = true, names = true;
            float lowC = 2f, highC = -1f;
            Texture2D white = new Texture2D(4, 4);
            Pix2dSpriteCollectionData looks = Pix2dSpriteCollectionData.CreateFromTexture(white,
                Pix2dSpriteSizeSpec.FromPixelDensity(1f), new[] { "frame" }, new[] { new Rect(0, 0, 4, 4) },
                new[] { new Vector2(2f, 2f) });
            swatch.AddComponent<MeshFilter>();
            swatch.AddComponent<MeshRenderer>();
            Pix2dBaseSprite sprite = Pix2dSprite.AddComponent(swatch, looks, "frame");
            for (int i = 0; i < 200; i++)
            {
                FixedListSample.FillRandom(item.transform);
                int a = int.Parse(Text(item.transform, "NumberA").Split(' ')[1], CultureInfo.InvariantCulture);
                int b = int.Parse(Text(item.transform, "NumberB").Split(' ')[1], CultureInfo.InvariantCulture);
                lowA = Math.Min(lowA, a);
                highA = Math.Max(highA, a);
                lowB = Math.Min(lowB, b);
                highB = Math.Max(highB, b);
                tens &= b % 10 == 0;
                names &= Text(item.transform, "Name").Split(' ').Length == 2;
                foreach (float c in new[] { sprite.color.r, sprite.color.g, sprite.color.b })
                {
                    lowC = Math.Min(lowC, c);
                    highC = Math.Max(highC, c);
                }
            }
            put("fill", lowA + "," + highA + "," + lowB + "," + highB + "," + tens + "," + names + "," +
                Mathf.RoundToInt(lowC * 255f) + "," + Mathf.RoundToInt(highC * 255f) + "," + F(sprite.color.a));
        }

        static string Bounds(Pix2dUILayout layout)
        {
            Vector3 min = layout.GetMinBounds(), max = layout.GetMaxBounds();
            return F(min.x) + ":" + F(min.y) + ":" + F(max.x) + ":" + F(max.y);
        }

        /// Six steps of the cycler, a tap during a step ignored, and a first pop-in.
        public static IEnumerator Cycler(MonoBehaviour host, Action<string, object> put)
        {
            GameObject holder = new GameObject("Cycler");
            holder.SetActive(false);
            LayoutCycler cycler = holder.AddComponent<LayoutCycler>();
            cycler.layout = Item("Cycled", 3f);
            cycler.layout.boundsMin = new Vector3(-0.5f, -0.25f, 0f);
            cycler.layout.boundsMax = new Vector3(0.5f, 0.25f, 0f);
            holder.SetActive(true);
            yield return null;
            List<string> bounds = new List<string> { Bounds(cycler.layout) };
            for (int i = 0; i < 6; i++)
            {
                cycler.Next();
                cycler.Next();
                for (int f = 0; f < 20; f++)
                    yield return null;
                bounds.Add(cycler.stepIndex + "=" + Bounds(cycler.layout));
            }
            put("cycler", string.Join(",", bounds.ToArray()));

            GameObject panel = new GameObject("Panel");
            panel.transform.position = new Vector3(3.5f, -2.25f, 0f);
            panel.transform.localScale = new Vector3(2f, 2f, 1f);
            cycler.PopIn(panel.transform);
            PopAnimator.TransformState state = cycler.remembered[panel.transform];
            string first = F(panel.transform.localPosition.x) + ":" + F(panel.transform.localScale.x) + ":" +
                           F(panel.transform.localEulerAngles.z) + ":" + panel.activeSelf;
            for (int f = 0; f < 30; f++)
                yield return null;
            put("pop", F(state.position.x) + ":" + F(state.position.y) + ":" + F(state.scale.x) + ":" + F(state.angle) + "|" +
                first + "|" + F(panel.transform.position.x) + ":" + F(panel.transform.position.y) + ":" +
                F(panel.transform.localScale.x) + ":" + F(panel.transform.localEulerAngles.z));
            VeltoEngine.Object.Destroy(holder);
        }
    }
}
