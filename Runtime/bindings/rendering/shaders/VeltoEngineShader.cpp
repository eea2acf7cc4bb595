// The internal calls of VeltoEngine.Shader: finding shaders, their level of
// detail and queue, and the global shader state (the global property sheet
// and the global keywords).

#include "Runtime/bindings/rendering/RenderBindings.h"
#include "Runtime/bindings/rendering/shaders/ScriptComputeBuffer.h"

#include "Runtime/Mono/runtime/InternalCall.h"
#include "Runtime/Mono/runtime/ScriptingStrings.h"
#include "Runtime/Mono/wrappers/ScriptWrappedNative.h"
#include "Runtime/Mono/wrappers/ScriptingObjectWrapper.h"
#include "Runtime/bindings/shaders/ShaderPropertyNameBinding.h"
#include "Runtime/camera/warmup/ShaderObjectsWarmupSource.h"
#include "Runtime/camera/warmup/ShaderWarmup.h"
#include "Runtime/core/math/ColorRGBAf.h"
#include "Runtime/core/math/Matrix4x4f.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/gfxdevice/GfxDevice.h"
#include "Runtime/player/resources/BuiltinResourceManager.h"
#include "Runtime/shaders/asset/Shader.h"
#include "Runtime/shaders/compute/ComputeBuffer.h"
#include "Runtime/shaders/keywords/GlobalShaderKeywords.h"
#include "Runtime/shaders/keywords/ShaderKeywords.h"
#include "Runtime/shaders/material/VeltoPropertySheet.h"
#include "Runtime/shaders/properties/GlobalProperties.h"
#include "Runtime/shaders/properties/PropertySheet.h"
#include "Runtime/shaders/properties/TexEnv.h"
#include "Runtime/shaders/runtime/RuntimeShader.h"
#include "Runtime/shaders/scriptmapper/ScriptMapper.h"
#include "Runtime/textures/base/Texture.h"

#include <string>

