using VeltoEngine;

/// Pins two children of the camera to its upper-left corner, one to the
/// native area and one to the screen, and mirrors a sprite's markers; at
/// refresh 3 prints where they are, then switches the sprite and prints
/// its marker children again.
public class AnchorProbe : MonoBehaviour
{
    public Pix2dSpriteCollectionData atlas;
    Pix2dCameraAnchor native, screen;
    Pix2dSprite sprite;
    Pix2dMarkerTransforms markers;
    int refresh;

    Pix2dCameraAnchor Pin(string name, bool toNative)
    {
        Camera cam = Pix2dCamera.Instance.CameraComponent;
        GameObject go = new GameObject(name);
        go.transform.parent = cam.transform;
        go.transform.localPosition = Vector3.zero;
        Pix2dCameraAnchor anchor = go.AddComponent<Pix2dCameraAnchor>();
        anchor.AnchorCamera = cam;
        anchor.AnchorPoint = 6;
        anchor.AnchorToNativeBounds = toNative;
        return anchor;
    }

    void Start()
    {
        native = Pin("pin-native", true);
        screen = Pin("pin-screen", false);
        GameObject go = new GameObject("marked");
        go.AddComponent<MeshFilter>();
        go.AddComponent<MeshRenderer>();
        sprite = Pix2dSprite.AddComponent(go, atlas, "quad");
        markers = go.AddComponent<Pix2dMarkerTransforms>();
    }

    void PrintMarkers(string when)
    {
        foreach (Transform t in markers.markerTransforms)
            ProbeLog.Line("marker " + when + " " + t.name + " " + ProbeLog.F(t.localPosition.x) + " " +
                ProbeLog.F(t.localPosition.y) + " " + ProbeLog.F(t.localEulerAngles.z) + " " + (t.gameObject.activeSelf ? 1 : 0));
    }

    void LateUpdate()
    {
        ++refresh;
        if (refresh != 3)
            return;
        foreach (Pix2dCameraAnchor a in new[] { native, screen })
            ProbeLog.Line("anchor " + a.name + " " + ProbeLog.F(a.transform.position.x) + " " + ProbeLog.F(a.transform.position.y));
        PrintMarkers("quad");
        markers.deactivateUnmatched = true;
        sprite.SetSprite("glass");
        PrintMarkers("glass");
        sprite.SetSprite("quad");
        PrintMarkers("back");
    }
}
