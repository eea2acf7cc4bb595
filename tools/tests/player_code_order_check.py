"""The player's link lays out the code the game's title runs together.

One run of the title with the code-pages recorder: the functions of the
player's code order list must lie together in the program (their span at
most a quarter over their sizes, as the list's order puts them), and the
run must touch few pages outside them (a tenth at most). It fails when the
link leaves out the list (the listed functions then spread over the whole
program) and when the list has gone stale under the code the title runs
(tools/player-code-order/player-code-order writes it again).

  player_code_order_check.py PLAYER RECORDER DATA ORDER ORDERED SANITIZERS
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "player-code-order"))
import code_pages  # noqa: E402

SKIP = 77


def main(player, recorder, data, order, ordered, sanitizers):
    if ordered not in ("1", "ON", "TRUE") or sanitizers:
        print("skipped: the player is linked without the code order (no lld) or sanitized")
        return SKIP
    listed = set(code_pages.read_order(order))
    symbols = [symbol for symbol in code_pages.functions_in_text(player) if symbol[2] in listed]
    present = [(address, size) for address, size, _ in symbols]
    if not present:
        print("FAIL: none of the %d listed functions is in %s" % (len(listed), player))
        return 1
    start = min(address for address, _ in present)
    end = max(address + size for address, size in present)
    sizes = sum(size for _, size in present)
    delta = code_pages.code_delta(player)
    options, environment = code_pages.TITLE
    pages = set(code_pages.touched_pages(player, recorder, data, options, environment))
    outside = [page for page in pages if not start - code_pages.PAGE < page + delta < end]
    print("%d of %d listed functions in the player, %d KB, lying over %d KB; the title touched %d code pages, "
          "%d outside them" % (len({name for _, _, name in symbols}), len(listed), sizes // 1024, (end - start) // 1024, len(pages),
                               len(outside)))
    failed = False
    if end - start > sizes * 5 // 4 + 64 * 1024:
        print("FAIL: the listed functions are not laid out together: the link left out the order")
        failed = True
    if len(outside) * 10 > len(pages):
        print("FAIL: the title runs code the list leaves out: write the list again")
        failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    if len(sys.argv) not in (6, 7):
        print(__doc__)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:6], sys.argv[6] if len(sys.argv) == 7 else ""))
