#pragma once
// The UI module: the classes of the UI canvas (UIRenderer 222, Canvas 223,
// RectTransform 224) joined to the engine's class registration. Call
// AddToModuleList before the engine registers its classes.

namespace UIModule
{
/// Hands the module's classes to the engine's registration, which then
/// registers them through RegisterClasses; the module has no internal calls.
void AddToModuleList();
/// Registers the class callbacks of UIRenderer, RectTransform and Canvas, in this order.
void RegisterClasses();
} // namespace UIModule
