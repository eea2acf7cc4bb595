using System.Collections;
using System.Globalization;
using VeltoEngine;

namespace GameProbes
{
    /// Three levels loaded asynchronously in one refresh: two additively,
    /// then one by name in their place. Every refresh until all are done it
    /// logs "AsyncLoads refresh=N" with each operation's progress, and once
    /// for each the refresh it first reports done; then "AsyncLoads done".
    /// On the virtual clock every one of these lines is the same in every run.
    public class AsyncLoadsProbe : MonoBehaviour
    {
        static readonly string[] s_Additive = { "Menu", "Ordinary" };
        const string Single = "Shop";
        const int StartFrames = 10;

        IEnumerator Start()
        {
            DontDestroyOnLoad(gameObject);
            for (int i = 0; i < StartFrames; i++)
                yield return null;
            AsyncOperation[] operations = new AsyncOperation[s_Additive.Length + 1];
            string[] names = new string[operations.Length];
            for (int i = 0; i < s_Additive.Length; i++)
            {
                names[i] = s_Additive[i];
                operations[i] = Application.LoadLevelAdditiveAsync(s_Additive[i]);
            }
            names[s_Additive.Length] = Single;
            operations[s_Additive.Length] = Application.LoadLevelAsync(Single);
            int started = Time.frameCount;
            bool[] reported = new bool[operations.Length];
            int left = operations.Length;
            while (left > 0)
            {
                string line = "AsyncLoads refresh=" + (Time.frameCount - started);
                for (int i = 0; i < operations.Length; i++)
                {
                    line += " " + names[i] + "=" + operations[i].progress.ToString("R", CultureInfo.InvariantCulture);
                    if (!reported[i] && operations[i].isDone)
                    {
                        reported[i] = true;
                        left--;
                        Debug.Log("AsyncLoads " + names[i] + " done refresh=" + (Time.frameCount - started));
                    }
                }
                Debug.Log(line);
                yield return null;
            }
            Debug.Log("AsyncLoads done");
        }
    }
}
