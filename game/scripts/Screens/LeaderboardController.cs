using System.Collections.Generic;
using System.Globalization;
using Json;
using Misc;
using Util;
using VeltoEngine;

namespace Screens
{
    /// The leaderboard screen's lists: the online list read from the score
    /// server's answer around the player, ranked densely from the player's
    /// rank, and the local list of the three medal ghosts with the player's
    /// best placed among them.
    /// Placeholder, filled by The game V: the screen's rows, rival
    /// pre-selection, tabs, popup and scrolling.
    public class LeaderboardController : MonoBehaviour
    {
        public const string AboveKey = "above";
        public const string BelowKey = "below";
        public const string TimeKey = "time";
        public const string IdKey = "id";

        /// The three medal ghosts' ids: medal 3, 2 and 1.
        public static readonly int[] MedalGhostIds = { -1, -2, -3 };

        public List<ScoreRecord> records = new List<ScoreRecord>();
        public int playerRank = -1;

        /// A field's text: a string as it stands, a number as the reader kept it; null otherwise.
        static string FieldText(JSONObject entry, string name)
        {
            JSONObject field = entry == null ? null : entry.GetField(name);
            if (field == null)
                return null;
            if (field.IsString)
                return field.text;
            if (field.IsNumber)
                return field.number.ToString("R", CultureInfo.InvariantCulture);
            return null;
        }

        static bool ReadEntry(JSONObject entry, out int id, out float time)
        {
            id = 0;
            time = 0f;
            string timeText = FieldText(entry, TimeKey);
            string idText = FieldText(entry, IdKey);
            if (timeText == null || idText == null ||
                !float.TryParse(timeText, NumberStyles.Float, CultureInfo.InvariantCulture, out time) ||
                !int.TryParse(idText, NumberStyles.Integer, CultureInfo.InvariantCulture, out id))
                return false;
            time = Helpers.RoundTo(time, 2);
            return true;
        }

        static List<JSONObject> Entries(JSONObject json, string key)
        {
            JSONObject array = json == null ? null : json.GetField(key);
            if (array == null || !array.IsArray)
            {
                Debug.LogWarning(Literals.BoardWithoutArray + key);
                return new List<JSONObject>();
            }
            return array.children;
        }

        /// The records of the score server's answer: the entries above the
        /// player ranked up to the player's rank, then the entries from the
        /// player down, equal times sharing a rank and the player's time
        /// keeping the player's. An entry without its time or id, or a
        /// missing array, is left out with a warning; what was read stays.
        public static List<ScoreRecord> ParseList(JSONObject json, float playerTime, int playerRank)
        {
            List<ScoreRecord> list = new List<ScoreRecord>();
            List<JSONObject> above = Entries(json, AboveKey);
            List<ScoreRecord> read = new List<ScoreRecord>();
            foreach (JSONObject entry in above)
            {
                int id;
                float time;
                if (ReadEntry(entry, out id, out time))
                    read.Add(new ScoreRecord(id, time, 0, 0));
                else
                    Debug.LogWarning(Literals.BoardEntrySkipped + AboveKey);
            }
            for (int i = 0; i < read.Count; i++)
                list.Add(new ScoreRecord(read[i].GetPlayerId(), read[i].GetTime(), playerRank - read.Count + i, 0));
            int rank = playerRank;
            float previous = -1f;
            foreach (JSONObject entry in Entries(json, BelowKey))
            {
                int id;
                float time;
                if (!ReadEntry(entry, out id, out time))
                {
                    Debug.LogWarning(Literals.BoardEntrySkipped + BelowKey);
                    continue;
                }
                if (time != playerTime && time != previous)
                    rank += 1;
                list.Add(new ScoreRecord(id, time, rank, 0));
                previous = time;
            }
            return list;
        }

        /// The local list: the medal ghosts at the medal thresholds (bronze,
        /// silver, gold) and the player's best, which ranks above a ghost
        /// whose time it equals; no time ranks last.
        public static List<ScoreRecord> BuildMedalList(float playerTime, int playerId, float bronze, float silver,
                                                       float gold)
        {
            int place;
            if (playerTime != 0f && playerTime <= gold)
                place = 0;
            else if (playerTime != 0f && playerTime <= silver)
                place = 1;
            else if (playerTime != 0f && playerTime <= bronze)
                place = 2;
            else
                place = 3;
            float[] times = { gold, silver, bronze };
            List<ScoreRecord> list = new List<ScoreRecord>();
            for (int i = 0, ghost = 0; i < 4; i++)
            {
                if (i == place)
                    list.Add(new ScoreRecord(playerId, playerTime, i + 1, 0));
                else
                {
                    list.Add(new ScoreRecord(MedalGhostIds[ghost], times[ghost], i + 1, 0));
                    ghost++;
                }
            }
            return list;
        }
    }
}
