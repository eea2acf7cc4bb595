using System;
using System.Collections.Generic;
using System.IO;
using Sinew;

/// Checks of the pieces the pose oracle does not reach: the JSON text
/// reader and writer, the skin map, lookups and their errors.
static class ProbeChecks
{
    static int s_Failures;

    static void Check(string name, bool ok)
    {
        if (ok) return;
        s_Failures++;
        Console.WriteLine("FAIL " + name);
    }

    static object Read(string text) { return Json.Deserialize(new StringReader(text)); }

    static Type Raises(Action action)
    {
        try { action(); }
        catch (Exception e) { return e.GetType(); }
        return null;
    }

    public static int Run(string fixtures)
    {
        if (fixtures != null) AtlasCases(Path.Combine(fixtures, "two-pages.atlas"));
        JsonCases();
        SkinCases();
        SkeletonCases();
        BoneCases();
        BoundsCases();
        Console.WriteLine(s_Failures == 0 ? "checks passed" : s_Failures + " checks failed");
        return s_Failures == 0 ? 0 : 1;
    }

    static void JsonCases()
    {
        var repeated = (Dictionary<string, object>)Read("{\"a\":1,\"a\":2}");
        Check("json repeated key keeps the last", (float)repeated["a"] == 2 && repeated.Count == 1);
        var numbers = (List<object>)Read("[1, 2.5, -3e2, 16777217,]");
        Check("json numbers are floats", numbers.Count == 4 && (float)numbers[0] == 1 && (float)numbers[1] == 2.5f
            && (float)numbers[2] == -300 && (float)numbers[3] == 16777216f);
        Check("json member without colon nulls the object", Read("{\"a\" 1}") == null);
        Check("json unicode escape", (string)Read("\"\\u0041\"") == "A");
        Check("json unknown escape drops both", (string)Read("\"x\\qy\"") == "xy");
        Check("json bare word is null", Read("nope") == null && Read("[1, nope]") == null);
        Check("json number with letters is 0", (float)((List<object>)Read("[12abc]"))[0] == 0);
        Check("json spaces read as null", Read("   ") == null);
        Check("json empty text raises", Raises(() => Read("")) == typeof(OverflowException));
        Check("json bad hex escape raises", Raises(() => Read("\"\\uzzzz\"")) == typeof(FormatException));
        Check("json numbers in any culture", (float)((List<object>)Read("[1.5]"))[0] == 1.5f);
        string deep = new string('[', 100000);
        Check("json deep nesting is refused", Raises(() => Read(deep)) == typeof(FormatException));
        string fine = new string('[', 200) + new string(']', 200);
        Check("json nesting within the limit reads", Read(fine) is List<object>);
        var map = new Dictionary<string, object>();
        map["s"] = "q\"\tz\u0001";
        map["n"] = 1.5;
        map["l"] = new List<object> { true, null, 'c' };
        Check("json writer", Json.Serialize(map) == "{\"s\":\"q\\\"\\tz\\u0001\",\"n\":1.5,\"l\":[true,null,\"c\"]}");
    }

    static void SkinCases()
    {
        Skin skin = new Skin("s");
        var a = new BoundingBoxAttachment("a");
        var b = new BoundingBoxAttachment("b");
        var c = new BoundingBoxAttachment("c");
        skin.AddAttachment(3, "eye", a);
        skin.AddAttachment(3, "mouth", c);
        skin.AddAttachment(3, "eye", b);
        skin.AddAttachment(-1, "eye", a);
        skin.AddAttachment(3, null, c);
        Check("skin replace keeps place", skin.GetAttachment(3, "eye") == b && skin.KeyAt(0).name == "eye" && skin.Count == 4);
        Check("skin -1 key", skin.GetAttachment(-1, "eye") == a && skin.GetAttachment(2, "eye") == null);
        Check("skin null name key", skin.GetAttachment(3, null) == c);
        var names = new List<string> { "first" };
        skin.FindNamesForSlot(3, names);
        Check("skin names for slot", string.Join(",", names.ToArray()) == "first,eye,mouth,");
        Check("skin null attachment raises", Raises(() => skin.AddAttachment(1, "x", null)) == typeof(ArgumentNullException));
    }

    static SkeletonData SmallData()
    {
        string doc = "{\"bones\":[{\"name\":\"root\"}],\"slots\":[{\"name\":\"head\",\"bone\":\"root\",\"attachment\":\"h\"},"
            + "{\"name\":\"head\",\"bone\":\"root\"}],\"skins\":{\"default\":{\"head\":{\"h\":{},\"d\":{}}},"
            + "\"red\":{\"head\":{\"h\":{}},\"ghost\":{\"h\":{}}}}}";
        return new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(new StringReader(doc));
    }

