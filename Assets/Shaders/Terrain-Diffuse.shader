// The terrain template a terrain's material names: the first splat pass's
// passes (its formula holds), its further layers drawn by the add pass, the
// distant patches by "Diffuse" over the blended base map.
Shader "Nature/Terrain/Diffuse" {
    Properties {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("BaseMap (RGB)", 2D) = "white" {}
    }
    SubShader {
        Tags { "SplatCount"="4" "Queue"="Geometry-100" "RenderType"="Opaque" }
        UsePass "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass/FORWARD"
        UsePass "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass/FORWARDADD"
    }
    Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
    Dependency "BaseMapShader" = "Diffuse"
    Fallback Off
}
