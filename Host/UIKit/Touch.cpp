/*
 * Converts a touch's stored window points into a view's coordinates on demand; a null view leaves
 * them as they are.
 */
#include "Host/UIKit/Touch.h"

#include "Host/UIKit/View.h"

namespace HostUIKit
{
Point Touch::LocationInView(const View* inView) const
{
    return inView ? inView->ConvertFromWindow(windowLocation) : windowLocation;
}

Point Touch::PreviousLocationInView(const View* inView) const
{
    return inView ? inView->ConvertFromWindow(previousWindowLocation) : previousWindowLocation;
}
} // namespace HostUIKit
