using System;
using VeltoEngine;

namespace ObjectTests
{
    /// One line per binding rule, compared with golden/bindcheck.golden.
    public static class BindCheck
    {
        public static string[] Run(Mesh destroyed, Mesh foreign, Mesh unreadable, Renderer renderer, string shaderText,
                                   LineRenderer line, TextMesh text)
        {
            string[] lines = new string[10];
            lines[0] = "destroyed receiver: " + Probes.Thrown(() => { int n = destroyed.vertexCount; });
            lines[1] = "wrong-class receiver: " + Probes.Thrown(() => { int n = foreign.vertexCount; });
            lines[2] = "unreadable mesh vertices: " + unreadable.vertices.Length;

            Material shared = new Material(shaderText);
            shared.name = "Shared";
            renderer.sharedMaterial = shared;
            Material first = renderer.material;
            Material second = renderer.material;
            lines[3] = "renderer.material: " + first.name + ", same copy " + (first == second) + ", shared kept " +
                       (renderer.sharedMaterial == first && shared != null);

            renderer.sortingOrder = 40000;
            lines[4] = "sortingOrder 40000: " + renderer.sortingOrder;

            Mesh mesh = Probes.Quad(1f);
            Color c = new Color(-0.5f, 0.5f, 1f, 2f);
            mesh.colors = new Color[] { c, c, c, c };
            Color32 b = mesh.colors32[0];
            lines[5] = "colour (-0.5, 0.5, 1, 2): (" + b.r + ", " + b.g + ", " + b.b + ", " + b.a + ")";
            lines[6] = "absent channel: normals " + (mesh.normals != null ? mesh.normals.Length.ToString() : "null") +
                       ", tangents " + mesh.tangents.Length + ", uv2 " + mesh.uv2.Length;

            line.SetVertexCount(5);
            lines[7] = "line position 5 of 5: " + Probes.Thrown(() => line.SetPosition(5, Vector3.one));
            text.alignment = (TextAlignment)65537;
            lines[8] = "text alignment 65537: " + (int)text.alignment;
            text.color = new Color(0.5f, 0.5f, 0.5f, 1f);
            lines[9] = "text colour 0.5: " + Probes.F(text.color.r);
            return lines;
        }
    }
}
