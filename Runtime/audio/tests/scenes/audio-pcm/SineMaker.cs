using System;
using System.Globalization;
using VeltoEngine;

namespace AudioPcm
{
    /// Makes two one-second clips of a 440 Hz sine from a reader delegate: a
    /// sample clip (read whole at creation) played at frame 10, and a stream
    /// (read as it plays) played at frame 150. Each reader keeps its own
    /// position, which the set-position delegate moves. Prints where each
    /// reader ran and the sample clip's GetData after a SetData.
    public class SineMaker : MonoBehaviour
    {
        class Sine
        {
            public int position;
            public int calls;
            public bool offMainThread;
            public int mainThread;

            public void Read(float[] data)
            {
                ++calls;
                if (System.Threading.Thread.CurrentThread.ManagedThreadId != mainThread)
                    offMainThread = true;
                for (int i = 0; i < data.Length; ++i, ++position)
                    data[i] = (float)(0.5 * Math.Sin(2.0 * Math.PI * 440.0 * position / 44100.0));
            }

            public void Seek(int to)
            {
                position = to;
            }
        }

        Sine sampleSine = new Sine();
        Sine streamSine = new Sine();
        AudioClip sample;
        AudioClip stream;
        AudioSource source;

        static string R(float value)
        {
            return value.ToString("R", CultureInfo.InvariantCulture);
        }

        void Start()
        {
            source = GetComponent<AudioSource>();
            sampleSine.mainThread = streamSine.mainThread = System.Threading.Thread.CurrentThread.ManagedThreadId;
            sample = AudioClip.Create("sine-sample", 44100, 1, 44100, false, false, sampleSine.Read, sampleSine.Seek);
            Debug.Log("pcm sample calls " + sampleSine.calls + " offmain " + (sampleSine.offMainThread ? 1 : 0) + " samples " + sample.samples);
            stream = AudioClip.Create("sine-stream", 44100, 1, 44100, false, true, streamSine.Read, streamSine.Seek);
        }

        void Update()
        {
            if (Time.frameCount == 10)
            {
                source.clip = sample;
                source.Play();
            }
            if (Time.frameCount == 150)
            {
                source.clip = stream;
                source.Play();
            }
            if (Time.frameCount == 300)
            {
                Debug.Log("pcm stream calls " + (streamSine.calls > 0 ? 1 : 0) + " offmain " + (streamSine.offMainThread ? 1 : 0));
                AudioClip written = AudioClip.Create("written", 100, 1, 44100, false, false);
                float[] values = new float[] { 0.5f, -0.25f, 1.0f, -1.0f };
                written.SetData(values, 10);
                float[] back = new float[4];
                written.GetData(back, 10);
                Debug.Log("pcm getdata " + R(back[0]) + " " + R(back[1]) + " " + R(back[2]) + " " + R(back[3]));
            }
        }
    }
}
