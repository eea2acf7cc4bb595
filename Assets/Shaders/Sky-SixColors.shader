// A sky of one flat colour on each side of the cube around the eye, drawn
// one pass a side in the sky's side order (+z, -z, +x, -x, +y, -y).
// Unfogged: the sky stands behind the fog.
Shader "Velto/Sky Six Colours" {
    Properties {
        _FrontColor ("Front (+z)", Color) = (0.5, 0.5, 0.5, 1)
        _BackColor ("Back (-z)", Color) = (0.5, 0.5, 0.5, 1)
        _RightColor ("Right (+x)", Color) = (0.5, 0.5, 0.5, 1)
        _LeftColor ("Left (-x)", Color) = (0.5, 0.5, 0.5, 1)
        _UpColor ("Up (+y)", Color) = (0.5, 0.5, 0.5, 1)
        _DownColor ("Down (-y)", Color) = (0.5, 0.5, 0.5, 1)
    }
    SubShader {
        Tags { "Queue"="Background" "RenderType"="Background" }
        Pass { Cull Off ZWrite Off Fog { Mode Off } Color [_FrontColor] }
        Pass { Cull Off ZWrite Off Fog { Mode Off } Color [_BackColor] }
        Pass { Cull Off ZWrite Off Fog { Mode Off } Color [_RightColor] }
        Pass { Cull Off ZWrite Off Fog { Mode Off } Color [_LeftColor] }
        Pass { Cull Off ZWrite Off Fog { Mode Off } Color [_UpColor] }
        Pass { Cull Off ZWrite Off Fog { Mode Off } Color [_DownColor] }
    }
    Fallback Off
}
