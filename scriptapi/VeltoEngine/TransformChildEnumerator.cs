using System.Collections;
using System.Runtime.CompilerServices;

namespace VeltoEngine
{
    /// Walks the children by index; the count is read anew on every step, so
    /// children removed meanwhile end the walk early.
    sealed class TransformChildEnumerator : IEnumerator
    {
        Transform outer;
        int currentIndex;

        internal TransformChildEnumerator(Transform outer)
        {
            this.outer = outer;
            currentIndex = -1;
        }

        public object Current
        {
            get { return outer.GetChild(currentIndex); }
        }

        public bool MoveNext()
        {
            int childCount = outer.childCount;
            return ++currentIndex < childCount;
        }

        public void Reset()
        {
            currentIndex = -1;
        }
    }
}