namespace
{
// Used by the calls that belong to one shader. Null means the exception is in raise and the caller
// must return a neutral value; the static calls below have no receiver and leave raise unnamed.
Shader* SelfShader(MonoObject* self, ScriptingRaise& raise)
{
    return ScriptingObjectToObjectOrThrow<Shader>(self, raise);
}

// Looks the name up through the script mapper. Without a mapper the answer is null and neither an
// error nor an exception is given.
MonoObject* Shader_Find(ScriptingRaise&, MonoString* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    return mapper != nullptr ? ObjectToScriptingObject(mapper->FindShader(ScriptingStringArgToStdString(name))) : nullptr;
}

// Searches the built-in resources instead of the script mapper, and asks for the Shader class so
// that a resource of another type with the same name is not what is requested.
MonoObject* Shader_FindBuiltin(ScriptingRaise&, MonoString* name)
{
    // Held in a local so that the c_str() pointer stays valid throughout the lookup.
    const std::string text = ScriptingStringArgToStdString(name);
    return ObjectToScriptingObject(GetBuiltinResourceManager().FindResource(ClassID(Shader), text.c_str()));
}

MonoBoolean Shader_get_isSupported(ScriptingRaise& raise, MonoObject* self)
{
    const Shader* shader = SelfShader(self, raise);
    return shader != nullptr && shader->IsSupported();
}

// Changes state shared by all shaders, in contrast to Material.EnableKeyword, which needs a
// receiver and changes just that material.
void Shader_EnableKeyword(ScriptingRaise&, MonoString* keyword)
{
    EnableGlobalShaderKeyword(ScriptingStringArgToStdString(keyword));
}

void Shader_DisableKeyword(ScriptingRaise&, MonoString* keyword)
{
    DisableGlobalShaderKeyword(ScriptingStringArgToStdString(keyword));
}

// The limit of this one shader; the global limit has its own pair of calls, and neither getter
// here combines the two.
int Shader_get_maximumLOD(ScriptingRaise& raise, MonoObject* self)
{
    const Shader* shader = SelfShader(self, raise);
    return shader != nullptr ? shader->GetMaximumLOD() : 0;
}

void Shader_set_maximumLOD(ScriptingRaise& raise, MonoObject* self, int lod)
{
    if (Shader* shader = SelfShader(self, raise))
        shader->SetMaximumLOD(lod);
}

int Shader_get_globalMaximumLOD(ScriptingRaise&)
{
    return Shader::GetGlobalMaximumLOD();
}

// Static in the managed class too: there is no receiver to check, and the number is passed on
// without a range test.
void Shader_set_globalMaximumLOD(ScriptingRaise&, int lod)
{
    Shader::SetGlobalMaximumLOD(lod);
}

// Reads the queue from the runtime shader. A 0 is also the answer when the receiver raises or when
// the shader has no runtime shader, and in the latter case nothing is raised.
int Shader_get_renderQueue(ScriptingRaise& raise, MonoObject* self)
{
    const Shader* shader = SelfShader(self, raise);
    if (shader == nullptr)
        return 0;
    const Tintora::RuntimeShader* runtime = shader->GetRuntimeShader();
    return runtime != nullptr ? runtime->queue : 0;
}

/// The global sheet; the runtime makes it at start, so a missing one is an engine fault.
Tintora::PropertySheet* GlobalSheet()
{
    Tintora::PropertySheet* sheet = Tintora::GetGlobalProperties();
    if (sheet == nullptr)
        ErrorString("The global shader properties do not exist");
    // Returned even when null, after the error has been logged, so every caller tests it and drops
    // its change.
    return sheet;
}

void Shader_INTERNAL_CALL_SetGlobalColor(ScriptingRaise&, int nameID, const ColorRGBAf* color)
{
    // Stored as given: global colours are not converted between colour spaces.
    if (Tintora::PropertySheet* sheet = GlobalSheet())
        sheet->SetVector(nameID, Vector4f(color->r, color->g, color->b, color->a));
}

// The value goes into the one global sheet and replaces what a previous call stored under the same
// ID.
void Shader_SetGlobalFloat(ScriptingRaise&, int nameID, float value)
{
    if (Tintora::PropertySheet* sheet = GlobalSheet())
        sheet->SetFloat(nameID, value);
}

void Shader_SetGlobalTexture(ScriptingRaise&, int nameID, MonoObject* texture)
{
    // TextureForSheet turns the object into the form the sheet stores. A null texture is let
    // through to it as a null pointer.
    if (Tintora::PropertySheet* sheet = GlobalSheet())
        sheet->SetTexture(nameID, TextureForSheet(ScriptingObjectToObject<Texture>(texture)));
}

void Shader_INTERNAL_CALL_SetGlobalMatrix(ScriptingRaise&, int nameID, const Matrix4x4f* matrix)
{
    // The sheet has no separate matrix call here: a matrix is stored as an array of 16 floats, so
    // the count must match the size of Matrix4x4f.
    if (Tintora::PropertySheet* sheet = GlobalSheet())
        sheet->SetArray(nameID, 16, matrix->GetPtr());
}

// Changes an existing texture entry and never creates one, so a script has to call
// SetGlobalTexture for the name first. For an unknown name the call does nothing and logs nothing.
void Shader_SetGlobalTexGenMode(ScriptingRaise&, MonoString* propertyName, int mode)
{
    Tintora::PropertySheet* sheet = GlobalSheet();
    if (sheet == nullptr)
        return;
    // Only a texture the global sheet holds already takes the mode.
    if (Tintora::TexEnv* texEnv = sheet->FindTexEnv(ScriptingStringToShaderPropertyName(propertyName)))
        texEnv->SetTexGenMode(mode);
}

// Ties a global texture to the matrix property that goes with it. Both names are checked before
// the sheet is fetched, so an empty name is reported as such even when the sheet is missing, and
// just the first empty name is reported.
void Shader_SetGlobalTextureMatrixName(ScriptingRaise&, MonoString* propertyName, MonoString* matrixName)
{
    const std::string property = ScriptingStringArgToStdString(propertyName);
    if (property.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty propertyName");
        return;
    }
    const std::string matrix = ScriptingStringArgToStdString(matrixName);
    if (matrix.empty())
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty matrixName");
        return;
    }
    Tintora::PropertySheet* sheet = GlobalSheet();
    if (sheet == nullptr)
        return;
    // The link is kept as a property ID, not as matrix values, so this call does not need the
    // matrix to have been set. A texture that the sheet does not hold is skipped without a
    // message.
    if (Tintora::TexEnv* texEnv = sheet->FindTexEnv(Tintora::GetPropertyID(property)))
        texEnv->SetMatrixPropertyID(Tintora::GetPropertyID(matrix));
}

