using VeltoEngine;

/// Plays a clip on its item's press, press end, click and release; only
/// the clips that are set are subscribed.
public class Pix2dUISoundItem : Pix2dUIBaseItemControl
{
    public AudioClip pressSound;
    public AudioClip pressEndSound;
    public AudioClip clickSound;
    public AudioClip releaseSound;

    void OnEnable() { Subscribe(true); }
    void OnDisable() { Subscribe(false); }

    void Subscribe(bool add)
    {
        if (uiItem == null)
            return;
        if (pressSound != null) { if (add) uiItem.OnPress += OnItemPress; else uiItem.OnPress -= OnItemPress; }
        if (pressEndSound != null) { if (add) uiItem.OnPressEnd += OnItemPressEnd; else uiItem.OnPressEnd -= OnItemPressEnd; }
        if (clickSound != null) { if (add) uiItem.OnClick += OnItemClick; else uiItem.OnClick -= OnItemClick; }
        if (releaseSound != null) { if (add) uiItem.OnRelease += OnItemRelease; else uiItem.OnRelease -= OnItemRelease; }
    }

    static void PlaySound(AudioClip clip) { Pix2dUISoundPlayer.Instance.Play(clip); }

    void OnItemPress() { PlaySound(pressSound); }
    void OnItemPressEnd() { PlaySound(pressEndSound); }
    void OnItemClick() { PlaySound(clickSound); }
    void OnItemRelease() { PlaySound(releaseSound); }
}
