// Binding curves to objects: state-machine bindings by hash (fields from
// type trees, the active flag, custom bindings), legacy bindings by name
// (the curve-ID set, transforms, materials, compaction), and what may or
// may not be written through them.

#include "Runtime/animation/binding/AnimatorBindings.h"
#include "Runtime/animation/binding/GenericCurveBinding.h"
#include "Runtime/animation/binding/LegacyCurveBinding.h"
#include "Runtime/animation/tests/AnimationTestClasses.h"
#include "Runtime/core/animationbinding/AnimationBindingCache.h"
#include "Runtime/objects/model/GameObject.h"
#include "Runtime/objects/model/Transform.h"
#include "Runtime/renderers/mesh/Mesh.h"
#include "Runtime/renderers/meshrenderer/MeshRenderer.h"
#include "Runtime/renderers/skinned/SkinnedMeshRenderer.h"
#include "Runtime/shaders/material/Material.h"
#include "Runtime/shaders/properties/PropertyNames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <string>
#include <vector>

namespace
{
using animationtest::DestroyHierarchy;
using animationtest::MakeObject;

/// Root "Root" with child "Body" carrying the probe, a mesh renderer and a
/// skinned renderer elsewhere.
struct BindingScene
{
    // Members initialise in the order they are declared: body needs root as its parent, and probe
    // is looked up on body. Reordering them would read a reference before it is bound.
    GameObject& root = MakeObject("Root", {});
    GameObject& body = MakeObject("Body", {ClassID_BindingProbe}, root.GetTransformPtr());
    BindingProbe& probe = *static_cast<BindingProbe*>(body.FindComponentDerivedFrom(ClassID_BindingProbe));
    // Destroying the root takes body and the probe with it, so none of the three references may be
    // used after the scene ends.
    ~BindingScene() { DestroyHierarchy(root); }
};

// Takes the path already hashed, with 0 for the root, but hashes the attribute itself. The class
// ID is narrowed to 16 bits, and the members not set here keep their defaults.
GenericBinding Binding(int classID, const char* attribute, uint32_t path)
{
    GenericBinding binding;
    binding.path = path;
    binding.attribute = ComputeCRC32(attribute);
    binding.classID = static_cast<UInt16>(classID);
    return binding;
}
} // namespace

TEST(GenericCurveBinding, PathHashesFollowTheHierarchyFromTheRoot)
{
    // zlib.crc32(b"Body/Arm") and zlib.crc32(b"Body").
    EXPECT_EQ(ComputeCRC32("Body"), 0x7B9AA48Cu);
    // The flag says the parent is the root, so no slash goes before the name. With false the hash
    // continues as if "/Arm" followed "Body", which lets a walk down the hierarchy hash each path
    // without building the string.
    const uint32_t body = AppendPathHash(0, true, "Body");
    EXPECT_EQ(body, ComputeCRC32("Body"));
    EXPECT_EQ(AppendPathHash(body, false, "Arm"), ComputeCRC32("Body/Arm"));
    EXPECT_EQ(ComputeCRC32(""), 0u);
}

// Each row checks two results, the value type that is returned and the bind type left in the
// record. A failed bind has to report both kBindFailed and kUnbound.
TEST(GenericCurveBinding, FieldsBindByTheHashOfTheirDottedPath)
{
    BindingScene scene;
    const uint32_t body = ComputeCRC32("Body");
    struct Case
    {
        const char* name;
        int classID;
        const char* attribute;
        uint32_t path;
        int valueType;
        int bindType;
    };
    // The transform passed is the body's in every row, so the two m_IsActive rows differ just in
    // their path: hash 0 stands for the root, whose active flag may not be animated. The plain
    // byte fails where the byte marked boolean binds, so the storage size alone does not decide.
    // Class 300 has to fail cleanly instead of indexing past a table.
    const Case cases[] = {
        {"float field", ClassID_BindingProbe, "m_Intensity", body, kBindFloat, kBindFloatField},
        {"colour component", ClassID_BindingProbe, "m_Tint.g", body, kBindFloat, kBindFloatField},
        {"bool field", ClassID_BindingProbe, "m_Flag", body, kBindBool, kBindByteField},
        {"byte marked boolean", ClassID_BindingProbe, "m_Toggle", body, kBindBool, kBindByteField},
        {"plain byte", ClassID_BindingProbe, "m_Count", body, kBindFailed, kUnbound},
        {"field marked not to animate", ClassID_BindingProbe, "m_Locked", body, kBindFailed, kUnbound},
        {"int field", ClassID_BindingProbe, "m_Number", body, kBindFailed, kUnbound},
        {"missing field", ClassID_BindingProbe, "m_Nothing", body, kBindFailed, kUnbound},
        {"missing component", ClassID(MeshRenderer), "m_Enabled", body, kBindFailed, kUnbound},
        {"active flag of a child", ClassID(GameObject), "m_IsActive", body, kBindBool, kBindGameObjectActive},
        {"active flag of the root", ClassID(GameObject), "m_IsActive", 0, kBindFailed, kUnbound},
        {"other game object field", ClassID(GameObject), "m_Layer", body, kBindFailed, kUnbound},
        {"class ID past the tables", 300, "m_Intensity", body, kBindFailed, kUnbound},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GenericBoundCurve bound;
        // A value no bind is expected to leave behind, so a failing row proves that the record was
        // reset to kUnbound and not merely left alone.
        bound.bindType = 99;
        EXPECT_EQ(BindGenericFloat(Binding(c.classID, c.attribute, c.path), *scene.body.GetTransformPtr(), bound),
                  c.valueType);
        EXPECT_EQ(bound.bindType, c.bindType);
    }

    // Animator curves drive the animator's own values and leave the record.
    GenericBoundCurve untouched;
    untouched.bindType = 99;
    EXPECT_EQ(BindGenericFloat(Binding(ClassID(Animator), "Speed", 0), *scene.root.GetTransformPtr(), untouched),
              kBindFloat);
    EXPECT_EQ(untouched.bindType, 99);
}

