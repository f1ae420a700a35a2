#include "hgKnownPoints.h"

int hgPutKnownPoints(int n, hgPoint2D& p1, hgPoint2D& p2, const hgPoint2D* known, int count)
{
    if (n < 0)
        n = 0;
    bool used1 = false, used2 = false;
    for (int i = 0; i < count; ++i) {
        const hgPoint2D& k = known[i];
        if (!k.isDefined() || (used1 && p1 == k) || (used2 && p2 == k))
            continue;
        if (n == 0) {
            p1 = k;
            n = 1;
            used1 = true;
        } else if (n == 1) {
            if (!used1) {
                p1 = k;
                used1 = true;
            } else {
                p2 = k;
                n = 2;
                used2 = true;
            }
        } else if (!used1 || !used2) {
            // The nearer of the two is replaced (the first on a tie); one
            // that is no point (beyond the number range) goes first.
            const bool first =
                !used1 && (used2 || !p1.isDefined() || (p2.isDefined() && k.closestOf(p1, p2) == p1));
            (first ? p1 : p2) = k;
            (first ? used1 : used2) = true;
        }
    }
    return n;
}