    static void SkeletonCases()
    {
        SkeletonData data = SmallData();
        Skeleton skeleton = new Skeleton(data);
        Check("lookups are case-sensitive", skeleton.FindSlot("Head") == null && skeleton.FindSlotIndex("head") == 0);
        Check("null lookup raises", Raises(() => skeleton.FindBone(null)) == typeof(ArgumentNullException));
        Check("unknown skin raises", Raises(() => skeleton.SetSkin("blue")) == typeof(ArgumentException) && skeleton.skin == null);
        skeleton.SetSkin("red");
        Attachment red = skeleton.slots[0].Attachment;
        Check("skin without a current one", red == data.FindSkin("red").GetAttachment(0, "h"));
        Check("unknown slot in a skin is skipped", Raises(() => skeleton.SetSkin(data.defaultSkin)) == null);
        Check("switch back", skeleton.slots[0].Attachment == data.defaultSkin.GetAttachment(0, "h"));
        Check("get attachment falls back", skeleton.GetAttachment("head", "d") == data.defaultSkin.GetAttachment(0, "d")
            && skeleton.GetAttachment("head", "zz") == null);
        Check("set attachment unknown raises", Raises(() => skeleton.SetAttachment("head", "zz")) == typeof(Exception));
        Check("set attachment unknown slot raises", Raises(() => skeleton.SetAttachment("neck", "h")) == typeof(Exception));
        skeleton.SetAttachment("head", null);
        Check("set attachment null empties the first slot", skeleton.slots[0].Attachment == null);
        skeleton.time = 5;
        skeleton.slots[0].AttachmentTime = 2;
        skeleton.time = 5.5f;
        Check("attachment time", skeleton.slots[0].AttachmentTime == 2.5f);
        Check("data name text", data.ToString() == "Sinew.SkeletonData");
        AnimationState state = new AnimationState(new AnimationStateData(data));
        Check("state text with no tracks", state.ToString() == "<none>");
        Check("unknown animation raises", Raises(() => state.SetAnimation(0, "walk", true)) == typeof(ArgumentException));
        Check("get current beyond the tracks", state.GetCurrent(7) == null);
    }

    class PageLog : TextureLoader
    {
        public readonly List<string> loaded = new List<string>();
        public readonly List<object> unloaded = new List<object>();
        public void Load(AtlasPage page, string path) { loaded.Add(path); page.rendererObject = page.name; }
        public void Unload(object texture) { unloaded.Add(texture); }
    }

    static void AtlasCases(string path)
    {
        PageLog pages = new PageLog();
        Atlas atlas = new Atlas(path, pages);
        List<AtlasRegion> r = atlas.Regions;
        Check("atlas pages and regions", atlas.Pages.Count == 2 && r.Count == 4 && r[0].page == atlas.Pages[0]
            && r[2].page == atlas.Pages[1] && pages.loaded.Count == 2
            && pages.loaded[1] == Path.Combine(Path.GetDirectoryName(path), "second.png"));
        AtlasPage first = atlas.Pages[0], second = atlas.Pages[1];
        Check("atlas page header", first.width == 100 && first.height == 200 && first.format == Format.RGBA8888
            && first.minFilter == TextureFilter.Linear && first.magFilter == TextureFilter.Nearest
            && first.uWrap == TextureWrap.Repeat && first.vWrap == TextureWrap.ClampToEdge
            && second.width == 0 && second.format == Format.Alpha && second.uWrap == TextureWrap.ClampToEdge);
        Check("atlas region uvs", r[0].u == 0.1f && r[0].v == 0.1f && r[0].u2 == 0.4f && r[0].v2 == 0.3f
            && r[0].splits == null && r[0].index == -1);
        Check("atlas rotated region", r[1].rotate && r[1].u2 == 0.5f && r[1].v2 == 0.25f && r[1].splits[3] == 4
            && r[1].pads[0] == 5 && r[1].originalWidth == 32 && r[1].offsetY == 2);
        Check("atlas split without pads", r[2].splits != null && r[2].pads == null && r[2].originalWidth == 4
            && float.IsInfinity(r[2].u2));
        Check("atlas find is exact", atlas.FindRegion("plain") == r[0] && atlas.FindRegion("PLAIN") == null);
        atlas.FlipV();
        atlas.FlipV();
        Check("atlas flip twice", Math.Abs(r[0].v - 0.1f) < 1e-6f && Math.Abs(r[0].v2 - 0.3f) < 1e-6f);
        atlas.Dispose();
        Check("atlas dispose unloads each page", pages.unloaded.Count == 2 && (string)pages.unloaded[0] == "first.png");
        new Atlas(new List<AtlasPage>(), new List<AtlasRegion>()).Dispose();
        Check("atlas page name escaping the images directory",
            Raises(() => new Atlas(new StringReader("../up.png\nformat: Alpha\nfilter: Linear,Linear\nrepeat: none\n"), "img", pages)) == typeof(Exception));
        Check("atlas line without colon", Raises(() => new Atlas(new StringReader("p.png\nformat Alpha\n"), "img", pages)) == typeof(Exception));
        Check("atlas ends inside a region", Raises(() => new Atlas(new StringReader("p.png\nformat: Alpha\nfilter: Linear,Linear\nrepeat: none\nr\n  rotate: false\n"), "img", pages)) == typeof(Exception));
        Check("atlas needs a texture loader", Raises(() => new Atlas(new StringReader(""), "img", null)) == typeof(ArgumentNullException));
        AtlasAttachmentLoader loader = new AtlasAttachmentLoader(atlas);
        RegionAttachment region = loader.NewRegionAttachment(null, "a", "turned");
        Check("atlas loader region", region.rendererObject == r[1] && region.regionOriginalHeight == 44 && region.uvs[0] == r[1].u2);
        Check("atlas loader missing region", Raises(() => loader.NewMeshAttachment(null, "m", "nothing")) == typeof(Exception)
            && loader.NewBoundingBoxAttachment(null, "b") != null);
    }

