using VeltoEngine;

/// Drives three Game Center bindings through sign-in, submissions and a
/// failed sign-in, and logs every event and state as "gc-probe" lines.
/// GameCenterA listens by the binding's names, GameCenterB by the game's.
public class GameCenterProbe : MonoBehaviour
{
    KTGameCenter m_A, m_B, m_C;
    int m_Frame;

    static void Line(string text)
    {
        Debug.Log("gc-probe " + text);
    }

    static KTGameCenter Binding(string name)
    {
        return GameObject.Find(name).GetComponent<KTGameCenter>();
    }

    void Start()
    {
        m_A = Binding("GameCenterA");
        m_B = Binding("GameCenterB");
        m_C = Binding("GameCenterC");
        KTGameCenter first = KTGameCenter.instance;
        Line("instance " + (first == m_A || first == m_B || first == m_C) + " " + (KTGameCenter.Instance == first));
        m_A.authenticatedEvent += text => Line("A authenticated " + text);
        m_A.scoreSubmittedEvent += (id, error) => Line("A score " + id + "|" + error);
        m_A.achievementSubmittedEvent += (id, error) => Line("A achievement " + id + "|" + error);
        m_A.achievementResetEvent += error => Line("A reset " + error);
        m_B.AuthenticationEvent += text => Line("B authenticated " + text);
        m_B.ScoreSubmittedEvent += (id, error) => Line("B score " + id + "|" + error);
        m_B.AchievementSubmittedEvent += (id, error) => Line("B achievement " + id + "|" + error);
        m_B.AchievementResetEvent += error => Line("B reset " + error);
        m_C.authenticatedEvent += text => Line("C authenticated " + text);
    }

    static void State(string label, KTGameCenter binding, bool gameNames)
    {
        if (gameNames)
            Line(label + " state " + binding.IsAuthenticated() + " " + binding.Alias + "|" + binding.DisplayName + "|" +
                 binding.PlayerId);
        else
            Line(label + " state " + binding.IsAuthenticated() + " " + binding.playerAlias + "|" + binding.playerName +
                 "|" + binding.playerId);
    }

    void Update()
    {
        switch (++m_Frame)
        {
            case 2:
                m_A.SubmitScore(1, "early_board");
                break;
            case 4:
                m_A.AuthenticateLocalUser();
                break;
            case 60:
                State("A", m_A, false);
                m_A.AuthenticateLocalUser();
                m_B.AuthenticateLocalUser();
                break;
            case 120:
                State("B", m_B, true);
                m_A.SubmitScore(42, "board_1");
                m_A.SubmitAchievement(50, "ach_speed_1", true);
                m_A.ResetAchievements();
                break;
            case 240:
                m_A.SubmitScore(7, "board_2");
                break;
            case 300:
                m_C.AuthenticateLocalUser();
                break;
            case 400:
                State("C", m_C, false);
                Line("done");
                break;
        }
    }
}