// Binds five records once, then writes through them and reads the object's own members, which
// shows that each record points at the right place and converts the float correctly.
TEST(GenericCurveBinding, WritesReachTheFieldsAndBytesThresholdAtAThousandth)
{
    BindingScene scene;
    Transform& body = *scene.body.GetTransformPtr();
    const uint32_t path = ComputeCRC32("Body");
    GenericBoundCurve intensity, tint, flag, toggle, active;
    ASSERT_EQ(BindGenericFloat(Binding(ClassID_BindingProbe, "m_Intensity", path), body, intensity), kBindFloat);
    ASSERT_EQ(BindGenericFloat(Binding(ClassID_BindingProbe, "m_Tint.a", path), body, tint), kBindFloat);
    ASSERT_EQ(BindGenericFloat(Binding(ClassID_BindingProbe, "m_Flag", path), body, flag), kBindBool);
    ASSERT_EQ(BindGenericFloat(Binding(ClassID_BindingProbe, "m_Toggle", path), body, toggle), kBindBool);
    ASSERT_EQ(BindGenericFloat(Binding(ClassID(GameObject), "m_IsActive", path), body, active), kBindBool);

    SetBoundCurveFloatValue(intensity, 2.5f);
    SetBoundCurveFloatValue(tint, 0.25f);
    EXPECT_EQ(scene.probe.m_Intensity, 2.5f);
    EXPECT_EQ(scene.probe.m_Tint.a, 0.25f);
    // Writing the alpha must leave the red component alone, since each component is bound as a
    // float of its own.
    EXPECT_EQ(scene.probe.m_Tint.r, 0.0f);
    EXPECT_EQ(GetBoundCurveFloatValue(intensity), 2.5f);

    struct Case
    {
        float value;
        UInt8 stored;
    };
    // The magnitude is compared, and strictly: 0.0005 is below 0.001 and stores 0, -0.002 has
    // magnitude 0.002 and stores 1, and 0.001 itself still stores 0. A value of 3 stores 1, not 3,
    // so the byte stays a valid boolean.
    for (const Case& c : {Case{0.0005f, 0}, Case{-0.002f, 1}, Case{0.001f, 0}, Case{3.0f, 1}})
    {
        SCOPED_TRACE(c.value);
        SetBoundCurveFloatValue(flag, c.value);
        SetBoundCurveFloatValue(toggle, c.value);
        EXPECT_EQ(static_cast<UInt8>(scene.probe.m_Flag), c.stored);
        EXPECT_EQ(scene.probe.m_Toggle, c.stored);
        EXPECT_EQ(GetBoundCurveFloatValue(toggle), static_cast<float>(c.stored));
    }
    // The byte next to the flag is untouched.
    EXPECT_EQ(scene.probe.m_Count, 0);

    // The active flag follows the same threshold, but the result is checked through the object,
    // since activation is a state of the GameObject and not a byte of the probe.
    SetBoundCurveFloatValue(active, 0.0005f);
    EXPECT_FALSE(scene.body.IsSelfActive());
    EXPECT_EQ(GetBoundCurveFloatValue(active), 0.0f);
    SetBoundCurveFloatValue(active, 1.0f);
    EXPECT_TRUE(scene.body.IsSelfActive());

    // The counter stands at 1 after this single call despite all the writes above, so the setter
    // does not notify. Whoever writes bound values has to notify the object afterwards.
    NotifyAnimatedObject(scene.probe);
    EXPECT_EQ(scene.probe.m_AwakeFromAnimation, 1);
}