// Stores the buffer's handle under the name's ID; as in Material.SetBuffer, the name is resolved
// on each call.
void Shader_SetGlobalBuffer(ScriptingRaise&, MonoString* propertyName, MonoObject* buffer)
{
    if (Tintora::PropertySheet* sheet = GlobalSheet())
        sheet->SetBuffer(ScriptingStringToShaderPropertyName(propertyName), ScriptingComputeBufferHandle(buffer));
}

// Lets a script resolve a name once and reuse the number with the calls that take a nameID. It
// uses the same conversion as the calls here that take a name, so both ways reach the same
// property.
int Shader_PropertyToID(ScriptingRaise&, MonoString* name)
{
    return ScriptingStringToShaderPropertyName(name);
}

void Shader_WarmupAllShaders(ScriptingRaise&)
{
    // Must come before GetGfxDevice below, because the warmup source is built on the device.
    if (!IsGfxDeviceCreated())
    {
        ErrorString("Shaders cannot be warmed up without a graphics device");
        return;
    }
    // A local that lives just for this warmup; it has to outlast the call that reads from it.
    ShaderObjectsWarmupSource source(GetGfxDevice());
    WarmupAllShaders(source);
}
} // namespace

void RegisterShaderInternalCalls(InternalCallRegistrar registrar)
{
// Joins the class prefix and the member literal, so "Find" is registered as
// "VeltoEngine.Shader::Find". Both a wrong letter and a missing entry leave the managed method
// without its native function.
#define VELTO_SHADER_ICALL(member, ...) registrar("VeltoEngine.Shader::" member, __VA_ARGS__)
    VELTO_SHADER_ICALL("Find", InternalCall<&Shader_Find>());
    VELTO_SHADER_ICALL("FindBuiltin", InternalCall<&Shader_FindBuiltin>());
    VELTO_SHADER_ICALL("get_isSupported", InternalCall<&Shader_get_isSupported>());
    VELTO_SHADER_ICALL("EnableKeyword", InternalCall<&Shader_EnableKeyword>());
    VELTO_SHADER_ICALL("DisableKeyword", InternalCall<&Shader_DisableKeyword>());
    VELTO_SHADER_ICALL("get_maximumLOD", InternalCall<&Shader_get_maximumLOD>());
    VELTO_SHADER_ICALL("set_maximumLOD", InternalCall<&Shader_set_maximumLOD>());
    VELTO_SHADER_ICALL("get_globalMaximumLOD", InternalCall<&Shader_get_globalMaximumLOD>());
    VELTO_SHADER_ICALL("set_globalMaximumLOD", InternalCall<&Shader_set_globalMaximumLOD>());
    VELTO_SHADER_ICALL("get_renderQueue", InternalCall<&Shader_get_renderQueue>());
    VELTO_SHADER_ICALL("INTERNAL_CALL_SetGlobalColor", InternalCall<&Shader_INTERNAL_CALL_SetGlobalColor>());
    VELTO_SHADER_ICALL("SetGlobalFloat", InternalCall<&Shader_SetGlobalFloat>());
    VELTO_SHADER_ICALL("SetGlobalTexture", InternalCall<&Shader_SetGlobalTexture>());
    VELTO_SHADER_ICALL("INTERNAL_CALL_SetGlobalMatrix", InternalCall<&Shader_INTERNAL_CALL_SetGlobalMatrix>());
    VELTO_SHADER_ICALL("SetGlobalTexGenMode", InternalCall<&Shader_SetGlobalTexGenMode>());
    VELTO_SHADER_ICALL("SetGlobalTextureMatrixName", InternalCall<&Shader_SetGlobalTextureMatrixName>());
    VELTO_SHADER_ICALL("SetGlobalBuffer", InternalCall<&Shader_SetGlobalBuffer>());
    VELTO_SHADER_ICALL("PropertyToID", InternalCall<&Shader_PropertyToID>());
    VELTO_SHADER_ICALL("WarmupAllShaders", InternalCall<&Shader_WarmupAllShaders>());
#undef VELTO_SHADER_ICALL
}
