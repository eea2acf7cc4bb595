using VeltoEngine;

namespace BatchCheck
{
    /// Fifty static quads in two materials on a grid of five by ten seen by the scene's
    /// camera; with combine set they are combined by static batching first.
    /// static_batching_check.py compares the two pictures.
    public class StaticQuads : MonoBehaviour
    {
        public bool combine;

        const string ShaderText = @"Shader ""BatchCheck/Tinted"" {
    Properties {
        _Color (""Tint"", Color) = (1, 1, 1, 1)
        _Scale (""Scale"", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Pass {
            Cull Off
            Lighting Off
            Program ""vp"" {
SubProgram ""gles "" {
Bind ""vertex"" Vertex
Bind ""color"" Color
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_Color]
Vector 5 [_Scale]
""!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
uniform lowp vec4 _Scale;
varying lowp vec4 v_color;
void main ()
{
  v_color = _glesColor * _Color * _Scale;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 v_color;
void main ()
{
  gl_FragData[0] = v_color;
}
#endif
""
}
SubProgram ""gles3 "" {
Bind ""vertex"" Vertex
Bind ""color"" Color
Matrix 0 [glstate_matrix_mvp]
Vector 4 [_Color]
Vector 5 [_Scale]
""!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesColor;
uniform highp mat4 glstate_matrix_mvp;
uniform lowp vec4 _Color;
uniform lowp vec4 _Scale;
out lowp vec4 v_color;
void main ()
{
  v_color = _glesColor * _Color * _Scale;
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
in lowp vec4 v_color;
layout(location = 0) out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = v_color;
}
#endif
""
}
            }
        }
    }
}";

        static Mesh Quad()
        {
            Mesh mesh = new Mesh();
            mesh.vertices = new Vector3[] {
                new Vector3(-0.4f, -0.4f, 0f), new Vector3(0.4f, -0.4f, 0f),
                new Vector3(0.4f, 0.4f, 0f), new Vector3(-0.4f, 0.4f, 0f) };
            Color32 white = new Color32(255, 255, 255, 255);
            mesh.colors32 = new Color32[] { white, white, white, white };
            mesh.triangles = new int[] { 0, 1, 2, 0, 2, 3 };
            mesh.RecalculateBounds();
            return mesh;
        }

        void Start()
        {
            Material[] materials = { new Material(ShaderText), new Material(ShaderText) };
            materials[0].SetColor("_Color", new Color(0.9f, 0.5f, 0.1f, 1f));
            materials[1].SetColor("_Color", new Color(0.1f, 0.8f, 0.4f, 1f));
            Mesh quad = Quad();
            GameObject root = new GameObject("Static Root");
            for (int k = 0; k < 50; ++k)
            {
                GameObject go = new GameObject("Static " + k);
                go.layer = 30;
                go.transform.parent = root.transform;
                go.transform.position = new Vector3(k % 5 - 2f, k / 5 - 4.5f, 0f);
                go.AddComponent<MeshFilter>().sharedMesh = quad;
                go.AddComponent<MeshRenderer>().sharedMaterial = materials[(k + k / 5) % 2];
            }
            if (combine)
                StaticBatchingUtility.Combine(root);
            Renderer first = root.transform.GetChild(0).GetComponent<MeshRenderer>();
            Debug.Log("StaticQuads: combine " + combine + ", batched " + first.isPartOfStaticBatch);
        }
    }
}