TEST(GenericCurveBinding, ClassTablesAreKeptPerExactClass)
{
    // A field of a derived class found on one renderer must not be written
    // into a renderer of another class under the same bound class.
    GameObject& root = MakeObject("Root", {});
    GameObject& skinned = MakeObject("Skin", {ClassID(SkinnedMeshRenderer)}, root.GetTransformPtr());
    GameObject& plain = MakeObject("Plain", {ClassID(MeshRenderer)}, root.GetTransformPtr());
    // Counts are compared with this starting value because tables may already exist when the test
    // begins.
    size_t classTablesBefore = 0, scripts = 0;
    GetPropertyTableCounts(classTablesBefore, scripts);

    GenericBoundCurve onSkin, onPlain, shadowsSkin, shadowsPlain;
    // The skinned renderer goes first on purpose. Its field is now in a table, and the next bind
    // names the same class, Renderer, with the same attribute. Were tables kept by the bound
    // class, that bind would succeed with a place that a MeshRenderer does not have.
    EXPECT_EQ(BindGenericFloat(Binding(ClassID(Renderer), "m_UpdateWhenOffscreen", ComputeCRC32("Skin")),
                               *skinned.GetTransformPtr(), onSkin),
              kBindBool);
    EXPECT_EQ(BindGenericFloat(Binding(ClassID(Renderer), "m_UpdateWhenOffscreen", ComputeCRC32("Plain")),
                               *plain.GetTransformPtr(), onPlain),
              kBindFailed);
    // A field both classes have binds on each at its own place.
    EXPECT_EQ(BindGenericFloat(Binding(ClassID(Renderer), "m_CastShadows", ComputeCRC32("Skin")),
                               *skinned.GetTransformPtr(), shadowsSkin),
              kBindBool);
    EXPECT_EQ(BindGenericFloat(Binding(ClassID(Renderer), "m_CastShadows", ComputeCRC32("Plain")),
                               *plain.GetTransformPtr(), shadowsPlain),
              kBindBool);
    // Writes through the plain renderer's record and reads back through the renderer, so a place
    // taken from the other class's layout would show up here.
    SetBoundCurveFloatValue(shadowsPlain, 0.0f);
    EXPECT_FALSE(static_cast<Renderer*>(plain.FindComponentDerivedFrom(ClassID(Renderer)))->GetCastShadows());

    size_t classTablesAfter = 0;
    GetPropertyTableCounts(classTablesAfter, scripts);
    // Two exact classes were bound, so at most two tables are new. The lower bound of one leaves
    // room for one of them having been there before.
    EXPECT_LE(classTablesAfter, classTablesBefore + 2);
    EXPECT_GE(classTablesAfter, classTablesBefore + 1);

    // A second object of a class shares the table built from the first.
    GameObject& second = MakeObject("Second", {ClassID(MeshRenderer)}, root.GetTransformPtr());
    GenericBoundCurve onSecond;
    EXPECT_EQ(BindGenericFloat(Binding(ClassID(Renderer), "m_CastShadows", ComputeCRC32("Second")),
                               *second.GetTransformPtr(), onSecond),
              kBindBool);
    size_t classTablesLast = 0;
    GetPropertyTableCounts(classTablesLast, scripts);
    // No growth at all: another MeshRenderer finds the existing table, so the cost of building one
    // is paid per class and not per object.
    EXPECT_EQ(classTablesLast, classTablesAfter);
    DestroyHierarchy(root);
}

