#pragma once
// A bar of items: system buttons (Done, Cancel) that run an action when
// tapped, and custom views (a text field) shown as they are. Items are laid
// out from the left: custom views keep their frames, buttons follow the
// rightmost custom view. Main thread only.

#include "Host/UIKit/View.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace HostUIKit
{
class BarButtonItem
{
public:
    /// The platform's system items.
    enum SystemItem
    {
        kSystemItemDone = 0,
        kSystemItemCancel = 1,
    };
    using Action = std::function<void()>;

    static BarButtonItem WithSystemItem(SystemItem item, Action action);
    /// The view is not owned.
    static BarButtonItem WithCustomView(View* view);

    /// Null for a button.
    View* GetCustomView() const { return m_CustomView; }
    /// -1 for a custom view.
    int GetSystemItem() const { return m_SystemItem; }
    /// Runs the action of a button; a custom view has none.
    void Trigger() const;

private:
    int m_SystemItem = -1;
    Action m_Action;
    View* m_CustomView = nullptr;
};

class Toolbar : public View
{
public:
    /// A system button's width and the room before each button, in points.
    static constexpr float kButtonWidth = 67.0f;
    static constexpr float kButtonSpacing = 10.0f;

    explicit Toolbar(const Rect& frame) : View(frame) {}
    ~Toolbar() override;

    /// The custom views of the new items become subviews, those of the old
    /// ones leave; the layout is done at once.
    void SetItems(std::vector<BarButtonItem> items);
    const std::vector<BarButtonItem>& GetItems() const { return m_Items; }
    /// The item's frame in the toolbar (a custom view's own frame).
    Rect GetItemFrame(std::size_t index) const;

    void LayoutSubviews() override;
    /// A touch that ends over a button runs it; touches stop at the bar.
    void TouchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    void TouchesBegan(const TouchSet&, const TouchEvent&) override {}
    void TouchesMoved(const TouchSet&, const TouchEvent&) override {}
    void TouchesCancelled(const TouchSet&, const TouchEvent&) override {}

private:
    void PlaceButtons();

    std::vector<BarButtonItem> m_Items;
    std::vector<Rect> m_ItemFrames;
};
} // namespace HostUIKit
