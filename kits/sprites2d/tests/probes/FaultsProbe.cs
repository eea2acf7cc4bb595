using System.Collections.Generic;
using VeltoEngine;

/// Drives the toolkit into the inputs that used to loop, divide by zero,
/// index empty lists or throw, and prints one line a case ("case NAME ok"
/// or "case NAME FAIL why") and the number of errors the cases should log.
public class FaultsProbe : MonoBehaviour
{
    public Pix2dSpriteCollectionData atlas;
    int expectedErrors;
    int cases;

    void Check(string name, bool ok, string why)
    {
        ++cases;
        ProbeLog.Line("case " + name + (ok ? " ok" : " FAIL " + why));
    }

    Pix2dSpriteAnimationClip Clip(string name, int frames, ClipPlayMode mode, int loopStart)
    {
        Pix2dSpriteAnimationClip clip = new Pix2dSpriteAnimationClip();
        clip.name = name;
        clip.playMode = mode;
        clip.loopStartFrame = loopStart;
        clip.framesPerSecond = 10f;
        for (int i = 0; i < frames; ++i)
        {
            Pix2dSpriteAnimationFrame f = new Pix2dSpriteAnimationFrame();
            f.collection = atlas;
            f.spriteId = i;
            clip.frames.Add(f);
        }
        return clip;
    }

    Pix2dSpriteAnimator NewAnimator(string name, Pix2dSpriteAnimationLibrary library)
    {
        GameObject go = new GameObject(name);
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        Pix2dSprite.AddComponent(go, atlas, 0);
        Pix2dSpriteAnimator a = go.AddComponent<Pix2dSpriteAnimator>();
        a.Library = library;
        return a;
    }