// Sets up one skinned renderer that offers a blend shape and two material slots, then sends each
// attribute through the same steps: parse it with its custom binding, complete the record, bind
// it, and write through it where the type has a check.
TEST(GenericCurveBinding, CustomBindingsBindTheirOwnAttributes)
{
    GameObject& root = MakeObject("Root", {});
    GameObject& skin = MakeObject("Skin", {ClassID(SkinnedMeshRenderer)}, root.GetTransformPtr());
    SkinnedMeshRenderer& renderer = *static_cast<SkinnedMeshRenderer*>(skin.FindComponentDerivedFrom(ClassID(SkinnedMeshRenderer)));
    Mesh* mesh = ProduceObject<Mesh>();
    mesh->ResizeVertices(3, 1u);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    shapes.shapes.push_back(MeshBlendShape());
    shapes.fullWeights.push_back(100.0f);
    // The smallest usable blend shape: one channel with one frame, whose full weight is 100. The
    // name and its hash are filled in separately here, so they have to agree.
    MeshBlendShapeChannel channel;
    channel.name = "Smile";
    channel.nameHash = ComputeCRC32("Smile");
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    renderer.SetMesh(mesh);
    Material* first = ProduceObject<Material>();
    Material* second = ProduceObject<Material>();
    // Two slots are needed so that the attribute with data[1] names a slot that exists.
    renderer.SetMaterialCount(2);
    renderer.SetMaterial(first, 0);
    renderer.SetMaterial(second, 1);

    struct Case
    {
        const char* name;
        int customType;
        const char* attribute;
        bool isPPtr;
        int valueType;
    };
    // The missing blend shape still has to parse; it fails at bind time, when the mesh is known.
    // For the material slot, the value type on success is the class ID of the referenced object
    // and not one of the kBind codes.
    const Case cases[] = {
        {"blend shape", 20, "blendShape.Smile", false, kBindFloat},
        {"missing blend shape", 20, "blendShape.Frown", false, kBindFailed},
        {"material slot", 21, "m_Materials.Array.data[1]", true, ClassID(Material)},
        {"material property", 22, "material._Color.a", false, kBindFloat},
    };
    AnimationBindingCache& cache = GetAnimationBindingCache();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GenericBinding binding;
        // Parsing fills in the attribute's part of the binding. The path, class, custom type and
        // reference flag are the caller's to set, as the lines below do.
        ASSERT_TRUE(cache.GetCustomBinding(c.customType)->ParseAttribute(c.attribute, c.isPPtr, binding));
        binding.path = ComputeCRC32("Skin");
        // Blend shapes are bound on the skinned class itself, while the material types use the
        // base class Renderer.
        binding.classID = static_cast<UInt16>(c.customType == 20 ? ClassID(SkinnedMeshRenderer) : ClassID(Renderer));
        binding.customType = static_cast<UInt8>(c.customType);
        binding.isPPtrCurve = c.isPPtr ? 1 : 0;
        GenericBoundCurve bound;
        const int type = c.isPPtr ? BindGenericPPtr(binding, *skin.GetTransformPtr(), bound)
                                  : BindGenericFloat(binding, *skin.GetTransformPtr(), bound);
        EXPECT_EQ(type, c.valueType);
        if (type == kBindFailed)
            continue;
        // For custom bindings the record's bind type is the custom type number itself, 20, 21 or
        // 22 here, and not a kBind field code.
        EXPECT_EQ(bound.bindType, c.customType);
        if (c.customType == 20)
        {
            SetBoundCurveFloatValue(bound, 40.0f);
            EXPECT_EQ(renderer.GetBlendShapeWeight(0), 40.0f);
        }
        if (c.customType == 21)
        {
            // Slot 1 held the second material until now, so reading back the first one's instance
            // ID proves that the write replaced it.
            SetBoundCurvePPtrValue(bound, first->GetInstanceID());
            EXPECT_EQ(GetBoundCurvePPtrValue(bound), first->GetInstanceID());
        }
    }

    // A custom type nothing registered, and object references without one.
    GenericBinding unregistered = Binding(ClassID(Renderer), "m_Enabled", ComputeCRC32("Skin"));
    // An unknown custom type must fail the bind. It may not fall back to binding m_Enabled as an
    // ordinary field.
    unregistered.customType = 19;
    GenericBoundCurve bound;
    EXPECT_EQ(BindGenericFloat(unregistered, *skin.GetTransformPtr(), bound), kBindFailed);
    unregistered.customType = 0;
    EXPECT_EQ(BindGenericPPtr(unregistered, *skin.GetTransformPtr(), bound), kBindFailed);

    // The renderer goes before the mesh and materials it refers to. Those three are not part of
    // the hierarchy, so each is freed on its own.
    DestroyHierarchy(root);
    DestroyObjectAndFree(mesh);
    DestroyObjectAndFree(first);
    DestroyObjectAndFree(second);
}

// Legacy binding.

TEST(LegacyCurveBinding, CurveIDHashesTakeCharactersAsSigned)
{
    // Python: ELF with c - 256 for bytes above 127, ^ 4, at least 2.
    EXPECT_EQ(ComputeCurveIDHash("", ""), 4u);
    // Path and attribute go into the hash, the class ID does not. Curves that differ just in class
    // therefore collide, and the set has to compare the full ID.
    EXPECT_EQ(ComputeCurveIDHash("Body", "m_LocalPosition"), 0x05DD2BD3u);
    // U+00E9 in UTF-8; taken unsigned it would hash to 0xCDD.
    EXPECT_EQ(ComputeCurveIDHash("\xC3\xA9", ""), 0x0FFFF22Du);
}

