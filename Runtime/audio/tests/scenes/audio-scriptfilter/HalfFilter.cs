using System;
using System.Threading;
using VeltoEngine;

namespace AudioScriptFilter
{
    /// The listener's script filter: halves every block, except that it
    /// throws on blocks 20 to 22 (those pass unfiltered). It prints the first
    /// block's length, channels and whether it runs on the main thread.
    public class HalfFilter : MonoBehaviour
    {
        int mainThread;
        int blocks;

        void Awake()
        {
            mainThread = Thread.CurrentThread.ManagedThreadId;
        }

        void OnAudioFilterRead(float[] data, int channels)
        {
            int block = blocks++;
            if (block == 0)
                Debug.Log("filter block " + data.Length + " " + channels + " main " + (Thread.CurrentThread.ManagedThreadId == mainThread ? 1 : 0));
            if (block >= 20 && block < 23)
                throw new InvalidOperationException("filter block " + block + " refused");
            for (int i = 0; i < data.Length; ++i)
                data[i] *= 0.5f;
        }
    }
}
