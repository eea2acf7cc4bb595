using System.Collections;
using VeltoEngine;

namespace Samples
{
    /// A scroll list of copies of an item side by side with a footer after
    /// them, and a layout container filled the same way; taps add one to four
    /// items, 0.2 s apart.
    public class FixedListSample : PopAnimator
    {
        public Pix2dUILayout itemPrefab;
        public Pix2dUIScrollableArea scrollArea;
        public Pix2dUILayout footer;
        public Pix2dUILayoutGroup layoutContainer;

        float Width { get { return SampleFill.WidthOf(itemPrefab); } }

        void Start()
        {
            itemPrefab.transform.parent = null;
            itemPrefab.gameObject.SetActive(false);
            for (int i = 0; i < 10; i++)
                AddToList();
            for (int i = 0; i < 10; i++)
                AddToContainer();
        }

        Pix2dUILayout Copy()
        {
            Pix2dUILayout item = (Pix2dUILayout)Instantiate(itemPrefab);
            item.gameObject.SetActive(true);
            FillRandom(item.transform);
            return item;
        }

        void AddToList()
        {
            Pix2dUILayout item = Copy();
            Transform content = scrollArea.contentRoot.transform;
            item.transform.parent = content;
            Vector3 at = footer.transform.localPosition;
            item.transform.localPosition = new Vector3(at.x, 0f, 0f);
            footer.transform.localPosition = new Vector3(at.x + Width, at.y, at.z);
            scrollArea.ContentLength = footer.transform.localPosition.x + SampleFill.WidthOf(footer);
        }

        /// Each at the place before the container's last entry.
        void AddToContainer()
        {
            Pix2dUILayout item = Copy();
            layoutContainer.InsertLayout(item, new Pix2dUILayoutEntry(), Mathf.Max(0, layoutContainer.EntryCount - 1));
        }

        public void OnAddToList() { StartCoroutine(AddSome(false)); }

        public void OnAddToContainer() { StartCoroutine(AddSome(true)); }

        IEnumerator AddSome(bool container)
        {
            int count = Random.Range(1, 5);
            for (int i = 0; i < count; i++)
            {
                if (container)
                    AddToContainer();
                else
                    AddToList();
                yield return new WaitForSeconds(0.2f);
            }
        }

        public static void FillRandom(Transform item)
        {
            string name = SampleFill.RandomFirstWord() + Literals.Separator + SampleFill.RandomSecondWord();
            string first = Literals.FirstNumberPrefix + Random.Range(100, 512);
            string second = Literals.SecondNumberPrefix + Random.Range(2, 40) * 10;
            SampleFill.Show(item, name, first, second, SampleFill.RandomColour());
        }
    }
}