// Runs one set through its whole life: growth past its first table, a hash collision, mass erasure
// and shrinking. The index handed out on insertion must survive all of it, because bound records
// are found by it.
TEST(LegacyCurveBinding, TheSetKeepsInsertionIndicesThroughGrowthAndErasure)
{
    CurveIDSet set;
    EXPECT_EQ(set.GetBucketCount(), 2048u);
    // All strings are built before the first c_str() is taken. Growing the vector later would move
    // the strings and could leave earlier pointers dangling.
    std::vector<std::string> paths;
    for (int i = 0; i < 3000; ++i)
        paths.push_back("Bone" + std::to_string(i));
    for (int i = 0; i < 3000; ++i)
    {
        CurveID id;
        id.path = paths[i].c_str();
        id.classID = ClassID(Transform);
        id.attribute = "m_LocalPosition";
        // The hash is stored in the ID, so it has to be computed after the path and attribute are
        // set and before the ID is used with the set.
        ComputeCurveIDHash(id);
        ASSERT_EQ(set.Insert(id), i);
        // Inserting an equal ID again returns the index of the existing entry and adds nothing,
        // which is why the size is 3000 and not 6000 below.
        ASSERT_EQ(set.Insert(id), i);
    }
    EXPECT_EQ(set.GetSize(), 3000u);
    // The 3000 entries outgrew the initial 2048 buckets, and the table ends at four times that
    // size.
    EXPECT_EQ(set.GetBucketCount(), 8192u);

    // Same names, another class: the same hash, another entry.
    CurveID other;
    other.path = paths[7].c_str();
    other.classID = ClassID(GameObject);
    other.attribute = "m_LocalPosition";
    ComputeCurveIDHash(other);
    // The new entry takes the next index, 3000, even though its hash equals that of Bone7's
    // Transform entry at index 7.
    EXPECT_EQ(set.Insert(other), 3000);

    // Leaves 101 of the 3001 entries: Bone2900 to Bone2999 and the GameObject entry for Bone7.
    // Erasing Bone7's Transform entry must not take that one with it, although the hashes match.
    for (int i = 0; i < 2900; ++i)
    {
        CurveID id;
        id.path = paths[i].c_str();
        id.classID = ClassID(Transform);
        id.attribute = "m_LocalPosition";
        ComputeCurveIDHash(id);
        ASSERT_TRUE(set.Erase(id));
        ASSERT_EQ(set.Find(id), nullptr);
    }
    set.ShrinkIfSparse();
    EXPECT_EQ(set.GetSize(), 101u);
    EXPECT_EQ(set.GetBucketCount(), 256u);
    CurveID last;
    last.path = paths[2999].c_str();
    last.classID = ClassID(Transform);
    last.attribute = "m_LocalPosition";
    ComputeCurveIDHash(last);
    ASSERT_NE(set.Find(last), nullptr);
    // The index is still 2999 with just 101 entries left. Neither erasing nor shrinking renumbers,
    // so an index can be far larger than the size.
    EXPECT_EQ(set.Find(last)->index, 2999);
}

// The attribute is an optional slot in brackets, a dot, the property name and an optional
// component. The test first checks how these are packed, then what a write does when the slot does
// not exist.
TEST(LegacyCurveBinding, MaterialAttributesNameSlotPropertyAndComponent)
{
    GameObject& root = MakeObject("Root", {ClassID(MeshRenderer)});
    Renderer& renderer = *static_cast<Renderer*>(root.FindComponentDerivedFrom(ClassID(Renderer)));
    const uint32_t color = static_cast<uint32_t>(Tintora::GetPropertyID("_Color"));
    const uint32_t texture = static_cast<uint32_t>(Tintora::GetPropertyID("_MainTex"));
    const uint32_t gloss = static_cast<uint32_t>(Tintora::GetPropertyID("_Glossiness"));
    struct Case
    {
        const char* attribute;
        bool binds;
        uint32_t bindType;
        uintptr_t index;
    };
    // The bind type packs the component from bit 28, the property ID from bit 4 and the kind in
    // the low bits. "[1]._Color.a" gives component 3 and slot 1; ".w" names the same component as
    // ".a". For textures, scale x is component 0 and offset y is component 3. In the rejected
    // rows, a slot that is empty, not a number, negative or too large for 32 bits must fail and
    // not wrap to some other slot.
    const Case cases[] = {
        {"[1]._Color.a", true, (3u << 28) | (color << 4) | kLegacyMaterialColor, 1},
        {"_Color.r", true, (0u << 28) | (color << 4) | kLegacyMaterialColor, 0},
        {"_Color.w", true, (3u << 28) | (color << 4) | kLegacyMaterialColor, 0},
        {"_MainTex.s.x", true, (0u << 28) | (texture << 4) | kLegacyMaterialScaleOffset, 0},
        {"_MainTex.o.y", true, (3u << 28) | (texture << 4) | kLegacyMaterialScaleOffset, 0},
        {"_Glossiness", true, (gloss << 4) | kLegacyMaterialFloat, 0},
        {"_Color.rx", false, 0, 0},
        {"_Color.q", false, 0, 0},
        {"[1]_Color", false, 0, 0},
        {"[]._Color.a", false, 0, 0},
        {"[x]._Color.a", false, 0, 0},
        {"[99999999999]._Color.a", false, 0, 0},
        {"[-1]._Color.a", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attribute);
        // Both outputs start out non-zero because the rejected rows expect zero in them: a failed
        // parse must clear what it was given.
        void* value = reinterpret_cast<void*>(1);
        uint32_t bindType = 1;
        EXPECT_EQ(BindLegacyCurveAttribute(ClassID(Material), renderer, c.attribute, value, bindType), c.binds);
        EXPECT_EQ(bindType, c.bindType);
        // For a material the value pointer carries the slot number and not an address, so it must
        // never be dereferenced.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(value), c.index);
    }

    // Slot 1 of a renderer with one material writes nothing.
    Material* material = ProduceObject<Material>();
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(material, 0);
    CurveID id;
    id.classID = ClassID(Material);
    id.attribute = "[1]._Color.a";
    ComputeCurveIDHash(id);
    BoundCurve bound;
    // Binding succeeds although the renderer has one material and slot 1 is past the end. The slot
    // is checked at the write, which is where a slot count that changed after binding would
    // matter.
    ASSERT_TRUE(BindLegacyCurve(id, *root.GetTransformPtr(), bound));
    // The record targets the renderer and not the material, since the material is looked up
    // through its slot.
    EXPECT_EQ(bound.targetObject, &renderer);
    EXPECT_FALSE(SetLegacyBoundCurveFloat(bound, 0.5f));
    DestroyHierarchy(root);
    DestroyObjectAndFree(material);
}

