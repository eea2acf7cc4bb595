// Ice over the lakes: the passes come from the snow and water shaders, with a
// grab pass for the refraction. When no subshader runs, the fallbacks take
// over, best first.
Shader "Velto/Lake Ice" {
Properties {
    _Color ("Tint", Color) = (0.8, 0.9, 1, 0.6)
    _MainTex ("Frost (RGB) Transparency (A)", 2D) = "white" {}
    _BumpMap ("Cracks", 2D) = "bump" {}
    _Refraction ("Refraction", Range(0, 0.2)) = 0.05
    [Toggle] _Frosted ("Frosted", Float) = 1
}

Category {
    Tags { "Queue"="Transparent" "RenderType"="Transparent" "ForceNoShadowCasting"="True" }
    ZWrite Off
    Blend SrcAlpha OneMinusSrcAlpha

    SubShader {
        LOD 400
        GrabPass {
            Name "BEHIND"
            "_IceGrabTexture"
            Tags { "LightMode"="Always" }
        }
        UsePass "Velto/Lake Water/REFRACT"
        UsePass "Velto/Mountain Snow/SPARKLE"
        Pass {
            Name "FROST"
            Tags { "LightMode"="Vertex" }
            Lighting On
            Material { Diffuse [_Color] Ambient [_Color] }
            SetTexture [_MainTex] { combine texture * primary double, texture * primary }
        }
    }

    SubShader {
        LOD 200
        UsePass "Velto/Lake Water/SIMPLE"
        Pass {
            Name "FROST"
            Tags { "LightMode"="Vertex" }
            SetTexture [_MainTex] { constantColor [_Color] combine texture * constant }
        }
    }

    SubShader {
        LOD 100
        Pass {
            Name "FLAT"
            Color [_Color]
            SetTexture [_MainTex] { combine texture * primary }
        }
    }
}

Dependency "WaterShader" = "Velto/Lake Water"
Dependency "SnowShader" = "Velto/Mountain Snow"
Fallback "Velto/Transparent Vertex Lit"
CustomEditor "VeltoIceEditor"
}