    static void BoundsCases()
    {
        string doc = "{\"bones\":[{\"name\":\"root\"}],\"slots\":[{\"name\":\"a\",\"bone\":\"root\",\"attachment\":\"box\"},"
            + "{\"name\":\"b\",\"bone\":\"root\",\"attachment\":\"box\"}],\"skins\":{\"default\":{"
            + "\"a\":{\"box\":{\"type\":\"boundingbox\",\"vertices\":[0,0,1,0,1,1,0,1]}},"
            + "\"b\":{\"box\":{\"type\":\"boundingbox\",\"vertices\":[0,0,2,0,2,2,0,2]}}}}}";
        SkeletonData data = new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(new StringReader(doc));
        Skeleton skeleton = new Skeleton(data);
        skeleton.UpdateWorldTransform();
        SkeletonBounds bounds = new SkeletonBounds();
        bounds.Update(skeleton, true);
        Attachment first = skeleton.slots[0].Attachment, second = skeleton.slots[1].Attachment;
        Check("bounds box", bounds.minX == 0 && bounds.maxX == 2 && bounds.Width == 2 && bounds.AabbContainsPoint(2, 2));
        Check("bounds lower slot first", bounds.ContainsPoint(0.5f, 0.5f) == first && bounds.ContainsPoint(1.5f, 0.5f) == second
            && bounds.ContainsPoint(2.5f, 0.5f) == null);
        Check("bounds vertical segment", bounds.AabbIntersectsSegment(0.5f, -1, 0.5f, 3) && !bounds.AabbIntersectsSegment(-1, 0.5f, -0.5f, 0.5f));
        Check("bounds segment against polygons", bounds.IntersectsSegment(1.5f, -1, 1.5f, 0.5f) == second
            && bounds.IntersectsSegment(3, 3, 4, 4) == null);
        Polygon kept = bounds.polygons[0];
        bounds.Update(skeleton, true);
        Check("bounds reuse their polygons", bounds.polygons[0] == kept || bounds.polygons[1] == kept);
        SkeletonBounds touching = new SkeletonBounds();
        touching.minX = 2; touching.maxX = 3; touching.minY = 0; touching.maxY = 1;
        Check("bounds that touch do not intersect", !bounds.AabbIntersectsBounds(touching));
        SkeletonBounds empty = new SkeletonBounds();
        empty.Update(new Skeleton(SmallData()), true);
        Check("empty bounds contain nothing", !empty.AabbContainsPoint(0, 0) && empty.ContainsPoint(0, 0) == null);
    }

    static void BoneCases()
    {
        SkeletonData data = new SkeletonJson(new ProbeAttachmentLoader()).ReadSkeletonData(new StringReader(
            "{\"bones\":[{\"name\":\"root\",\"scaleX\":2}]}"));
        Skeleton skeleton = new Skeleton(data);
        skeleton.UpdateWorldTransform();
        float wx, wy, lx, ly;
        skeleton.RootBone.LocalToWorld(1, 1, out wx, out wy);
        skeleton.RootBone.WorldToLocal(wx, wy, out lx, out ly);
        Check("world to local keeps its diagonal", wx == 2 && wy == 1 && lx == 2 && ly == 0.5f);
        float[] keys = { 0, 1, 2, 3 };
        Check("binary search", Sinew.Animation.BinarySearch(keys, 1.5f) == 2 && Sinew.Animation.BinarySearch(keys, 0) == 1
            && Sinew.Animation.BinarySearch(new float[] { 0, 1 }, 0.5f) == 1);
    }
}