// Follows the legacy order of steps: collect the curve IDs, bind them all, drop the failures, then
// write. Each step depends on indices agreeing between the set and the bound array.
TEST(LegacyCurveBinding, TheSetBindsCompactsAndFindsTheAffectedRoots)
{
    GameObject& root = MakeObject("Root", {});
    GameObject& arm = MakeObject("Arm", {ClassID_BindingProbe}, root.GetTransformPtr());
    GameObject& hand = MakeObject("Hand", {}, arm.GetTransformPtr());
    GameObject& leg = MakeObject("Leg", {}, root.GetTransformPtr());
    BindingProbe& probe = *static_cast<BindingProbe*>(arm.FindComponentDerivedFrom(ClassID_BindingProbe));

    struct Curve
    {
        const char* path;
        int classID;
        const char* attribute;
        bool kept;
        uint32_t bindType;
    };
    // The kept column says which curves survive compaction, five of the eight. The others fail for
    // a missing object, a plain byte field and an attribute that does not bind, and their bind
    // type of 0 is never compared.
    const Curve curves[] = {
        {"Arm", ClassID(Transform), "m_LocalPosition", true, kLegacyPosition},
        {"Missing", ClassID(Transform), "m_LocalScale", false, 0},
        {"Arm/Hand", ClassID(Transform), "m_LocalRotation", true, kLegacyRotation},
        {"Arm", ClassID_BindingProbe, "m_Tint.b", true, kLegacyFloat},
        {"Arm", ClassID_BindingProbe, "m_Toggle", true, kLegacyBool},
        {"Arm", ClassID_BindingProbe, "m_Count", false, 0},
        {"Leg", ClassID(GameObject), "m_IsActive", true, kLegacyGameObjectActive},
        {"Leg", ClassID(Transform), "m_LocalEulerAngles", false, 0},
    };
    CurveIDSet set;
    for (const Curve& curve : curves)
    {
        CurveID id;
        id.path = curve.path;
        id.classID = curve.classID;
        id.attribute = curve.attribute;
        ComputeCurveIDHash(id);
        set.Insert(id);
    }
    dynamic_array<BoundCurve> bound(kMemAnimation);
    LegacyAffectedTransforms affected;
    BindLegacyCurveSet(set, *root.GetTransformPtr(), bound, affected);
    // There is one record per curve, failed ones included, so at this stage a curve's index in the
    // set is also its place in the array.
    ASSERT_EQ(bound.size(), std::size(curves));
    // Arm is animated; Hand below it is not listed on its own.
    ASSERT_EQ(affected.roots.size(), 1u);
    EXPECT_EQ(affected.roots[0], arm.GetTransformPtr());
    // The two bits come from the position and rotation curves. The scale curve found no object, so
    // it adds none. Leg is missing from the roots above because its one bound curve sets the
    // active flag and moves nothing.
    EXPECT_EQ(affected.changedMask, 1 | 2);

    // Has to change the set and the array together: failed curves leave both, and the remaining
    // IDs are renumbered to match the closed-up records.
    CompactLegacyBindings(set, bound);
    EXPECT_EQ(bound.size(), 5u);
    EXPECT_EQ(set.GetSize(), 5u);
    int expectedIndex = 0;
    for (const Curve& curve : curves)
    {
        SCOPED_TRACE(curve.attribute);
        CurveID id;
        id.path = curve.path;
        id.classID = curve.classID;
        id.attribute = curve.attribute;
        ComputeCurveIDHash(id);
        const CurveID* found = set.Find(id);
        ASSERT_EQ(found != nullptr, curve.kept);
        if (!curve.kept)
            continue;
        // The counter advances on kept rows alone, so this also checks that compaction keeps the
        // order: old indices 0, 2, 3, 4 and 6 become 0 to 4.
        EXPECT_EQ(found->index, expectedIndex++);
        EXPECT_EQ(bound[found->index].bindType, curve.bindType);
    }

    // Writes through the kept records.
    for (const BoundCurve& record : bound)
    {
        if (record.bindType == kLegacyFloat)
        {
            EXPECT_TRUE(SetLegacyBoundCurveFloat(record, 0.75f));
        }
        else if (record.bindType == kLegacyBool)
        {
            // Negative, but its magnitude is above the 0.001 threshold, so m_Toggle must read 1
            // afterwards.
            EXPECT_TRUE(SetLegacyBoundCurveFloat(record, -0.5f));
        }
        else if (record.bindType == kLegacyGameObjectActive)
        {
            // Below the threshold, so it counts as false and switches Leg off.
            EXPECT_TRUE(SetLegacyBoundCurveFloat(record, 0.0005f));
        }
        else if (record.bindType == kLegacyPosition)
        {
            // A position is not a single float, so the float setter must refuse the record and
            // return false instead of writing one component.
            EXPECT_FALSE(SetLegacyBoundCurveFloat(record, 1.0f));
        }
    }
    EXPECT_EQ(probe.m_Tint.b, 0.75f);
    EXPECT_EQ(probe.m_Toggle, 1);
    EXPECT_FALSE(leg.IsSelfActive());
    (void)hand;
    DestroyHierarchy(root);
}

