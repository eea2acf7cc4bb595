#include "Classes/UI/VeltoViewControllerBase.h"

#include "Classes/UI/VeltoView.h"
#include "Classes/VeltoAppController+Rendering.h"
#include "Runtime/platform/ios/app/EngineEntryPoints.h"

void VeltoViewControllerBase::WillRotateToInterfaceOrientation(int orientation, double duration)
{
    HostUIKit::ViewController::WillRotateToInterfaceOrientation(orientation, duration);
    HostUIKit::View::SetAnimationsEnabled(VeltoUseOSAutorotation());
    if (_veltoView != nullptr)
        _veltoView->willRotateTo(orientation);
}

void VeltoViewControllerBase::DidRotateFromInterfaceOrientation(int fromOrientation)
{
    HostUIKit::ViewController::DidRotateFromInterfaceOrientation(fromOrientation);
    if (GetView() != nullptr)
        GetView()->LayoutSubviews();
    if (_veltoView != nullptr)
        _veltoView->didRotate();
    HostUIKit::View::SetAnimationsEnabled(true);
}

VeltoDefaultViewController::VeltoDefaultViewController()
{
    AddOrientationAndStatusBarMethods(*this);
}
