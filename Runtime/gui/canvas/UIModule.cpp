#include "Runtime/gui/canvas/UIModule.h"

#include "Runtime/gui/canvas/Canvas.h"
#include "Runtime/gui/canvas/RectTransform.h"
#include "Runtime/gui/canvas/UIRenderer.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

namespace UIModule
{
void AddToModuleList()
{
    // The first class's stub registers all three in the module's order; the
    // pass over the remaining classes then finds the other two registered.
    AddModuleNativeClass(ClassID(UIRenderer), &RegisterClasses, &UI::UIRenderer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(RectTransform), &UI::RegisterClass_RectTransform, &UI::RectTransform::RegisterClassInfo);
    AddModuleNativeClass(ClassID(Canvas), &UI::RegisterClass_Canvas, &UI::Canvas::RegisterClassInfo);
}

void RegisterClasses()
{
    UI::RegisterClass_UIRenderer();
    UI::RegisterClass_RectTransform();
    UI::RegisterClass_Canvas();
}
} // namespace UIModule
