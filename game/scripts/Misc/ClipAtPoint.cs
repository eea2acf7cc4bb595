using VeltoEngine;

namespace Misc
{
    /// Plays a clip once from a place of its own: a short-lived object with
    /// an audio source, removed when the clip has played.
    static class ClipAtPoint
    {
        const string HolderName = "One-shot audio";

        public static void Play(AudioClip clip, Vector3 position, float volume)
        {
            GameObject holder = new GameObject(HolderName);
            holder.transform.position = position;
            AudioSource source = holder.AddComponent<AudioSource>();
            source.clip = clip;
            source.volume = volume;
            source.Play();
            Object.Destroy(holder, clip.length);
        }
    }
}
