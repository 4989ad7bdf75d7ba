#include "combat/CombatNumbers.h"

#include "core/NumberFormat.h"

namespace combat {

std::string CombatNumbers::Short(double value) {
    if (value < 1000) return core::NumberFormat::Custom(value, "0");
    int n = 0;
    while (value >= 1000) {
        value /= 1000;
        ++n;
    }
    static const char* const kSuffix[] = {"", "K", "M", "B", "T"};
    std::string suffix;
    if (n <= 4)
        suffix = kSuffix[n];
    else if (n <= 30)
        suffix = std::string("A") + static_cast<char>('a' + (n - 5));
    return core::NumberFormat::Custom(value, "0.##") + suffix;
}

std::string CombatNumbers::Amount(double value) {
    if (value < 10) return core::NumberFormat::Custom(value, "0.#");
    return Short(value);
}

}  // namespace combat