    void Start()
    {
        GameObject libraryObject = new GameObject("faults-library");
        Pix2dSpriteAnimationLibrary library = libraryObject.AddComponent<Pix2dSpriteAnimationLibrary>();
        library.clips = new List<Pix2dSpriteAnimationClip> {
            Clip("loop", 4, ClipPlayMode.Loop, 0),
            Clip("empty", 0, ClipPlayMode.Loop, 0),
            Clip("loopfrom-past-end", 5, ClipPlayMode.LoopFromFrame, 5),
            Clip("random-empty", 0, ClipPlayMode.RandomFrame, 0),
        };

        // A play request without a clip: the completion handler's clip keeps playing.
        Pix2dSpriteAnimator a = NewAnimator("faults-noclip", library);
        a.ClipCompleted = (animator, clip) => animator.Play("loop");
        a.Play((Pix2dSpriteAnimationClip)null);
        expectedErrors += 1;
        Check("noclip-handler-clip-plays", a.Playing && a.CurrentClip != null && a.CurrentClip.name == "loop",
            "playing " + a.Playing);

        // Clips with nothing to show count as no clip, with one error each.
        Pix2dSpriteAnimator b = NewAnimator("faults-empty", library);
        foreach (string name in new[] { "empty", "loopfrom-past-end", "random-empty" })
        {
            b.Play(name);
            expectedErrors += 1;
            b.UpdateAnimation(0.5f);
            Check("unplayable-" + name, !b.Playing, "still playing");
        }
        // A negative time or frame counts as 0.
        b.PlayFrom(library.clips[0], -2f);
        Check("negative-time", b.Playing && b.CurrentFrame == 0 && b.ClipTimeSeconds == 0f, "frame " + b.CurrentFrame);
        b.Stop();
        b.PlayFromFrame(library.clips[0], -3);
        Check("negative-frame", b.CurrentFrame == 0, "frame " + b.CurrentFrame);

        // A platform variant that cannot load: one error, cached until released.
        GameObject stubObject = new GameObject("faults-stub");
        Pix2dSpriteCollectionData stub = stubObject.AddComponent<Pix2dSpriteCollectionData>();
        stub.displayName = "stub";
        stub.usesPlatformAssets = true;
        stub.platformNames = new[] { "1x", "2x" };
        stub.platformAssetIds = new[] { "no-such-variant", "" };
        bool first = stub.Resolved == null;
        bool second = stub.Resolved == null && stub.FindSpriteId("quad") == 0 && stub.DefinitionCount == 0;
        expectedErrors += 1;
        GameObject drawn = new GameObject("faults-stub-sprite");
        drawn.AddComponent<MeshFilter>();
        drawn.AddComponent<MeshRenderer>();
        Pix2dSprite onStub = drawn.AddComponent<Pix2dSprite>();
        onStub.SetSprite(stub, 0);
        onStub.ForceBuild();
        Check("variant-failure-cached", first && second && onStub.CurrentSprite == null, "resolved");
        stub.ReleasePlatformInstance();
        bool third = stub.Resolved == null;
        expectedErrors += 1;
        Check("variant-failure-released", third, "resolved after release");

        // Atlas descriptions that do not parse, or give no size, make nothing.
        Pix2dSpriteSizeSpec size = Pix2dSpriteSizeSpec.FromOrthoSize(3.2f, 640f);
        Texture texture = atlas.textures[0];
        Check("atlas-bad-number", Pix2dSpriteCollectionGenerator.CreateFromAtlasDescription(size,
            "w 256\nh 256\n~\nn a\ns 0 0 x 64\n~\n", texture) == null, "made a collection");
        Check("atlas-short-line", Pix2dSpriteCollectionGenerator.CreateFromAtlasDescription(size,
            "w 256\nh 256\n~\nn a\ns 0 0 64\n~\n", texture) == null, "made a collection");
        Check("atlas-no-height", Pix2dSpriteCollectionGenerator.CreateFromAtlasDescription(size,
            "w 256\n~\nn a\ns 0 0 64 64\n~\n", texture) == null, "made a collection");
        expectedErrors += 3;

        // Tiled sizes that would loop, overflow or pass the engine's vertex limit.
        Pix2dSpriteDefinition tile = atlas.FindSpriteDefinition("tile");
        foreach (Vector2 dims in new[] { new Vector2(-64f, 64f), new Vector2(float.NaN, 64f),
                                         new Vector2(float.PositiveInfinity, 64f), new Vector2(64000f, 64000f) })
        {
            int vertices, indices;
            Pix2dSpriteGeometry.CountTiledSpriteGeometry(out vertices, out indices, tile, dims);
            expectedErrors += 1;
            Check("tiled-" + dims.x + "x" + dims.y, vertices == 0 && indices == 0, vertices + " vertices");
        }
        int zv, zi;
        Pix2dSpriteGeometry.CountTiledSpriteGeometry(out zv, out zi, tile, new Vector2(0f, 64f));
        Check("tiled-zero", zv == 0 && zi == 0, zv + " vertices");
        GameObject tiledObject = new GameObject("faults-tiled");
        tiledObject.AddComponent<MeshFilter>();
        tiledObject.AddComponent<MeshRenderer>();
        Pix2dTiledSprite tiled = Pix2dBaseSprite.AddSpriteComponent<Pix2dTiledSprite>(tiledObject, atlas, "tile");
        tiled.Dimensions = new Vector2(-1f, 5f);
        expectedErrors += 1;
        Check("tiled-sprite-negative", tiledObject.GetComponent<MeshFilter>().sharedMesh.vertexCount == 0, "has vertices");

        // Normals over a quad of zero extent face the camera.
        Vector3[] positions = { Vector3.zero, Vector3.zero, Vector3.zero, Vector3.zero };
        Vector3[] source = { Vector3.back, Vector3.back, Vector3.back, Vector3.back };
        Vector3[] normals = new Vector3[4];
        Pix2dSpriteGeometry.FillSpriteNormals(positions, Vector3.zero, Vector3.zero, source, null, normals, null);
        Check("normals-zero-extent", normals[0] == new Vector3(0f, 0f, -1f) && !float.IsNaN(normals[3].x), normals[0].ToString());

        // Cameras that inherit their settings from each other.
        GameObject ca = new GameObject("faults-camera-a");
        ca.AddComponent<Camera>().enabled = false;
        Pix2dCamera pa = ca.AddComponent<Pix2dCamera>();
        GameObject cb = new GameObject("faults-camera-b");
        cb.AddComponent<Camera>().enabled = false;
        Pix2dCamera pb = cb.AddComponent<Pix2dCamera>();
        pa.InheritSettingsFrom = pb;
        pb.InheritSettingsFrom = pa;
        Pix2dCamera root = pa.SettingsRoot;
        expectedErrors += 1;
        Check("camera-cycle", root == pa, "root " + (root == null ? "null" : root.name));
        pa.enabled = false;
        pb.enabled = false;

        ProbeLog.Line("expect-errors " + expectedErrors + " cases " + cases);
    }
}
