using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// The collection source records (16.131): copies are deep and equal to
/// their originals, a change in any part makes them differ, and the format
/// upgrade moves the legacy settings over once.
public static class SourceRecordCases
{
    static Pix2dSourceSprite MakeSprite()
    {
        Pix2dSourceSprite s = new Pix2dSourceSprite();
        s.name = "hero";
        s.outlinesA = new Pix2dSourceOutline[] { new Pix2dSourceOutline() };
        s.outlinesA[0].points = new Vector2[] { new Vector2(0, 0), new Vector2(1, 0), new Vector2(1, 1) };
        Pix2dSourceRegion r = new Pix2dSourceRegion();
        r.name = "head";
        r.offset = new Vector2(2, 3);
        s.regions.Add(r);
        Pix2dSpriteMarker m = new Pix2dSpriteMarker();
        m.name = "hand";
        m.position = new Vector3(1, 2, 0);
        s.markers.Add(m);
        s.scale = new Vector3(2, 2, 1);
        s.intK = 7;
        s.vectorB = new Vector2(0.5f, 0.25f);
        return s;
    }

    public static void Run(Action<string, bool, string> check)
    {
        Pix2dSourceSprite a = MakeSprite();
        Pix2dSourceSprite b = new Pix2dSourceSprite();
        b.CopyFrom(a);
        check("source-copy-matches", b.Matches(a) && a.Matches(b), "");
        b.outlinesA[0].points[1] = new Vector2(5, 5);
        b.regions[0].name = "foot";
        b.markers[0].angle = 90f;
        check("source-copy-deep", a.outlinesA[0].points[1] == new Vector2(1, 0) && a.regions[0].name == "head" &&
              a.markers[0].angle == 0f && !b.Matches(a), "");

        // Each part on its own makes the records differ.
        string[] parts = { "name", "outline", "outline-open", "region", "marker", "scale", "intK", "vectorB", "flagJ" };
        int differing = 0;
        foreach (string part in parts)
        {
            Pix2dSourceSprite c = new Pix2dSourceSprite();
            c.CopyFrom(a);
            switch (part)
            {
            case "name": c.name = "Hero"; break;
            case "outline": c.outlinesA[0].points[2] = new Vector2(1, 2); break;
            case "outline-open": c.outlinesA[0].closed = false; break;
            case "region": c.regions[0].size = new Vector2(1, 1); break;
            case "marker": c.markers.Add(new Pix2dSpriteMarker()); break;
            case "scale": c.scale = Vector3.one; break;
            case "intK": c.intK = 8; break;
            case "vectorB": c.vectorB = Vector2.zero; break;
            case "flagJ": c.flagJ = true; break;
            }
            if (!c.Matches(a))
                ++differing;
        }
        check("source-parts-differ", differing == parts.Length, differing + "/" + parts.Length);

        // Null lists and outlines compare as empty; clearing gives the defaults.
        Pix2dSourceSprite n = new Pix2dSourceSprite();
        n.outlinesB = null;
        n.regions = null;
        Pix2dSourceSprite e = new Pix2dSourceSprite();
        e.outlinesB = new Pix2dSourceOutline[0];
        Pix2dSourceSprite fromNull = new Pix2dSourceSprite();
        fromNull.CopyFrom(n);
        a.Clear();
        check("source-null-empty", n.Matches(e) && fromNull.Matches(e) && a.Matches(new Pix2dSourceSprite()) &&
              fromNull.outlinesB != null && fromNull.outlinesB.Length == 0, "");

        Pix2dSourceOutline tri = new Pix2dSourceOutline();
        tri.points = new Vector2[2];
        Pix2dSourceOutline line = new Pix2dSourceOutline();
        line.points = new Vector2[2];
        line.closed = false;
        check("source-outline-usable", !tri.IsUsable && line.IsUsable && !new Pix2dSourceOutline().IsUsable, "");

        GameObject holder = new GameObject("assets");
        Pix2dSourceAssetSet set = new Pix2dSourceAssetSet();
        string incomplete = set.Name;
        set.first = holder;
        set.second = holder;
        string noThird = set.Name;
        set.third = holder;
        set.fourth = holder;
        bool unusedInactive = !set.IsUsable;
        set.active = true;
        Pix2dSourceAssetSet setCopy = new Pix2dSourceAssetSet();
        setCopy.CopyFrom(set);
        check("source-asset-set", incomplete == Pix2dSourceAssetSet.IncompleteText &&
              noThird == "assets" + Pix2dSourceAssetSet.WithoutThirdText && set.Name == "assets" && unusedInactive &&
              set.IsUsable && setCopy.IsUsable && setCopy.fourth == holder, noThird);

        // Format upgrades: from 0 (legacy ortho size), from 2 (legacy
        // references turned into ids), and a current source left alone.
        Pix2dCollectionSource v0 = holder.AddComponent<Pix2dCollectionSource>();
        v0.formatVersion = 0;
        v0.legacyUseDensity = false;
        v0.legacyOrthoSize = 5f;
        v0.legacyTargetHeight = 480;
        v0.modeFromLegacy = 7;
        v0.UpgradeFormat();
        check("source-upgrade-0", v0.formatVersion == Pix2dCollectionSource.CurrentFormat && v0.modeFromLegacy == 1 &&
              v0.sizeSpec.mode == 0 && v0.sizeSpec.orthoSize == 5f && v0.sizeSpec.targetHeight == 480f &&
              v0.legacyReferences == null, v0.sizeSpec.mode + " " + v0.modeFromLegacy);

        GameObject other = new GameObject("v2");
        Pix2dCollectionSource v2 = other.AddComponent<Pix2dCollectionSource>();
        v2.formatVersion = 2;
        v2.legacyUseDensity = true;
        v2.legacyReferences = new Object[] { holder, null };
        v2.indexRecords = new List<Pix2dSourceIndexRecord> { new Pix2dSourceIndexRecord(), new Pix2dSourceIndexRecord() };
        v2.modeFromLegacy = 7;
        v2.UpgradeFormat();
        check("source-upgrade-2", v2.modeFromLegacy == 7 && v2.legacyReferences == null &&
              v2.indexRecords[0].index == holder.GetInstanceID() && v2.indexRecords[1].index == -1 &&
              v2.sizeSpec.mode == 1 && v2.sizeSpec.pixelsPerWorldUnit == 1f, "");

        v2.sizeSpec.pixelsPerWorldUnit = 64f;
        v2.legacyUseDensity = false;
        v2.UpgradeFormat();
        check("source-upgrade-current", v2.sizeSpec.mode == 1 && v2.sizeSpec.pixelsPerWorldUnit == 64f &&
              !v2.HasSeveralEntries, "");
        Object.Destroy(holder);
        Object.Destroy(other);
    }
}