// Animator write-back.

namespace
{
/// Set bindings made by hand: transform values and floats, no clips.
struct HandMadeSet
{
    sarvel::memory::ChainedAllocator allocator{4096};
    std::vector<TransformBinding> transforms;
    std::vector<GenericBinding> floats;
    // Holds raw pointers into the two vectors above, so those must not grow or be reassigned while
    // the bindings are in use.
    AnimationSetBindings bindings;

    // Moves the lists into the members first and points the bindings at the members, not at the
    // parameters, which are gone when the constructor returns.
    HandMadeSet(std::vector<TransformBinding> t, std::vector<GenericBinding> f) : transforms(std::move(t)), floats(std::move(f))
    {
        sarvel::ControllerConstant controller;
        AnimationSet* set = CreateAnimationSet(controller, 0, allocator);
        // The value types are listed with the floats first and the transform values after them,
        // each in binding order. The order has to match the binding lists, because a binding finds
        // its value by counting through its type's group.
        std::vector<uint32_t> types(floats.size(), sarvel::kFloatType);
        // Attribute 1 becomes a position, 2 a quaternion, and whatever else is given a scale.
        for (const TransformBinding& binding : transforms)
            types.push_back(binding.attribute == 1 ? sarvel::kPositionType
                            : binding.attribute == 2 ? sarvel::kQuaternionType
                                                     : sarvel::kScaleType);
        set->m_ValueArrayConstant =
            sarvel::CreateValueArrayConstant(types.data(), static_cast<uint32_t>(types.size()), allocator);
        bindings.floatBindingCount = static_cast<uint32_t>(floats.size());
        bindings.floatBindings = floats.data();
        bindings.transformBindingCount = static_cast<uint32_t>(transforms.size());
        bindings.animatedTransformCount = bindings.transformBindingCount;
        bindings.transformBindings = transforms.data();
        bindings.animationSet = set;
    }
    // Runs before the members are destroyed, so the allocator is still alive to take the set back.
    ~HandMadeSet() { DestroyAnimationSet(bindings.animationSet, allocator); }
};
} // namespace

