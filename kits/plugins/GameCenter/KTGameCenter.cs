using System.Runtime.InteropServices;
using VeltoEngine;

/// The game's road to Game Center: sign-in, scores, achievements and the
/// system's screens through the shell's Game Center plug-in, on the iPhone
/// player only. The plug-in answers by messages to this component's game
/// object, whose name goes with the sign-in request.
public class KTGameCenter : MonoBehaviour
{
    /// What authenticatedEvent carries on a successful sign-in.
    public const string AuthenticatedText = "Authenticated";

    static KTGameCenter s_Instance;

    string m_PlayerName;
    string m_PlayerAlias;
    string m_PlayerId;
    AuthenticatedHandler m_AuthenticatedHandlers;
    ScoreSubmittedHandler m_ScoreSubmitted;
    AchievementSubmittedHandler m_AchievementSubmitted;
    AchievementResetHandler m_AchievementReset;
    int m_AuthenticatedState;

    [DllImport("__Internal")]
    static extern void authenticateLocalUser(string gameObjectName);

    [DllImport("__Internal")]
    static extern void showLeaderboard(string leaderboardId);

    [DllImport("__Internal")]
    static extern void showAchievements();

    [DllImport("__Internal")]
    static extern void resetAchievements();

    [DllImport("__Internal")]
    static extern void submitScore(int score, string leaderboardId);

    [DllImport("__Internal")]
    static extern void submitAchievement(int percentComplete, string achievementId, bool showCompletionBanner);

    public static KTGameCenter instance
    {
        get { return s_Instance; }
    }

    public static KTGameCenter Instance
    {
        get { return s_Instance; }
    }

    public string playerName
    {
        get { return m_PlayerName; }
    }

    public string playerAlias
    {
        get { return m_PlayerAlias; }
    }

    public string playerId
    {
        get { return m_PlayerId; }
    }

    public string DisplayName
    {
        get { return m_PlayerName; }
    }

    public string Alias
    {
        get { return m_PlayerAlias; }
    }

    public string PlayerId
    {
        get { return m_PlayerId; }
    }

    public event AuthenticatedHandler authenticatedEvent
    {
        add { m_AuthenticatedHandlers += value; }
        remove { m_AuthenticatedHandlers -= value; }
    }

    public event ScoreSubmittedHandler scoreSubmittedEvent
    {
        add { m_ScoreSubmitted += value; }
        remove { m_ScoreSubmitted -= value; }
    }

    public event AchievementSubmittedHandler achievementSubmittedEvent
    {
        add { m_AchievementSubmitted += value; }
        remove { m_AchievementSubmitted -= value; }
    }

    public event AchievementResetHandler achievementResetEvent
    {
        add { m_AchievementReset += value; }
        remove { m_AchievementReset -= value; }
    }

    public event AuthenticatedHandler AuthenticationEvent
    {
        add { authenticatedEvent += value; }
        remove { authenticatedEvent -= value; }
    }

    public event ScoreSubmittedHandler ScoreSubmittedEvent
    {
        add { scoreSubmittedEvent += value; }
        remove { scoreSubmittedEvent -= value; }
    }

    public event AchievementSubmittedHandler AchievementSubmittedEvent
    {
        add { achievementSubmittedEvent += value; }
        remove { achievementSubmittedEvent -= value; }
    }

    public event AchievementResetHandler AchievementResetEvent
    {
        add { achievementResetEvent += value; }
        remove { achievementResetEvent -= value; }
    }

    static bool OnPhone
    {
        get { return Application.platform == RuntimePlatform.IPhonePlayer; }
    }

    void Awake()
    {
        Register();
    }

    void OnEnable()
    {
        Register();
    }

    void Start()
    {
        DontDestroyOnLoad(gameObject);
    }

    void Register()
    {
        if (s_Instance == null)
            s_Instance = this;
    }

    public void AuthenticateLocalUser()
    {
        if (!OnPhone || m_AuthenticatedState == 1)
            return;
        m_AuthenticatedState = 0;
        authenticateLocalUser(gameObject.name);
    }

    public void ShowLeaderboard(string leaderboardId)
    {
        if (OnPhone)
            showLeaderboard(leaderboardId);
    }

    public void ShowAchievements()
    {
        if (OnPhone)
            showAchievements();
    }

    public void ResetAchievements()
    {
        if (OnPhone)
            resetAchievements();
    }

    public void SubmitScore(int score, string leaderboardId)
    {
        if (OnPhone)
            submitScore(score, leaderboardId);
    }

    public void SubmitAchievement(int percentComplete, string achievementId, bool showCompletionBanner)
    {
        if (OnPhone)
            submitAchievement(percentComplete, achievementId, showCompletionBanner);
    }

    // The plug-in's answer to a sign-in request. Declared before the
    // operation of the same name: a message goes to the first method of
    // its name.
    void IsAuthenticated(string text)
    {
        if (text == "")
        {
            m_AuthenticatedState = 1;
            if (m_AuthenticatedHandlers != null)
                m_AuthenticatedHandlers(AuthenticatedText);
        }
        else if (m_AuthenticatedHandlers != null)
            m_AuthenticatedHandlers(text);
    }

    public bool IsAuthenticated()
    {
        return m_AuthenticatedState == 1;
    }

    // The plug-in's answers.

    // Identifiers hold "_" ("ach_speed_1"): the alias runs to the first one,
    // the identifier starts after the last, and the name is what lies between.
    void SetVariables(string text)
    {
        int first = text.IndexOf('_');
        int last = text.LastIndexOf('_');
        if (first < 0)
        {
            m_PlayerAlias = text;
            return;
        }
        m_PlayerAlias = text.Substring(0, first);
        m_PlayerId = text.Substring(last + 1);
        m_PlayerName = last > first ? text.Substring(first + 1, last - first - 1) : "";
    }

    void ScoreSubmitted(string text)
    {
        string id, error;
        SplitAtLast(text, out id, out error);
        if (m_ScoreSubmitted != null)
            m_ScoreSubmitted(id, error);
    }

    void AchievementSubmitted(string text)
    {
        string id, error;
        SplitAtLast(text, out id, out error);
        if (m_AchievementSubmitted != null)
            m_AchievementSubmitted(id, error);
    }

    void AchievementReset(string text)
    {
        if (m_AchievementReset != null)
            m_AchievementReset(text);
    }

    void GameCenterAvailable(string text)
    {
    }

    void ReloadScoresCompleted(string text)
    {
    }

    // The identifier may hold "_"; the error text after the last one does not.
    static void SplitAtLast(string text, out string id, out string error)
    {
        int at = text.LastIndexOf('_');
        id = at < 0 ? text : text.Substring(0, at);
        error = at < 0 ? "" : text.Substring(at + 1);
    }
}
