using Rider;
using VeltoEngine;

namespace Hud
{
    /// A commentary bubble: a word from the fixed list spelt with the
    /// skeleton's letter attachments, hidden when its animation ends.
    /// Letter slots past the word are emptied, so a short word never shows
    /// the tail of a longer one before it.
    public class WordBurst : MonoBehaviour
    {
        public SkeletonAnimation skeleton;
        public string[] words = Literals.Words;

        void Start()
        {
            skeleton = GetComponent<SkeletonAnimation>();
            if (skeleton.state != null)
                skeleton.state.Complete += OnComplete;
            VornController.FlipCompleted.AddListener(gameObject, nameof(ShowRandomWord));
        }

        void OnComplete(Sinew.AnimationState state, int trackIndex, int loopCount)
        {
            GetComponent<Renderer>().enabled = false;
        }

        public void ShowRandomWord()
        {
            ShowWord(words[Random.Range(0, words.Length)]);
        }

        public static string SlotName(int index)
        {
            return Literals.LetterSlotPrefix + (index + 1).ToString(System.Globalization.CultureInfo.InvariantCulture);
        }

        public void ShowWord(string word)
        {
            Debug.Log(Literals.WordShown + word);
            Sinew.Skeleton pose = skeleton.skeleton;
            for (int i = 0; i < word.Length; i++)
                pose.SetAttachment(SlotName(i), word[i].ToString());
            for (int i = word.Length; pose.FindSlot(SlotName(i)) != null; i++)
                pose.SetAttachment(SlotName(i), null);
            GetComponent<Renderer>().enabled = true;
            skeleton.state.SetAnimation(0, Literals.WordAnimation, false);
        }
    }
}