// Checks the write-back in three stages: what gets bound, what each write function changes, and
// what remains of the records once some of their objects have been destroyed.
TEST(AnimatorBindings, WritesSkipTheRootAndObjectsDestroyedSinceBinding)
{
    GameObject& root = MakeObject("Root", {});
    GameObject& arm = MakeObject("Arm", {ClassID_BindingProbe}, root.GetTransformPtr());
    GameObject& hand = MakeObject("Hand", {}, arm.GetTransformPtr());
    GameObject& leg = MakeObject("Leg", {ClassID_BindingProbe}, root.GetTransformPtr());
    BindingProbe& armProbe = *static_cast<BindingProbe*>(arm.FindComponentDerivedFrom(ClassID_BindingProbe));
    // The last entry of each list names a path that does not exist, to show that it keeps its slot
    // without being written. Path 0 is the root.
    HandMadeSet set({{0, 1}, {ComputeCRC32("Arm"), 1}, {ComputeCRC32("Arm/Hand"), 2}, {ComputeCRC32("Missing"), 3}},
                    {Binding(ClassID_BindingProbe, "m_Intensity", ComputeCRC32("Arm")),
                     Binding(ClassID_BindingProbe, "m_Tint.r", ComputeCRC32("Arm")),
                     Binding(ClassID_BindingProbe, "m_Intensity", ComputeCRC32("Leg")),
                     Binding(ClassID_BindingProbe, "m_Intensity", ComputeCRC32("Nowhere"))});
    AnimatorGenericBindings* bindings =
        CreateAnimatorGenericBindings(set.bindings, *root.GetTransformPtr(), nullptr, nullptr, false, set.allocator);
    ASSERT_EQ(bindings->boundTransformCount, 4u);
    // The position with path 0 is the first of its group, giving 0. No rotation is bound to the
    // root, which gives -1.
    EXPECT_EQ(bindings->rootPositionIndex, 0);
    EXPECT_EQ(bindings->rootRotationIndex, -1);
    // Position and rotation contribute 1 and 2. The scale binding has no object, so its bit stays
    // out.
    EXPECT_EQ(bindings->transformChangedMask, 3);
    // An unresolved binding stays as a null entry and is not removed, so the entries keep their
    // places relative to the binding list.
    EXPECT_EQ(bindings->boundTransforms[3].transform, nullptr);
    EXPECT_EQ(bindings->floats[3].bindType, kUnbound);

    sarvel::ValueArray& values = *bindings->defaults.values;
    // Values are addressed by their slot within the group: position 0 is the root's, position 1 is
    // Arm's, and the first quaternion is Hand's, although it is the third transform binding.
    values.m_PositionValues.Get()[0] = sarvel::float4(5, 6, 7, 0);
    values.m_PositionValues.Get()[1] = sarvel::float4(1, 2, 3, 0);
    // Deliberately not of unit length. The length is the square root of 8, about 2.83, so after
    // normalising both components become 2 / 2.83, about 0.707, which is the root of 0.5 expected
    // below.
    values.m_QuaternionValues.Get()[0] = sarvel::float4(0, 0, 2, 2);
    values.m_FloatValues.Get()[0] = 4.0f;
    values.m_FloatValues.Get()[1] = 0.5f;
    values.m_FloatValues.Get()[2] = 8.0f;
    // Passing the root transform excludes it: it stays at the origin while Arm moves. The root's
    // own value is applied by the separate WriteRootTransform call further down.
    WriteBoundTransforms(*bindings, values, root.GetTransformPtr());
    EXPECT_EQ(root.GetTransformPtr()->GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(arm.GetTransformPtr()->GetLocalPosition(), Vector3f(1, 2, 3));
    const Quaternionf& q = hand.GetTransformPtr()->GetLocalRotation();
    EXPECT_NEAR(q.z, std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(q.w, std::sqrt(0.5f), 1e-6f);
    WriteRootTransform(*bindings, values, *root.GetTransformPtr());
    EXPECT_EQ(root.GetTransformPtr()->GetLocalPosition(), Vector3f(5, 6, 7));

    // Two fields of one object: one notification for the run of them.
    WriteBoundFloats(*bindings, values);
    EXPECT_EQ(armProbe.m_Intensity, 4.0f);
    EXPECT_EQ(armProbe.m_Tint.r, 0.5f);
    EXPECT_EQ(armProbe.m_AwakeFromAnimation, 1);

    // Destroyed since binding: later writes skip them.
    DestroyHierarchy(hand);
    DestroyHierarchy(leg);
    // Destroying the object cleared the entry straight away, without any call on the bindings. The
    // null is what later writes test for, so no pointer to a freed object remains.
    EXPECT_EQ(bindings->boundTransforms[2].transform, nullptr);
    EXPECT_EQ(bindings->floats[2].bindType, kUnbound);
    WriteBoundTransforms(*bindings, values, nullptr);
    // Leg's float is now unbound and is skipped. Arm's two fields are written again and bring one
    // more notification, taking its counter from 1 to 2.
    WriteBoundFloats(*bindings, values);
    NotifyBoundTransforms(*root.GetTransformPtr(), *bindings, nullptr, true);
    EXPECT_EQ(armProbe.m_AwakeFromAnimation, 2);

    // The bindings go while Root and Arm are still alive, so their callbacks can be removed from
    // those objects. It also has to happen before the set leaves scope, because the record's
    // memory comes from the set's allocator.
    DestroyAnimatorGenericBindings(bindings, set.allocator);
    // The callbacks left with the record: destroying now touches nothing.
    DestroyHierarchy(root);
}
