using System;
using System.Collections.Generic;

/// A comparison function as an object with Compare.
public class Ridge2D_ComparisonAdapter<T> : IComparer<T>
{
    public Comparison<T> comparison;

    public Ridge2D_ComparisonAdapter(Comparison<T> comparison)
    {
        this.comparison = comparison;
    }

    public int Compare(T a, T b)
    {
        return comparison(a, b);
    }
}
