#pragma once
// What the shader asset needs of the modules above it: the built-in resource
// file, where the error shader lives. Filled by the layer that owns the
// built-in resources when it starts; null (the default) finds nothing.

class Object;

struct ShaderServices
{
    /// The built-in resource of that class and file name, loaded; null when
    /// there is none.
    Object* (*findBuiltinResource)(int classID, const char* name) = nullptr;
};

/// Null puts back the empty table. Copied.
void SetShaderServices(const ShaderServices* services);
const ShaderServices& GetShaderServices();
