using VeltoEngine;

/// Shows its down object while its item is pressed, its up object otherwise.
public class Pix2dUIPressStateButton : Pix2dUIBaseItemControl
{
    public GameObject upStateObject;
    public GameObject downStateObject;
    public bool endOnRelease;
    bool isDown;

    public bool EndOnRelease { get { return endOnRelease; } set { endOnRelease = value; } }

    void Start() { ShowState(); }

    void OnEnable()
    {
        if (uiItem == null)
            return;
        uiItem.OnPress += Down;
        if (endOnRelease) uiItem.OnRelease += Up;
        else uiItem.OnPressEnd += Up;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.OnPress -= Down;
        uiItem.OnRelease -= Up;
        uiItem.OnPressEnd -= Up;
    }

    void Down() { isDown = true; ShowState(); }
    void Up() { isDown = false; ShowState(); }

    void ShowState()
    {
        SetObjectActiveIfExists(upStateObject, !isDown);
        SetObjectActiveIfExists(downStateObject, isDown);
    }
}
