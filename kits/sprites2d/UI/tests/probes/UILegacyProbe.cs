using System.Text;
using VeltoEngine;

/// Puts legacy buttons on the scene's three sprites and prints, at time
/// scale 0, every event and sprite change as "uilegacy <frame> <real time>
/// <what> <button> <sprite> <scale x>": "Button" tweens its scale and
/// sends a message, "Silent" keeps its scale and names a click sprite the
/// atlas lacks, "Blocked" sits behind a box that takes its presses. Beside
/// them a UI item with a press scaler and a sprite animator on the UI clock
/// print each frame "uiclock <frame> <real time> <UI step> <clip time>
/// <clip frame> <scale x> <time scale>".
public class UILegacyProbe : MonoBehaviour
{
    /// Played by the sound item on each press and by "Button" on each click;
    /// their frames are printed as "uilegacy ... Sound ...".
    public AudioClip tone;
    Pix2dUIClockAnimator clocked;
    Transform scaled;

    readonly StringBuilder line = new StringBuilder(160);
    Pix2dButton[] buttons;
    int[] shownIds;

    void Start()
    {
        Time.timeScale = 0f;
        buttons = new[] { Make("Button", 1.1f, "walk_2"), Make("Silent", 1f, "no_such_sprite"), Make("Blocked", 1.1f, "walk_2") };
        buttons[0].messageTarget = gameObject;
        buttons[0].messageName = "LegacyClicked";
        buttons[0].clickSound = tone;
        buttons[0].Clicked += b => Log("Sound", b);
        GameObject blocker = new GameObject("Blocker");
        blocker.transform.position = buttons[2].transform.position + new Vector3(0f, 0f, -1f);
        blocker.AddComponent<BoxCollider>().size = new Vector3(1f, 1f, 0.2f);
        clocked = (Pix2dUIClockAnimator)FindObjectOfType(typeof(Pix2dUIClockAnimator));
        // The toolkit camera casts for UI items too; the item sits below the buttons.
        GameObject.Find("Camera").AddComponent<Pix2dUICamera>();
        GameObject pressable = new GameObject("Pressable");
        pressable.transform.position = new Vector3(0f, -2f, 0f);
        pressable.AddComponent<BoxCollider>().size = new Vector3(1f, 1f, 0.2f);
        Pix2dUIItem item = pressable.AddComponent<Pix2dUIItem>();
        Pix2dUIPressScaler scaler = pressable.AddComponent<Pix2dUIPressScaler>();
        scaler.enabled = false;
        scaler.uiItem = item;
        scaler.enabled = true;
        Pix2dUISoundItem sound = pressable.AddComponent<Pix2dUISoundItem>();
        sound.enabled = false;
        sound.uiItem = item;
        sound.pressSound = tone;
        sound.enabled = true;
        item.OnPress += () => LogSound();
        scaled = pressable.transform;
        shownIds = new int[buttons.Length];
        for (int i = 0; i < buttons.Length; ++i)
            shownIds[i] = -2;
    }

    Pix2dButton Make(string name, float scale, string clickSprite)
    {
        Pix2dButton button = GameObject.Find(name).AddComponent<Pix2dButton>();
        button.pressedSpriteName = "walk_1";
        button.upSpriteName = "walk_0";
        button.clickSpriteName = clickSprite;
        button.pressedScale = scale;
        button.Pressed += b => Log("Pressed", b);
        button.Released += b => Log("Released", b);
        button.Clicked += b => Log("Clicked", b);
        return button;
    }

    void LegacyClicked() { Log("Message", buttons[0]); }

    void LogSound()
    {
        Debug.Log("uilegacy " + Time.frameCount + " " + ProbeLog.F(Time.realtimeSinceStartup) + " Sound Pressable none 1");
    }

    void Log(string what, Pix2dButton button)
    {
        Pix2dBaseSprite sprite = button.GetComponent<Pix2dBaseSprite>();
        line.Length = 0;
        line.Append("uilegacy ").Append(Time.frameCount).Append(' ').Append(ProbeLog.F(Time.realtimeSinceStartup))
            .Append(' ').Append(what).Append(' ').Append(button.name).Append(' ').Append(sprite.CurrentSprite.name)
            .Append(' ').Append(ProbeLog.F(button.transform.localScale.x));
        Debug.Log(line.ToString());
    }

    void LateUpdate()
    {
        if (buttons == null)
            return;
        line.Length = 0;
        line.Append("uiclock ").Append(Time.frameCount).Append(' ').Append(ProbeLog.F(Time.realtimeSinceStartup))
            .Append(' ').Append(ProbeLog.F(Pix2dUITime.deltaTime)).Append(' ').Append(ProbeLog.F(clocked.ClipTimeSeconds))
            .Append(' ').Append(clocked.CurrentFrame).Append(' ').Append(ProbeLog.F(scaled.localScale.x)).Append(' ')
            .Append(ProbeLog.F(Time.timeScale));
        Debug.Log(line.ToString());
        for (int i = 0; i < buttons.Length; ++i)
        {
            int id = buttons[i].GetComponent<Pix2dBaseSprite>().spriteId;
            if (id != shownIds[i])
            {
                shownIds[i] = id;
                Log("Sprite", buttons[i]);
            }
        }
    }
}
