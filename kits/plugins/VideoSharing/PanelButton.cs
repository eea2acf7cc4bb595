using System;

/// A button of the recording panel: a background and a label from the
/// atlas, its action, and where the layout put it (relative to the panel).
public class PanelButton
{
    public AtlasRegion background;
    public AtlasRegion label;
    public Action action;
    public bool enabled = true;
    public float x;
    public float y;
    public float width;
    public float height;

    public PanelButton(AtlasRegion background, AtlasRegion label, Action action)
    {
        this.background = background;
        this.label = label;
        this.action = action;
        width = background.screenWidth;
        height = background.screenHeight;
    }
}
