using System;
using VeltoEngine;

namespace ObjectTests
{
    /// Skinned meshes, lines, trails, projectors, skyboxes, lens flares and
    /// text meshes as scripts drive them, each probe answering in a line.
    public static class ComponentProbes
    {
        public static string Skinned(SkinnedMeshRenderer skin, Transform a, Transform b, Mesh mesh, Mesh destroyed)
        {
            skin.bones = new Transform[] { a, null, b };
            Transform[] bones = skin.bones;
            string boneText = bones.Length + " " + (bones[0] == a) + " " + (bones[1] == null) + " " + (bones[2] == b);
            skin.rootBone = b;
            string root = (skin.rootBone == b).ToString();
            skin.rootBone = null;
            root += " " + (skin.rootBone == null);
            skin.quality = (SkinQuality)3;
            skin.sharedMesh = mesh;
            string meshText = (skin.sharedMesh == mesh).ToString();
            skin.sharedMesh = destroyed;
            meshText += " " + (skin.sharedMesh == null);
            skin.sharedMesh = mesh;
            skin.updateWhenOffscreen = true;
            bool offscreen = skin.updateWhenOffscreen;
            skin.updateWhenOffscreen = false;
            skin.localBounds = new Bounds(new Vector3(1f, 2f, 3f), new Vector3(2f, 4f, 6f));
            Bounds local = skin.localBounds;
            skin.SetBlendShapeWeight(0, 50f);
            string weight = Probes.F(skin.GetBlendShapeWeight(0)) + " " + Probes.F(skin.GetBlendShapeWeight(-1));
            Mesh baked = new Mesh();
            skin.BakeMesh(baked);
            string bake = baked.vertexCount + " " + Probes.Thrown(() => skin.BakeMesh(null));
            skin.bones = null;
            return boneText + " | " + root + " | " + (int)skin.quality + " " + meshText + " " + offscreen + " " +
                   skin.updateWhenOffscreen + " | " + Probes.V(local.center) + " " + Probes.V(local.extents) + " | " + weight +
                   " | " + bake + " " + skin.bones.Length;
        }

        /// One member of each class on a receiver that is not of it.
        public static string Foreign(SkinnedMeshRenderer skin, LineRenderer line, TrailRenderer trail, Projector projector,
                                     Skybox skybox, LensFlare flare, TextMesh text)
        {
            return Probes.Thrown(() => { int q = (int)skin.quality; }) + " " +
                   Probes.Thrown(() => line.SetVertexCount(2)) + " " +
                   Probes.Thrown(() => { float t = trail.time; }) + " " +
                   Probes.Thrown(() => projector.fieldOfView = 1f) + " " +
                   Probes.Thrown(() => { Material m = skybox.material; }) + " " +
                   Probes.Thrown(() => flare.color = Color.red) + " " +
                   Probes.Thrown(() => text.text = "x");
        }

        public static void LineCount(LineRenderer line, int count)
        {
            line.SetVertexCount(count);
        }

        public static string Line(LineRenderer line)
        {
            line.SetVertexCount(5);
            Vector3 position = new Vector3(1f, 2f, 3f);
            line.SetPosition(1, position);
            position.x = 9f;
            line.SetPosition(5, position);
            line.SetPosition(-1, position);
            line.SetColors(new Color(0.5f, 0f, 1f, 2f), new Color(-1f, 0.25f, 0.75f, 1f));
            line.SetWidth(0.25f, -0.75f);
            line.useWorldSpace = true;
            string world = line.useWorldSpace.ToString();
            line.useWorldSpace = false;
            return world + " " + line.useWorldSpace;
        }

        public static string Effects(TrailRenderer trail, Projector projector, Skybox skybox, LensFlare flare,
                                     string shaderText)
        {
            trail.time = 2.5f;
            trail.startWidth = -1f;
            trail.endWidth = 0.5f;
            trail.autodestruct = true;
            string trailText = Probes.F(trail.time) + " " + Probes.F(trail.startWidth) + " " +
                               Probes.F(trail.endWidth) + " " + trail.autodestruct;

            projector.nearClipPlane = 0.5f;
            projector.farClipPlane = 50f;
            projector.fieldOfView = 30f;
            projector.aspectRatio = 2f;
            projector.isOrthoGraphic = true;
            bool ortho = projector.orthographic;
            projector.orthographic = false;
            projector.orthoGraphicSize = 3f;
            projector.ignoreLayers = -1;
            Material material = new Material(shaderText);
            projector.material = material;
            skybox.material = material;
            string projectorText = Probes.F(projector.nearClipPlane) + " " + Probes.F(projector.farClipPlane) + " " +
                                   Probes.F(projector.fieldOfView) + " " + Probes.F(projector.aspectRatio) + " " + ortho + " " +
                                   projector.isOrthoGraphic + " " + Probes.F(projector.orthographicSize) + " " +
                                   projector.ignoreLayers + " " + (projector.material == material) + " " +
                                   (skybox.material == material);
            VeltoEngine.Object.DestroyImmediate(material);
            projectorText += " " + (projector.material == null) + " " + (skybox.material == null);
            skybox.material = null;

            flare.brightness = 2f;
            flare.fadeSpeed = -5f;
            flare.color = new Color(0.1f, 0.2f, 0.3f, 0.4f);
            flare.flare = null;
            string flareText = Probes.F(flare.brightness) + " " + Probes.F(flare.fadeSpeed) + " " + Probes.C(flare.color) + " " +
                               (flare.flare == null);
            return trailText + " | " + projectorText + " | " + flareText;
        }

        /// Each step's value as read back, for the test to hold against the rebuilds.
        public static string Text(TextMesh text)
        {
            text.text = "Hi";
            text.text = "Hi";
            string read = text.text;
            text.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            Color color = text.color;
            text.color = new Color(0.501f, 0.5f, 0.5f, 1f);
            text.alignment = (TextAlignment)65537;
            text.anchor = (TextAnchor)(-1);
            text.fontSize = 12;
            text.fontSize = 12;
            text.fontStyle = FontStyle.Bold;
            text.offsetZ = -1f;
            text.characterSize = 2f;
            text.lineSpacing = 1f;
            text.tabSize = 8f;
            text.richText = false;
            text.font = null;
            text.text = null;
            return read + " " + Probes.C(color) + " " + (int)text.alignment + " " + (int)text.anchor + " " + text.fontSize +
                   " " + text.fontStyle + " " + Probes.F(text.offsetZ) + " " + Probes.F(text.characterSize) + " " +
                   Probes.F(text.lineSpacing) + " " + Probes.F(text.tabSize) + " " + text.richText + " '" + text.text + "'";
        }
    }
}
