/*
 * Looks up titles, falling back to state 0 and then to an empty string, and runs the stored
 * actions whose event mask shares a bit with the events sent.
 */
#include "Host/WebView/Button.h"

namespace HostWebView
{
std::string Button::GetTitle(int controlState) const
{
    if (const auto found = m_Titles.find(controlState); found != m_Titles.end())
        return found->second;
    const auto normal = m_Titles.find(0);
    return normal == m_Titles.end() ? std::string() : normal->second;
}

void Button::AddTarget(std::function<void(Button&)> action, unsigned controlEvents)
{
    m_Targets.push_back({std::move(action), controlEvents});
}

void Button::SendActions(unsigned controlEvents)
{
    // An action may remove the button from its window, or add targets.
    const std::vector<Target> targets = m_Targets;
    // Works on the copy, so a target added by an action first runs at the next send.
    for (const Target& target : targets)
        if ((target.events & controlEvents) != 0 && target.action)
            target.action(*this);
}

void Button::TouchesEnded(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent&)
{
    // Sends once per call, even if several touches end inside together.
    for (const HostUIKit::Touch* touch : touches)
    {
        if (GetBounds().Contains(touch->LocationInView(this)))
        {
            SendActions(kControlEventTouchUpInside);
            return;
        }
    }
}
} // namespace HostWebView
