using System;
using System.Collections.Generic;
using VeltoEngine;
using Object = VeltoEngine.Object;

/// Keeps one child transform per marker name of its sprite's current
/// definition, placed at the marker and following sprite switches.
public class Pix2dMarkerTransforms : MonoBehaviour
{
    public Pix2dBaseSprite sprite;
    public List<Transform> markerTransforms = new List<Transform>();
    public bool deactivateUnmatched;
    [NonSerialized] List<bool> matched = new List<bool>();

    void Start()
    {
        if (sprite != null)
            return;
        sprite = GetComponent<Pix2dBaseSprite>();
        if (sprite != null)
        {
            // Enabled before this start found the sprite: subscribe now.
            sprite.SpriteChanged -= UpdateMarkers;
            sprite.SpriteChanged += UpdateMarkers;
            UpdateMarkers(sprite);
        }
    }

    void OnEnable()
    {
        if (sprite != null)
            sprite.SpriteChanged += UpdateMarkers;
    }

    void OnDisable()
    {
        if (sprite != null)
            sprite.SpriteChanged -= UpdateMarkers;
    }

    public void PlaceMarker(Pix2dSpriteMarker marker, Transform target)
    {
        Vector3 s = sprite.scale;
        target.localPosition = new Vector3(marker.position.x * s.x, marker.position.y * s.y, marker.position.z * s.z);
        target.localScale = s;
        target.localEulerAngles = new Vector3(0f, 0f, marker.angle * Mathf.Sign(s.x) * Mathf.Sign(s.y));
    }

    public void UpdateMarkers(Pix2dBaseSprite changed)
    {
        if (sprite == null)
            return;
        Pix2dSpriteDefinition d = sprite.CurrentSprite;
        if (d == null || d.markers == null)
            return;
        matched.Clear();
        for (int i = 0; i < markerTransforms.Count; ++i)
            matched.Add(false);
        foreach (Pix2dSpriteMarker marker in d.markers)
        {
            bool any = false;
            for (int i = 0; i < markerTransforms.Count; ++i)
            {
                Transform t = markerTransforms[i];
                if (t != null && string.Equals(t.gameObject.name, marker.name, StringComparison.Ordinal))
                {
                    matched[i] = true;
                    PlaceMarker(marker, t);
                    any = true;
                }
            }
            if (!any)
            {
                GameObject go = new GameObject(marker.name);
                go.transform.parent = transform;
                PlaceMarker(marker, go.transform);
                markerTransforms.Add(go.transform);
                matched.Add(true);
            }
        }
        if (deactivateUnmatched)
            for (int i = 0; i < markerTransforms.Count; ++i)
            {
                Transform t = markerTransforms[i];
                if (t == null)
                    continue;
                bool active = t.gameObject.activeSelf;
                if (matched[i] && !active)
                    t.gameObject.SetActive(true);
                else if (!matched[i] && active)
                    t.gameObject.SetActive(false);
            }
        matched.Clear();
    }
}
