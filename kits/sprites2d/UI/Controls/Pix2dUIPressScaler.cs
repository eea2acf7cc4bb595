using System.Collections;
using VeltoEngine;

/// Shrinks its object while its item is pressed (or pops it on each press),
/// tweened on the UI clock so it also runs while the game is paused.
public class Pix2dUIPressScaler : Pix2dUIBaseItemControl
{
    public Vector3 restScale;
    public Vector3 pressedScale = new Vector3(0.9f, 0.9f, 0.9f);
    public float tweenDuration = 0.1f;
    public bool holdWhilePressed = true;
    public bool endOnRelease;
    bool tweening;
    Vector3 targetScale = Vector3.one;
    Vector3 startScale = Vector3.one;
    float tweenElapsed;

    public bool EndOnRelease { get { return endOnRelease; } set { endOnRelease = value; } }

    void Awake() { restScale = transform.localScale; }

    void OnEnable()
    {
        if (uiItem != null)
        {
            uiItem.OnPress += PressDown;
            if (holdWhilePressed)
            {
                if (endOnRelease) uiItem.OnRelease += PressUp;
                else uiItem.OnPressEnd += PressUp;
            }
        }
        tweening = false;
        tweenElapsed = 0f;
        transform.localScale = restScale;
    }

    void OnDisable()
    {
        if (uiItem == null)
            return;
        uiItem.OnPress -= PressDown;
        uiItem.OnRelease -= PressUp;
        uiItem.OnPressEnd -= PressUp;
    }

    void PressDown()
    {
        if (tweenDuration > 0f)
        {
            transform.localScale = restScale;
            TweenTo(pressedScale);
        }
        else
        {
            transform.localScale = pressedScale;
        }
    }

    void PressUp()
    {
        if (tweenDuration > 0f)
            TweenTo(restScale);
        else
            transform.localScale = restScale;
    }

    /// A running tween keeps its elapsed time and heads for the new target.
    void TweenTo(Vector3 target)
    {
        targetScale = target;
        startScale = transform.localScale;
        if (!tweening)
        {
            tweening = true;
            StartCoroutine(Tween());
        }
    }

    IEnumerator Tween()
    {
        tweenElapsed = 0f;
        while (tweenElapsed < tweenDuration)
        {
            transform.localScale = Vector3.Lerp(startScale, targetScale, tweenElapsed / tweenDuration);
            yield return null;
            tweenElapsed += Pix2dUITime.deltaTime;
        }
        transform.localScale = targetScale;
        tweening = false;
        if (!holdWhilePressed)
        {
            if (tweenDuration > 0f)
                TweenTo(restScale);
            else
                transform.localScale = restScale;
        }
    }
}
