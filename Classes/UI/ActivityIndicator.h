#pragma once
// The spinning loading indicator shown over the splash at launch and over
// the game view when scripts ask for it. One at a time, reachable through
// Instance; it keeps itself centred in the view it is shown in. Main thread only.

#include "Host/UIKit/ActivityIndicatorView.h"

class ActivityIndicator : public HostUIKit::ActivityIndicatorView
{
public:
    explicit ActivityIndicator(int style);
    ~ActivityIndicator() override;

    /// Null when none is shown.
    static ActivityIndicator* Instance();

    /// Adds the indicator to the parent (not owned) and starts it.
    void Show(HostUIKit::View* parent);
    /// Centres the indicator in its parent's bounds.
    void LayoutSubviews() override;

    HostUIKit::View* GetParent() const { return _parent; }

private:
    HostUIKit::View* _parent = nullptr;
};

/// Shows an indicator of the style (the platform's styles 0..2) over the
/// parent; nothing when one is shown already, the style is negative or
/// there is no parent.
void ShowActivityIndicator(HostUIKit::View* parent, int style);
/// Stops and removes the indicator; nothing when none is shown.
void HideActivityIndicator();

/// The style the bundle's "Velto_LoadingActivityIndicatorStyle" names for
/// the launch, -1 (none) when the key is missing or not a whole number.
int LoadingActivityIndicatorStyleFromBundle();

/// The script calls: the indicator over the game view in the style of the
/// player setting "iosShowActivityIndicatorOnLoading", and its removal.
void StartActivityIndicator();
void StopActivityIndicator();
