// What a shader that cannot run on the device draws with: plain magenta,
// through the fixed-function stages both devices emulate.
Shader "Hidden/InternalErrorShader" {
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            Cull Off
            Color (1, 0, 1, 1)
        }
    }
    Fallback Off
}
