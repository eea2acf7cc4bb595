using VeltoEngine;

/// Shows a fraction 0..1 on one bar: clipped, scaled along x or sliced to
/// a width, in that order of preference; reports when it reaches 1.
public class Pix2dUIProgressBar : MonoBehaviour
{
    public Transform scaleBar;
    public Pix2dClippedSprite clippedBar;
    public Pix2dSlicedSprite slicedBar;
    public GameObject messageTarget;
    public string completeMessageName = "";
    public event System.Action Completed;
    bool slicedSizesKnown;
    Vector2 slicedMinSize;
    Vector2 slicedMaxSize;
    Vector2 slicedSize;
    public float value;
    bool isComplete;

    public float Value
    {
        get { return value; }
        set
        {
            this.value = Mathf.Clamp01(value);
            if (!Application.isPlaying)
                return;
            if (clippedBar != null)
            {
                clippedBar.ClipTopRight = new Vector2(this.value, 1f);
            }
            else if (scaleBar != null)
            {
                Vector3 scale = scaleBar.localScale;
                scaleBar.localScale = new Vector3(this.value, scale.y, scale.z);
            }
            else if (slicedBar != null)
            {
                InitSlicedSizes();
                slicedSize = new Vector2(Mathf.Lerp(slicedMinSize.x, slicedMaxSize.x, this.value), slicedMaxSize.y);
                slicedBar.Dimensions = slicedSize;
            }
            if (!isComplete && this.value == 1f)
            {
                isComplete = true;
                if (Completed != null)
                    Completed();
                if (messageTarget != null && !string.IsNullOrEmpty(completeMessageName))
                    messageTarget.SendMessage(completeMessageName, this, SendMessageOptions.RequireReceiver);
            }
            else if (isComplete && this.value < 1f)
            {
                isComplete = false;
            }
        }
    }

    void Start()
    {
        InitSlicedSizes();
        Value = value;
    }

    /// Measures the sliced bar once: full size now, and at value 0 the
    /// width of its two side borders.
    void InitSlicedSizes()
    {
        if (slicedSizesKnown)
            return;
        slicedSizesKnown = true;
        if (slicedBar == null)
            return;
        slicedMaxSize = slicedBar.Dimensions;
        Pix2dSpriteDefinition definition = slicedBar.CurrentSprite;
        if (definition == null || definition.meshBounds == null || definition.meshBounds.Length < 2)
        {
            slicedMinSize = new Vector2(0f, slicedMaxSize.y);
            return;
        }
        Vector3 size = definition.meshBounds[1];
        Vector2 texel = definition.worldTexelSize;
        float borders = (slicedBar.borderLeft + slicedBar.borderRight) * size.x;
        slicedMinSize = new Vector2(texel.x != 0f ? borders / texel.x : 0f, slicedMaxSize.y);
    }
}
