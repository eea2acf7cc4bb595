using VeltoEngine;

/// Pushes the look of the SDK's own face-cam preview once, at start, with
/// the phone or the tablet sizes.
public class FaceCamPreviewSettings : MonoBehaviour
{
    public bool previewVisible = true;
    public int phoneSideWidth = 64;
    public int phonePositionX = 16;
    public int phonePositionY = 16;
    public int phoneBorderWidth = 2;
    public int tabletSideWidth = 96;
    public int tabletPositionX = 24;
    public int tabletPositionY = 24;
    public int tabletBorderWidth = 2;
    public Color borderColor = new Color(1f, 1f, 1f, 1f);
    /// Corner code 0-3: top-left, top-right, bottom-left, bottom-right.
    public int origin = 3;
    public bool scaleForRetina = true;
    public bool audioOnly;

    void Start()
    {
        bool tablet = Reelcast.GetUserInterfaceIdiom() == 1;
        Reelcast.FaceCamSetPreviewSideWidth(tablet ? tabletSideWidth : phoneSideWidth);
        Reelcast.FaceCamSetPreviewBorderWidth(tablet ? tabletBorderWidth : phoneBorderWidth);
        Reelcast.FaceCamSetPreviewPositionX(tablet ? tabletPositionX : phonePositionX);
        Reelcast.FaceCamSetPreviewPositionY(tablet ? tabletPositionY : phonePositionY);
        Reelcast.FaceCamSetPreviewBorderColor(borderColor);
        Reelcast.FaceCamSetPreviewOrigin(origin);
        Reelcast.FaceCamSetPreviewScaleRetina(scaleForRetina);
        Reelcast.FaceCamSetPreviewVisible(previewVisible);
        Reelcast.FaceCamSetAudioOnly(audioOnly);
    }
}
