/*
 * Adds the four GUI classes to the module class list with their register functions, then gives the
 * camera the function that draws its GUI layer; cleanup takes that function back and has GUIText
 * drop its default font.
 */
#include "Runtime/gui/RegisterGUI.h"

#include "Runtime/camera/component/Camera.h"
#include "Runtime/gui/elements/GUILayer.h"
#include "Runtime/gui/elements/GUIText.h"
#include "Runtime/gui/elements/GUITexture.h"
#include "Runtime/objects/model/RegisterAllClasses.h"

void InitializeGUI()
{
    AddModuleNativeClass(ClassID(GUIElement), &RegisterClass_GUIElement, &GUIElement::RegisterClassInfo);
    AddModuleNativeClass(ClassID(GUILayer), &RegisterClass_GUILayer, &GUILayer::RegisterClassInfo);
    AddModuleNativeClass(ClassID(GUIText), &RegisterClass_GUIText, &GUIText::RegisterClassInfo);
    AddModuleNativeClass(ClassID(GUITexture), &RegisterClass_GUITexture, &GUITexture::RegisterClassInfo);
    SetCameraGUIRenderer(&RenderCameraGUILayer);
}

void CleanupGUI()
{
    SetCameraGUIRenderer(nullptr);
    GUIText::ForgetDefaultFont();
}
