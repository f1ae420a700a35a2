#pragma once
// Sorting of texts in Norwegian order, without regard to case: A to Z, then
// Æ, Ø and Å; accented letters sort with their letter (Ä with Æ, Ö with Ø, Ü
// with Y); digits before letters, other signs before digits. Our own table:
// nothing depends on the process locale.
#include <string>
#include <string_view>
#include <vector>

// -1, 0 or 1.
int NorskSammenlign(std::u16string_view a, std::u16string_view b);
// Ascending in that order; texts that compare equal keep their order.
void SorterStrengTabell(std::vector<std::u16string>& tabell);
