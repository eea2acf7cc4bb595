using System.Collections.Generic;
using System.Globalization;
using VeltoEngine;

namespace Samples
{
    /// A long scroll list shown through a few recycled items: only the
    /// entries in view (and one more) have an item, moved between the shown
    /// and the spare items as the list scrolls.
    public class RecycledListSample : PopAnimator
    {
        public Pix2dUILayout itemPrefab;
        public Pix2dUIScrollableArea scrollArea;
        public Pix2dTextMesh countLabel;
        public List<ListRecord> records = new List<ListRecord>();
        public List<Transform> shownItems = new List<Transform>();
        public List<Transform> spareItems = new List<Transform>();
        public float itemWidth;
        public int firstShownIndex = -1;
        public int poolSize;
        public int addStep = 100;

        void OnEnable()
        {
            if (scrollArea != null)
                scrollArea.Scrolled += OnScrolled;
        }

        void OnDisable()
        {
            if (scrollArea != null)
                scrollArea.Scrolled -= OnScrolled;
        }

        void OnScrolled(Pix2dUIScrollableArea area) { Refresh(); }

        void Start()
        {
            itemPrefab.transform.parent = null;
            itemPrefab.gameObject.SetActive(false);
            itemWidth = SampleFill.WidthOf(itemPrefab);
            poolSize = Mathf.CeilToInt(scrollArea.VisibleLength / itemWidth) + 1;
            for (int i = 0; i < poolSize; i++)
            {
                Pix2dUILayout item = (Pix2dUILayout)Instantiate(itemPrefab);
                item.transform.parent = scrollArea.contentRoot.transform;
                item.gameObject.SetActive(false);
                spareItems.Add(item.transform);
            }
            SetCount(100);
        }

        public void SetCount(int count)
        {
            if (records.Count > count)
                records.RemoveRange(count, records.Count - count);
            while (records.Count < count)
            {
                ListRecord record = new ListRecord();
                record.name = string.Format(CultureInfo.InvariantCulture, Literals.RecordFormat, records.Count,
                                            SampleFill.RandomFirstWord(), SampleFill.RandomSecondWord());
                record.valueB = Random.Range(10, 1000);
                record.valueA = Random.Range(0, 30) * record.valueB / 60;
                record.colour = SampleFill.RandomColour();
                records.Add(record);
            }
            Refresh();
            if (countLabel != null)
                countLabel.text = Literals.CountPrefix + count.ToString(CultureInfo.InvariantCulture);
        }

        public void OnAddMore()
        {
            SetCount(records.Count + Random.Range(addStep / 10, addStep));
            addStep *= 2;
        }

        public void OnReset()
        {
            addStep = 100;
            SetCount(3);
        }

        void Spare(Transform item)
        {
            item.gameObject.SetActive(false);
            spareItems.Add(item);
        }

        Transform Fill(int index)
        {
            Transform item = spareItems[spareItems.Count - 1];
            spareItems.RemoveAt(spareItems.Count - 1);
            ListRecord record = records[index];
            SampleFill.Show(item, record.name, Literals.FirstNumberPrefix + record.valueA,
                            Literals.SecondNumberPrefix + record.valueB, record.colour);
            item.localPosition = new Vector3(index * itemWidth, 0f, 0f);
            item.gameObject.SetActive(true);
            return item;
        }

        public void Refresh()
        {
            float visible = scrollArea.VisibleLength;
            int first = Mathf.FloorToInt(scrollArea.Value * (scrollArea.ContentLength - visible) / itemWidth);
            float length = records.Count * itemWidth;
            if (!Mathf.Approximately(length, scrollArea.ContentLength))
            {
                float scrolled = scrollArea.Value * (scrollArea.ContentLength - visible);
                if (length < visible)
                {
                    scrollArea.SetValueQuietly(0f);
                    foreach (Transform item in shownItems)
                        Spare(item);
                    shownItems.Clear();
                    firstShownIndex = -1;
                    first = 0;
                    scrolled = 0f;
                }
                scrollArea.ContentLength = length;
                if (length > 0f)
                    scrollArea.SetValueQuietly(length > visible ? scrolled / (length - visible) : 0f);
            }
            first = Mathf.Max(0, first);
            int last = Mathf.Min(first + poolSize, records.Count);
            while (shownItems.Count > 0 && firstShownIndex < first)
            {
                Spare(shownItems[0]);
                shownItems.RemoveAt(0);
                firstShownIndex++;
            }
            while (shownItems.Count > 0 && firstShownIndex + shownItems.Count > last)
            {
                Spare(shownItems[shownItems.Count - 1]);
                shownItems.RemoveAt(shownItems.Count - 1);
            }
            if (shownItems.Count == 0)
            {
                firstShownIndex = first;
                for (int i = first; i < last && spareItems.Count > 0; i++)
                    shownItems.Add(Fill(i));
                if (shownItems.Count == 0)
                    firstShownIndex = -1;
                return;
            }
            while (firstShownIndex > first && spareItems.Count > 0)
            {
                firstShownIndex--;
                shownItems.Insert(0, Fill(firstShownIndex));
            }
            while (firstShownIndex + shownItems.Count < last && spareItems.Count > 0)
                shownItems.Add(Fill(firstShownIndex + shownItems.Count));
        }
    }
}
