// The snow of the mountains: a lit base pass over a detail texture, an
// additive sparkle pass, and a cheaper subshader for old devices. Fixed
// function only: both devices emulate these stages.
Shader "Velto/Mountain Snow" {
Properties {
    _Color ("Main Color", Color) = (1, 1, 1, 1)
    _SpecColor ("Specular Color", Color) = (0.5, 0.5, 0.5, 1)
    _Emission ("Emissive Color", Color) = (0, 0, 0, 0)
    [PowerSlider(3.0)] _Shininess ("Shininess", Range(0.01, 1)) = 0.7
    _MainTex ("Base (RGB) Gloss (A)", 2D) = "white" {}
    _Detail ("Detail (RGB)", 2D) = "gray" { TexGen ObjectLinear }
    _Sparkle ("Sparkle (A)", 2D) = "black" {}
    _SparkleColor ("Sparkle Color", Color) = (0.9, 0.95, 1, 0.5)
    [HideInInspector] _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.5
    _Cube ("Reflection Cubemap", Cube) = "" { TexGen CubeReflect }
}

Category {
    Tags { "Queue"="Geometry" "RenderType"="Opaque" "IgnoreProjector"="False" }
    Fog { Color [_FogColor] }
    Cull Back

    // Full quality: three passes.
    SubShader {
        LOD 300
        Material {
            Diffuse [_Color]
            Ambient [_Color]
            Shininess [_Shininess]
            Specular [_SpecColor]
            Emission [_Emission]
        }
        Lighting On
        SeparateSpecular On

        Pass {
            Name "BASE"
            Tags { "LightMode"="Vertex" }
            BindChannels {
                Bind "Vertex", vertex
                Bind "Normal", normal
                Bind "Texcoord", texcoord0
                Bind "Texcoord1", texcoord1
            }
            ZWrite On
            ZTest LEqual
            AlphaTest Greater [_Cutoff]
            ColorMask RGB
            SetTexture [_MainTex] {
                constantColor [_Color]
                combine texture * primary double, texture * constant
            }
            SetTexture [_Detail] {
                combine previous * texture double, previous
            }
            SetTexture [_Cube] {
                matrix [_Reflection]
                combine texture * previous alpha + previous, previous
            }
        }

        Pass {
            Name "SPARKLE"
            Tags { "LightMode"="Vertex" }
            Blend SrcAlpha One
            ZWrite Off
            Offset -1, -1
            Fog { Color (0, 0, 0, 0) }
            Lighting Off
            SetTexture [_Sparkle] {
                constantColor [_SparkleColor]
                combine constant * texture alpha, texture alpha * constant
            }
            SetTexture [_MainTex] {
                combine previous lerp (texture alpha) previous
            }
        }

        Pass {
            Name "OUTLINE"
            Tags { "LightMode"="Always" }
            Cull Front
            ZWrite On
            ColorMask RGBA
            Blend SrcAlpha OneMinusSrcAlpha, One Zero
            BlendOp Add
            Stencil {
                Ref 2
                ReadMask 255
                WriteMask 255
                Comp NotEqual
                Pass Keep
                Fail Keep
                ZFail Keep
            }
            Color (0.1, 0.12, 0.2, 1)
        }
    }

    // Old devices: one pass, vertex lit.
    SubShader {
        LOD 100
        Pass {
            Name "SIMPLE"
            Tags { "LightMode"="Vertex" }
            Material {
                Diffuse (1, 1, 1, 1)
                Ambient (1, 1, 1, 1)
            }
            Lighting On
            ColorMaterial AmbientAndDiffuse
            SetTexture [_MainTex] {
                combine texture * primary double, texture * primary
            }
        }
    }
}

// The shadow of the rider on the snow, shared with the other terrain shaders.
SubShader {
    LOD 50
    UsePass "Velto/Terrain Shadow/CASTER"
    Pass {
        Name "FLAT"
        Lighting Off
        Fog { Mode Off }
        SetTexture [_MainTex] {
            constantColor [_Color]
            combine texture * constant
        }
    }
}

Fallback "Velto/Vertex Lit", 1
Dependency "DetailMap" = "Velto/Snow Detail"
}
