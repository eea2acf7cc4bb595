/*
 * Lets animation curves read and write the blend-shape weights of a skinned mesh renderer.
 * ParseAttribute reduces an attribute text to a hash, BindCurve turns the hash into a channel
 * index of the target's mesh, and the float accessors use that index without another search by
 * name. What a binding needs is kept in the bound curve, so the single instance in g_Binding can
 * serve many curves between registration and release.
 */
#include "Runtime/renderers/skinned/BlendshapePropertyBinding.h"

#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/core/memory/MemoryManager.h"
#include "Runtime/objects/streaming/Crc32.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"

#include <cstdlib>
#include <new>

namespace
{
constexpr const char kAttributePrefix[] = "blendShape.";
constexpr const char kSerializedPrefix[] = "m_BlendShapeWeights.Array.data[";

BlendshapePropertyBinding* g_Binding = nullptr;

// On a match, rest is the offset of the first character after the prefix, 11 for "blendShape.";
// otherwise it is left untouched.
bool StartsWith(const std::string& text, const char* prefix, size_t& rest)
{
    const size_t length = std::char_traits<char>::length(prefix);
    if (text.compare(0, length, prefix) != 0)
        return false;
    rest = length;
    return true;
}

// The cast is unchecked and relies on BindCurve having refused targets of other classes.
SkinnedMeshRenderer& SkinnedRendererOf(const GenericBoundCurve& bound)
{
    return *static_cast<SkinnedMeshRenderer*>(bound.targetObject);
}
} // namespace

float BlendshapePropertyBinding::GetFloatValue(const GenericBoundCurve& bound) const
{
    // The index dates from binding time. If the renderer has since got a mesh with fewer channels,
    // an index past the end reads as 0 here, and SetFloatValue logs an error and changes nothing.
    return SkinnedRendererOf(bound).GetBlendShapeWeight(static_cast<int>(bound.GetValueWord()));
}

void BlendshapePropertyBinding::SetFloatValue(const GenericBoundCurve& bound, float value) const
{
    SkinnedRendererOf(bound).SetBlendShapeWeight(static_cast<int>(bound.GetValueWord()), value);
}

bool BlendshapePropertyBinding::ParseAttribute(const std::string& attribute, bool isPPtrCurve,
                                                GenericBinding& out) const
{
    size_t rest = 0;
    if (isPPtrCurve || !StartsWith(attribute, kAttributePrefix, rest))
        return false;
    // The prefix stays out of the hash, since BindCurve compares it with hashes of bare channel
    // names.
    out.attribute = Crc32End(Crc32Update(Crc32Begin(), attribute.data() + rest, attribute.size() - rest));
    return true;
}

int BlendshapePropertyBinding::BindCurve(Object& target, const GenericBinding& binding, GenericBoundCurve& bound) const
{
    if (!target.IsDerivedFromClassID(ClassID(SkinnedMeshRenderer)))
        return kBindFailed;
    const Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr)
        return kBindFailed;
    const int channel = mesh->GetBlendShapeData().FindChannelByHash(binding.attribute);
    if (channel < 0)
        return kBindFailed;
    bound.SetValueWord(static_cast<UInt32>(channel));
    return kBindFloat;
}

std::string BlendshapePropertyBinding::PropertyPathToAttribute(Object& target, const std::string& path) const
{
    size_t rest = 0;
    if (!StartsWith(path, kSerializedPrefix, rest) || !target.IsDerivedFromClassID(ClassID(SkinnedMeshRenderer)))
        return std::string();
    // Parsing stops at the closing bracket: "2]" gives channel 2, which must exist in the mesh to
    // have a name.
    const int index = std::atoi(path.c_str() + rest);
    const Mesh* mesh = static_cast<SkinnedMeshRenderer&>(target).GetMesh();
    if (mesh == nullptr || index < 0 || index >= mesh->GetBlendShapeChannelCount())
        return std::string();
    return std::string(kAttributePrefix) + mesh->GetBlendShapeData().GetChannelName(index);
}

std::string BlendshapePropertyBinding::AttributeToPropertyPath(const GenericBinding& binding) const
{
    return std::string(kSerializedPrefix) + std::to_string(binding.attribute) + "]";
}

void RegisterBlendshapePropertyBinding()
{
    if (g_Binding != nullptr)
        return;
    // The memory comes from the labelled allocator, so the object is built in place. Its release
    // has to mirror this with an explicit destructor call and FreeLabelled under the same label,
    // not delete.
    void* memory = AllocateLabelled(sizeof(BlendshapePropertyBinding), 16, kMemAnimation, kAllocateOptionNone,
                                    __FILE__, __LINE__);
    if (memory == nullptr)
        return;
    g_Binding = new (memory) BlendshapePropertyBinding();
    GetAnimationBindingCache().RegisterIAnimationBinding(ClassID(SkinnedMeshRenderer), kBlendshapeBindingType,
                                                         g_Binding);
}

void ReleaseBlendshapePropertyBinding()
{
    if (g_Binding == nullptr)
        return;
    // The slot is emptied too: a freed binding must not stay reachable.
    GetAnimationBindingCache().UnregisterIAnimationBinding(kBlendshapeBindingType);
    g_Binding->~BlendshapePropertyBinding();
    FreeLabelled(g_Binding, kMemAnimation);
    g_Binding = nullptr;
}

BlendshapePropertyBinding* GetBlendshapePropertyBinding()
{
    return g_Binding;
}
