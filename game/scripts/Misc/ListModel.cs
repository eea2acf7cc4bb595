using System.Collections;
using System.Collections.Generic;
using Screens;
using Signals;

namespace Misc
{
    /// A static store: the first instance stays, and adds the value 4.
    public class ListModel
    {
        public static ListModel Instance;
        public static List<int> Items = new List<int>();
        public static readonly Signal CollectionChanged = new Signal(typeof(ICollection));
        public static readonly Signal ItemsChanged = new Signal(typeof(List<int>));
        public static readonly Signal RowChanged = new Signal(typeof(LeaderboardItemView));

        public ListModel()
        {
            if (Instance != null)
                return;
            Instance = this;
            Items.Add(4);
        }
    }
}
