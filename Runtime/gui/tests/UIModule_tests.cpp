// The UI module's classes: each made by its class ID under the base the
// class table names, with the serialized layouts of the canvas and the rect
// transform; a renderer leaves its canvas's lists when it goes, a canvas
// lets go of every entry when it is disabled or destroyed.
#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/serialize/SerializeTypes.h"
#include "Runtime/objects/serialize/TypeTreeTransfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Field
{
    const char* name;
    const char* type;
    int byteSize;
    unsigned metaFlags;
};

/// The fields a class adds after those of its base (skip of them).
void ExpectOwnFields(Object& object, size_t skip, const std::vector<Field>& fields)
{
    TypeTree tree;
    GenerateTypeTree(object, tree);
    ASSERT_EQ(tree.m_Children.size(), skip + fields.size());
    auto child = tree.m_Children.begin();
    std::advance(child, skip);
    for (const Field& field : fields)
    {
        EXPECT_EQ(std::string(child->m_Name.c_str()), field.name);
        EXPECT_EQ(std::string(child->m_Type.c_str()), field.type) << field.name;
        EXPECT_EQ(child->m_ByteSize, field.byteSize) << field.name;
        // No field of these classes pads the stream after it.
        EXPECT_EQ(child->m_MetaFlag & ~kAlignBytesFlag, field.metaFlags) << field.name;
        EXPECT_EQ(child->m_MetaFlag & kAlignBytesFlag, 0u) << field.name;
        ++child;
    }
}

TEST(UIModule, EachClassIsMadeByItsIDUnderItsBase)
{
    struct Case
    {
        int classID;
        const char* name;
        int baseClassID;
    } cases[] = {
        {ClassID(UIRenderer), "UIRenderer", ClassID(Component)},
        {ClassID(Canvas), "Canvas", ClassID(Behaviour)},
        {ClassID(RectTransform), "RectTransform", ClassID(Component)},
    };
    for (const Case& c : cases)
    {
        const ClassTypeInfo* info = Object::FindClassTypeInfo(c.classID);
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_EQ(info->className, c.name);
        ASSERT_NE(info->base, nullptr);
        EXPECT_EQ(info->base->classID, c.baseClassID) << c.name;
        EXPECT_FALSE(info->isAbstract);
        Object* made = Object::CreateByClassID(c.classID);
        ASSERT_NE(made, nullptr) << c.name;
        EXPECT_EQ(made->GetClassID(), c.classID);
        DestroyObjectAndFree(made);
    }
}

TEST(UIModule, TheCanvasAndTheRectTransformSerializeTheirLayouts)
{
    UI::Canvas* canvas = ProduceObject<UI::Canvas>();
    // After the component's game object and the behaviour's enabled flag.
    ExpectOwnFields(*canvas, 2,
                    {{"m_Alpha", "float", 4, 0},
                     {"m_RenderMode", "int", 4, 0},
                     {"m_Camera", "PPtr<Camera>", 8, 0x800},
                     {"m_Normals", "bool", 1, 0},
                     {"m_PositionUVs", "bool", 1, 0},
                     {"m_PixelPerfect", "bool", 1, 0}});
    EXPECT_EQ(canvas->GetRenderMode(), 1);
    EXPECT_EQ(canvas->GetAlpha(), 1.0F);
    DestroyObjectAndFree(canvas);

    UI::RectTransform* rect = ProduceObject<UI::RectTransform>();
    ExpectOwnFields(*rect, 1,
                    {{"m_AnchorMin", "Vector2f", 8, 0x200000},
                     {"m_AnchorMax", "Vector2f", 8, 0x200000},
                     {"m_Position", "Vector2f", 8, 0x200000},
                     {"m_SizeDelta", "Vector2f", 8, 0x200000},
                     {"m_Pivot", "Vector2f", 8, 0x200000}});
    EXPECT_EQ(rect->GetSizeDelta().x, 100.0F);
    EXPECT_EQ(rect->GetPivot().y, 0.5F);
    DestroyObjectAndFree(rect);

    UI::UIRenderer* renderer = ProduceObject<UI::UIRenderer>();
    ExpectOwnFields(*renderer, 1, {});
    DestroyObjectAndFree(renderer);
}

TEST(UIModule, RenderersLeaveTheirCanvasAndADisabledCanvasLetsGoOfAll)
{
    UI::Canvas* canvas = ProduceObject<UI::Canvas>();
    UI::UIRenderer* first = ProduceObject<UI::UIRenderer>();
    UI::UIRenderer* second = ProduceObject<UI::UIRenderer>();
    CanvasItemLists& lists = canvas->GetItemLists();
    CanvasItemLists::Add(first->GetEntry(0), lists);
    CanvasItemLists::Add(first->GetEntry(1), lists);
    CanvasItemLists::Add(second->GetEntry(0), lists);

    // A renderer that goes leaves null slots behind; the others keep theirs.
    DestroyObjectAndFree(first);
    ASSERT_EQ(lists.items.size(), 3u);
    EXPECT_EQ(lists.items[0], nullptr);
    EXPECT_EQ(lists.items[1], nullptr);
    EXPECT_EQ(lists.items[2], &second->GetEntry(0));

    canvas->LeaveUpdateManager();
    EXPECT_FALSE(second->GetEntry(0).IsEntered());
    EXPECT_EQ(second->GetEntry(0).index, -1);
    EXPECT_EQ(lists.items.size(), 0u);

    // Entered again, then the canvas goes first: the renderer is let go, not left dangling.
    CanvasItemLists::Add(second->GetEntry(1), lists);
    DestroyObjectAndFree(canvas);
    EXPECT_FALSE(second->GetEntry(1).IsEntered());
    DestroyObjectAndFree(second);
}
} // namespace
