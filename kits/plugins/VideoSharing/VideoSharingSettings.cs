using VeltoEngine;

/// The video-sharing SDK's settings resource. The three texts are the
/// game's credentials with the service; a client secret shipped in the
/// game's data can be read by anyone who has the data.
public class VideoSharingSettings : ScriptableObject
{
    public string clientId;
    public string clientSecret;
    public string redirectURI;
    public bool enabled;
    public bool enabledOnSecondPlatform;
    public bool testButtonsEnabled;
    public bool testButtonsOnSecondPlatform;

    public VideoSharingSettings()
    {
    }

    public bool IsEnabled
    {
        get { return enabled; }
    }

    /// Whether all three texts hold more than white space.
    public bool IsValid
    {
        get { return Filled(clientId) && Filled(clientSecret) && Filled(redirectURI); }
    }

    static bool Filled(string text)
    {
        return text != null && text.Trim().Length > 0;
    }
}
