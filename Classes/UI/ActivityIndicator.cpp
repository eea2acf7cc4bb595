/*
 * Keeps at most one loading indicator in a file-wide owner pointer. ShowActivityIndicator creates
 * it and attaches it to a view, layout passes centre it there, and HideActivityIndicator takes it
 * down and destroys it. The script calls go through the same pair, so they also remove an
 * indicator shown at launch.
 */
#include "Classes/UI/ActivityIndicator.h"

#include "Classes/UI/ShellMainView.h"
#include "Host/UIKit/BundleInfo.h"
#include "Host/UIKit/Screen.h"
#include "Runtime/core/utilities/LogReport.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>

namespace
{
std::unique_ptr<ActivityIndicator> g_Indicator;
} // namespace

ActivityIndicator::ActivityIndicator(int style) : HostUIKit::ActivityIndicatorView(style)
{
}

ActivityIndicator::~ActivityIndicator() = default;

ActivityIndicator* ActivityIndicator::Instance()
{
    return g_Indicator.get();
}

void ActivityIndicator::Show(HostUIKit::View* parent)
{
    // Set before the layout request below, because LayoutSubviews centres only against this
    // pointer.
    _parent = parent;
    if (parent != nullptr)
        parent->AddSubview(this);
    StartAnimating();
    SetNeedsLayout();
}

void ActivityIndicator::LayoutSubviews()
{
    HostUIKit::ActivityIndicatorView::LayoutSubviews();
    // Only while it is still in the view it was shown in: the parent is not owned.
    if (_parent == nullptr || GetSuperview() != _parent)
        return;
    const HostUIKit::Rect bounds = _parent->GetBounds();
    // In bounds of 320 by 480 the centre is (160, 240).
    SetCenter({bounds.size.width * 0.5f, bounds.size.height * 0.5f});
}

void ShowActivityIndicator(HostUIKit::View* parent, int style)
{
    // Without a view to show it in, an indicator would only block the next show.
    if (g_Indicator != nullptr || style < 0 || parent == nullptr)
        return;
    // The owner is filled before Show, so Instance already answers while the view is being
    // attached.
    g_Indicator = std::make_unique<ActivityIndicator>(style);
    g_Indicator->SetContentScaleFactor(HostUIKit::Screen::MainScreen().GetScale());
    g_Indicator->Show(parent);
}

void HideActivityIndicator()
{
    if (g_Indicator == nullptr)
        return;
    g_Indicator->StopAnimating();
    g_Indicator->RemoveFromSuperview();
    // Last, since this destroys the view; the empty owner lets the next show through.
    g_Indicator.reset();
}

int LoadingActivityIndicatorStyleFromBundle()
{
    const nlohmann::json style = HostUIKit::ObjectForInfoDictionaryKey("Velto_LoadingActivityIndicatorStyle");
    // -1 is negative, so ShowActivityIndicator does nothing with it.
    if (style.is_null())
        return -1;
    // Its integer value: a fraction is cut off, and the number may be kept as a text.
    if (style.is_number())
        return static_cast<int>(std::clamp(style.get<double>(), double(INT_MIN), double(INT_MAX)));
    if (style.is_string())
    {
        const std::string& text = style.get_ref<const std::string&>();
        char* end = nullptr;
        const long value = std::strtol(text.c_str(), &end, 10);
        // The whole text must be used up: "2" gives 2, while "2x" stops at the x and ends in the
        // warning.
        if (!text.empty() && end != nullptr && *end == '\0')
            return static_cast<int>(std::clamp(value, long(INT_MIN), long(INT_MAX)));
    }
    WarningString("The bundle's Velto_LoadingActivityIndicatorStyle is not a whole number; no loading indicator");
    return -1;
}

void StartActivityIndicator()
{
    // The setting is read at each call. With no main view yet, nothing is shown.
    ShowActivityIndicator(ShellMainView(), VeltoShowActivityIndicatorOnLoading());
}

void StopActivityIndicator()
{
    HideActivityIndicator();
}
