using System;

/// A panel button that shows an on or off mark instead of a background.
public class PanelToggleButton : PanelButton
{
    public AtlasRegion onMark;
    public AtlasRegion offMark;
    public bool on;

    public PanelToggleButton(AtlasRegion background, AtlasRegion label, AtlasRegion onMark, AtlasRegion offMark,
        Action action)
        : base(background, label, action)
    {
        this.onMark = onMark;
        this.offMark = offMark;
    }
}
