/*
 * Turns a list of items into subviews and button rectangles. SetItems swaps the custom views in
 * the view tree, then PlaceButtons computes one rectangle per item; each layout pass computes them
 * again. Buttons have no view of their own: the end of a touch is matched against their
 * rectangles, and the one hit runs its action.
 */
#include "Host/UIKit/Toolbar.h"

#include <algorithm>
#include <utility>

namespace HostUIKit
{
BarButtonItem BarButtonItem::WithSystemItem(SystemItem item, Action action)
{
    BarButtonItem button;
    button.m_SystemItem = item;
    button.m_Action = std::move(action);
    return button;
}

BarButtonItem BarButtonItem::WithCustomView(View* view)
{
    BarButtonItem custom;
    custom.m_CustomView = view;
    return custom;
}

void BarButtonItem::Trigger() const
{
    if (m_Action)
        m_Action();
}

Toolbar::~Toolbar()
{
    // The custom views outlive the bar; they must not point back at it.
    for (const BarButtonItem& item : m_Items)
        if (item.GetCustomView() != nullptr && item.GetCustomView()->GetSuperview() == this)
            item.GetCustomView()->RemoveFromSuperview();
}

void Toolbar::SetItems(std::vector<BarButtonItem> items)
{
    // A view that has since moved to another superview stays there.
    for (const BarButtonItem& item : m_Items)
        if (item.GetCustomView() != nullptr && item.GetCustomView()->GetSuperview() == this)
            item.GetCustomView()->RemoveFromSuperview();
    m_Items = std::move(items);
    for (const BarButtonItem& item : m_Items)
        if (item.GetCustomView() != nullptr)
            AddSubview(item.GetCustomView());
    PlaceButtons();
}

Rect Toolbar::GetItemFrame(std::size_t index) const
{
    // An index past the end gives an empty rectangle.
    if (index >= m_Items.size())
        return Rect{};
    if (m_Items[index].GetCustomView() != nullptr)
        return m_Items[index].GetCustomView()->GetFrame();
    return m_ItemFrames[index];
}

void Toolbar::PlaceButtons()
{
    // With a custom view from x 10 to 210 and two buttons, the buttons start at 220 and 297.
    float x = 0.0f;
    for (const BarButtonItem& item : m_Items)
        if (item.GetCustomView() != nullptr)
        {
            const Rect frame = item.GetCustomView()->GetFrame();
            x = std::max(x, frame.origin.x + frame.size.width);
        }
    const float height = GetBounds().size.height;
    // Custom views keep an empty entry, so both lists share one index.
    m_ItemFrames.assign(m_Items.size(), Rect{});
    for (std::size_t i = 0; i < m_Items.size(); ++i)
    {
        if (m_Items[i].GetCustomView() != nullptr)
            continue;
        x += kButtonSpacing;
        m_ItemFrames[i] = {{x, 0.0f}, {kButtonWidth, height}};
        x += kButtonWidth;
    }
}

void Toolbar::LayoutSubviews()
{
    // The base pass goes first: it may resize custom views, whose right edges PlaceButtons reads.
    View::LayoutSubviews();
    PlaceButtons();
}

void Toolbar::TouchesEnded(const TouchSet& touches, const TouchEvent&)
{
    for (const Touch* touch : touches)
    {
        const Point location = touch->LocationInView(this);
        for (std::size_t i = 0; i < m_Items.size(); ++i)
            if (m_Items[i].GetCustomView() == nullptr && m_ItemFrames[i].Contains(location))
            {
                // The action may change the items; run a copy.
                const BarButtonItem pressed = m_Items[i];
                pressed.Trigger();
                // Leaves both loops, since the action may have replaced the lists they walk.
                return;
            }
    }
}
} // namespace HostUIKit
