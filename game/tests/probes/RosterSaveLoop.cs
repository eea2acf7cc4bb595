using System.Collections.Generic;
using System.Globalization;
using Enums;
using Json;
using Levels;
using Profile;
using Services;
using VeltoEngine;

namespace GameProbes
{
    /// Loads the roster, logs how many players it holds and prints the first
    /// snapshot (what the preferences hold at the start); then one round a
    /// refresh, for Rounds refreshes: creates and stores a new local player
    /// (named after its place, "p0", "p1", ...), selects it and finishes a
    /// run for it (the run's coins, its best time, the save made as the play
    /// level is left), and every second round saves an earlier player's
    /// record again (a new emblem), selects that player and finishes a run for
    /// it too: five or ten saves of the preferences a round, for a kill to cut.
    ///
    /// After every save point it prints one snapshot line, "RosterSnapshot "
    /// and a JSON object: the save's number, the refresh, and the values the
    /// preferences then hold under every key the game keeps here (the roster,
    /// the selected id, each known player's profile), each as its text. To
    /// keep the lines short a snapshot names only the values that changed
    /// since the one before ("changed") and the keys gone ("removed"); the
    /// first holds them all.
    public class RosterSaveLoop : MonoBehaviour
    {
        public const int Rounds = 42;
        const int Mountain = 11;
        // The game's preference keys of the roster and the selected player.
        const string RosterKey = "roster";
        const string SelectedKey = "selectedPlayer";
        const string SnapshotMarker = "RosterSnapshot ";

        int m_Next;
        int m_Round;
        int m_Save;
        readonly List<int> m_Ids = new List<int>();
        // The values of the last snapshot printed.
        Dictionary<string, string> m_Printed = new Dictionary<string, string>();

        void Start()
        {
            new PlayerRoster();
            m_Next = PlayerRoster.Records.Count < 0 ? 0 : PlayerRoster.Records.Count;
            if (PlayerRoster.Records.children != null)
                foreach (JSONObject record in PlayerRoster.Records.children)
                    m_Ids.Add(PlayerRecord.Id(record));
            Debug.Log("RosterLoop read players=" + m_Next);
            Snapshot();
        }

        void Update()
        {
            if (m_Round >= Rounds)
                return;
            m_Round++;
            JSONObject record = PlayerRoster.BuildRecord("p" + m_Next, "", m_Next, new List<VornSkinItem>(),
                                                         new List<VornSkinItem>(), null);
            int id = PlayerRoster.NewLocalId();
            record.SetField("id", id);
            PlayerRoster.StoreRecord(record, false, -1);
            Snapshot();
            PlayerRoster.AddPlayer(id, record);
            m_Ids.Add(id);
            m_Next++;
            FinishRun(id);
            if (m_Round % 2 == 0)
            {
                int earlier = m_Ids[(m_Next * 7) % m_Ids.Count];
                PlayerRoster.GetPlayer(earlier).Number = m_Save;
                PlayerRoster.SavePlayer(earlier, false);
                Snapshot();
                FinishRun(earlier);
            }
        }

        /// Selects the player and saves what a finished run saves: the coins
        /// taken, the time when it is the best, and the profile as the play
        /// level is left.
        void FinishRun(int id)
        {
            PlayerRoster.SelectPlayer(id);
            Snapshot();
            LevelOrder.SetCurrent(Mountain);
            StateModel.CollectCoins(new List<float> { m_Save % 3, 3 + m_Save });
            Snapshot();
            if (StateModel.SubmitBestTime(Mountain, 100f - m_Save * 0.25f))
                Snapshot();
            StateModel.Save();
            Snapshot();
        }

        void Snapshot()
        {
            Dictionary<string, string> values = new Dictionary<string, string>();
            Value(values, RosterKey);
            Value(values, SelectedKey);
            foreach (int id in m_Ids)
                Value(values, id.ToString(CultureInfo.InvariantCulture));
            JSONObject changed = JSONObject.EmptyObject;
            foreach (KeyValuePair<string, string> entry in values)
            {
                string before;
                if (!m_Printed.TryGetValue(entry.Key, out before) || before != entry.Value)
                    changed.AddField(entry.Key, JSONObject.StringNode(JSONObject.EscapeText(entry.Value)));
            }
            JSONObject removed = JSONObject.EmptyArray;
            foreach (string key in m_Printed.Keys)
                if (!values.ContainsKey(key))
                    removed.Add(JSONObject.StringNode(JSONObject.EscapeText(key)));
            m_Printed = values;
            JSONObject snapshot = JSONObject.EmptyObject;
            snapshot.AddField("save", m_Save++);
            snapshot.AddField("refresh", Time.frameCount);
            snapshot.AddField("changed", changed);
            snapshot.AddField("removed", removed);
            Debug.Log(SnapshotMarker + snapshot.Print(false));
        }

        static void Value(Dictionary<string, string> values, string key)
        {
            if (PlayerPrefs.HasKey(key))
                values.Add(key, key == SelectedKey ? PlayerPrefs.GetInt(key, 0).ToString(CultureInfo.InvariantCulture)
                                                   : PlayerPrefs.GetString(key, string.Empty));
        }
    }
}
