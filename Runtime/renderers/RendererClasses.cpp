/*
 * Adds the module's ten native classes, renderers as well as the mesh, filter, text and wind
 * classes beside them, to the engine's class list. Each call hands over a class ID and the
 * addresses of two functions of that class; nothing is returned and no state is kept here.
 */
#include "Runtime/renderers/RendererClasses.h"

#include "Runtime/objects/model/RegisterAllClasses.h"
#include "Runtime/renderers/base/Renderer.h"
#include "Runtime/renderers/line/LineRenderer.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshFilter.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/renderers/sprite/SpriteRenderer.h"
#include "Runtime/renderers/textmesh/TextMesh.h"
#include "Runtime/renderers/trail/TrailRenderer.h"
#include "Runtime/renderers/wind/WindZone.h"

// Every line must name one class three times: in the ID, in the RegisterClass_ function and in
// RegisterClassInfo. A new class in this module needs its own line here and its header included
// above.
void RegisterRendererClasses()
{
    AddModuleNativeClass(ClassID(Renderer), &RegisterClass_Renderer, &Renderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Mesh), &RegisterClass_Mesh, &Mesh::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MeshFilter), &RegisterClass_MeshFilter, &MeshFilter::RegisterClassInfo);
    AddModuleNativeClass(ClassID(MeshRenderer), &RegisterClass_MeshRenderer, &MeshRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(SkinnedMeshRenderer), &RegisterClass_SkinnedMeshRenderer,
                         &SkinnedMeshRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(SpriteRenderer), &RegisterClass_SpriteRenderer, &SpriteRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(LineRenderer), &RegisterClass_LineRenderer, &LineRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(TrailRenderer), &RegisterClass_TrailRenderer, &TrailRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(WindZone), &RegisterClass_WindZone, &WindZone::RegisterClassInfo);
    AddModuleNativeClass(ClassID(TextMesh), &RegisterClass_TextMesh, &TextMesh::RegisterClassInfo);
}
