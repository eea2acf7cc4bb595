#pragma once
// A stable sort that takes nothing from the heap for short ranges.
// std::stable_sort asks for a temporary buffer on every call, and for the few
// elements a physics query or a render list usually sorts, getting and
// freeing that buffer costs more than the sort. Up to kStableSortInPlaceLimit
// elements this is an insertion sort in place; longer ranges go to
// std::stable_sort. Either way elements that compare equal keep their order.

#include <algorithm>
#include <iterator>
#include <utility>

constexpr long kStableSortInPlaceLimit = 32;

template <class Iterator, class Less>
void StableSort(Iterator first, Iterator last, Less less)
{
    if (std::distance(first, last) > kStableSortInPlaceLimit)
    {
        std::stable_sort(first, last, less);
        return;
    }
    if (first == last)
        return;
    for (Iterator next = std::next(first); next != last; ++next)
    {
        // Moved down past every element it is strictly less than: an equal one stays in front.
        auto value = std::move(*next);
        Iterator hole = next;
        for (Iterator before = std::prev(hole); less(value, *before); --before)
        {
            *hole = std::move(*before);
            hole = before;
            if (before == first)
                break;
        }
        *hole = std::move(value);
    }
}
