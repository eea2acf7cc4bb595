#pragma once
// A push button for the web view's page: a title per control state and
// targets run for control events; a touch that ends inside the button sends
// touch-up-inside (64). Main thread only.

#include "Host/UIKit/View.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace HostWebView
{
enum ControlEvent : unsigned
{
    kControlEventTouchUpInside = 64,
};

enum ButtonType
{
    kButtonTypeCustom = 0,
    kButtonTypeRoundedRect = 1,
};

class Button : public HostUIKit::View
{
public:
    Button(int buttonType, const HostUIKit::Rect& frame) : View(frame), m_Type(buttonType) {}

    int GetButtonType() const { return m_Type; }
    void SetTitle(const std::string& title, int controlState) { m_Titles[controlState] = title; }
    /// The state's title, else the normal state's (0).
    std::string GetTitle(int controlState = 0) const;
    /// RGBA; clear gives all zero.
    float backgroundColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    void AddTarget(std::function<void(Button&)> action, unsigned controlEvents);
    /// Runs the actions registered for any of the events.
    void SendActions(unsigned controlEvents);

    void TouchesEnded(const HostUIKit::TouchSet& touches, const HostUIKit::TouchEvent& event) override;
    void TouchesBegan(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
    void TouchesMoved(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}
    void TouchesCancelled(const HostUIKit::TouchSet&, const HostUIKit::TouchEvent&) override {}

private:
    struct Target
    {
        std::function<void(Button&)> action;
        unsigned events;
    };
    int m_Type;
    std::map<int, std::string> m_Titles;
    std::vector<Target> m_Targets;
};
} // namespace HostWebView
