#pragma once
// The spinning wheel of the platform. Its size follows its style: 37 points
// for the large white wheel, 20 for the others. Stopped, it hides itself
// unless told otherwise.

#include "Host/UIKit/View.h"

namespace HostUIKit
{
enum ActivityIndicatorStyle
{
    kActivityIndicatorWhiteLarge = 0,
    kActivityIndicatorWhite = 1,
    kActivityIndicatorGray = 2,
};

class ActivityIndicatorView : public View
{
public:
    explicit ActivityIndicatorView(int style);

    int GetStyle() const { return m_Style; }
    static float SideForStyle(int style);

    void StartAnimating();
    void StopAnimating();
    bool IsAnimating() const { return m_Animating; }
    bool hidesWhenStopped = true;

    Point GetCenter() const;
    /// Moves the frame so that its middle is at `center` (superview coordinates).
    void SetCenter(Point center);

private:
    int m_Style;
    bool m_Animating = false;
};
} // namespace HostUIKit
