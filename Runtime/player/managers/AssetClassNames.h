#pragma once
// The classes that settings managers and other classes refer to live in
// modules that do not exist yet. A reference only needs its class's name to
// be stored, so these name-only stand-ins take the classes' place in PPtr
// until then.

struct ShaderClassName
{
    static const char* GetClassStringStatic() { return "Shader"; }
};

struct Texture2DClassName
{
    static const char* GetClassStringStatic() { return "Texture2D"; }
};

struct CameraClassName
{
    static const char* GetClassStringStatic() { return "Camera"; }
};
