using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using Enums;
using Profile;
using Screens;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// The player roster against the game's server, whose answers the
    /// checker lines up: a creation held past the limit (a local player),
    /// its registration (42), creations answered by an HTML page and by an
    /// id too large, uploads answered ok, 500, the error marker and never,
    /// and a request for two known players and one the server lacks.
    /// Logs "Roster WHAT frame=N ..." lines.
    public class RosterProbe : MonoBehaviour
    {
        public const string TypedName = "Zo\u00eb \"Q\" \\";
        PlayerObj m_Created;
        int m_Registered = -1;
        bool m_Uploaded, m_UploadResult, m_Ready;
        int m_ReadyCount;

        void Awake()
        {
            Application.targetFrameRate = 60;
        }

        void Log(string what, string extra)
        {
            Debug.Log("Roster " + what + " frame=" + Time.frameCount + " " + extra);
        }

        static Dictionary<VornSkinItemClass, Color> Colours()
        {
            return new Dictionary<VornSkinItemClass, Color>
            {
                { VornSkinItemClass.Class08, new Color(0.25f, 0.5f, 0.75f, 1f) },
                { VornSkinItemClass.Class10, new Color(1f, 0f, 0f, 1f) },
                { VornSkinItemClass.Class17, new Color(0f, 1f, 0f, 1f) },
                { VornSkinItemClass.Class18, new Color(0f, 0f, 0.5f, 1f) },
            };
        }

        IEnumerator Create(string name)
        {
            m_Created = null;
            float unscaled = 0f;
            CoroutineHost.Run(PlayerRoster.CreatePlayer(name, "second", 3, new List<VornSkinItem> { (VornSkinItem)5, (VornSkinItem)9 },
                                                        Colours()));
            while (m_Created == null)
            {
                unscaled += Time.unscaledDeltaTime;
                yield return null;
            }
            Log("created", "id=" + m_Created.Id + " name=" + System.Uri.EscapeDataString(m_Created.Name) + " unscaled=" +
                unscaled.ToString("R", CultureInfo.InvariantCulture));
        }

        IEnumerator Upload(int id)
        {
            m_Uploaded = false;
            float unscaled = 0f;
            PlayerRoster.SavePlayer(id, true);
            while (!m_Uploaded)
            {
                unscaled += Time.unscaledDeltaTime;
                yield return null;
            }
            Log("uploaded", "result=" + m_UploadResult + " unscaled=" + unscaled.ToString("R", CultureInfo.InvariantCulture));
        }

        IEnumerator Start()
        {
            PlayerRoster.PlayerCreated.AddListener(gameObject, "HeardCreated");
            PlayerRoster.RegisterResult.AddListener(gameObject, "HeardRegistered");
            PlayerRoster.UploadResult.AddListener(gameObject, "HeardUpload");
            PlayerRoster.PlayerReady.AddListener(gameObject, "HeardReady");
            PlayerRoster.PlayersReady.AddListener(gameObject, "HeardAllReady");
            new PlayerRoster();
            Log("loaded", "players=" + PlayerRoster.Players.Count);

            yield return StartCoroutine(Create(TypedName));
            int local = m_Created.Id;
            PlayerRoster.SelectPlayer(local);
            StateModel.AddCoins(7);
            PlayerObj selected = StateModel.Current.Player;
            CoroutineHost.Run(PlayerRoster.RegisterPlayer(selected.Name, selected.SecondName, selected.Number,
                                                          selected.EquippedItems, selected.ClassColours));
            // Another player is selected while the registration runs: the
            // answer still moves the one that asked.
            yield return StartCoroutine(Create("Other"));
            PlayerRoster.SelectPlayer(m_Created.Id);
            while (m_Registered < 0)
                yield return null;
            Log("registered", "id=" + m_Registered + " local=" + local);
            if (m_Registered > 0)
                PlayerRoster.SelectPlayer(m_Registered);
            yield return StartCoroutine(Create("Html"));
            yield return StartCoroutine(Create("Huge"));

            for (int i = 0; i < 4; i++)
                yield return StartCoroutine(Upload(42));

            PlayerRoster.Players.Remove(42);
            m_ReadyCount = 0;
            PlayerRoster.RequestPlayers(new List<int> { 42, 77, 5, 77 });
            float waited = 0f;
            while (!m_Ready && waited < 12f)
            {
                waited += Time.unscaledDeltaTime;
                yield return null;
            }
            Log("requested", "ready=" + m_Ready + " readyCount=" + m_ReadyCount + " known77=" + PlayerRoster.HasPlayer(77) +
                " name77=" + System.Uri.EscapeDataString(PlayerRoster.GetPlayerName(77) ?? "-") + " known5=" + PlayerRoster.HasPlayer(5) +
                " selected=" + PlayerRoster.GetSelectedPlayerId());
            Log("done", "");
        }

        void HeardCreated(PlayerObj player) { m_Created = player; }
        void HeardRegistered(int id) { m_Registered = id; }
        void HeardUpload(bool ok) { m_Uploaded = true; m_UploadResult = ok; }
        void HeardReady(PlayerObj player) { m_ReadyCount++; Log("ready", "id=" + player.Id); }
        void HeardAllReady() { m_Ready = true; Log("allReady", ""); }
    }
}
