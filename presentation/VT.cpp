/*
 * Shortens large amounts: StringTransformation counts the divisions by 1000 and Suffix turns that
 * count into letters.
 */
#include "presentation/VT.h"

#include <cmath>

#include "core/NumberFormat.h"

namespace presentation {

std::string VT::Suffix(int n) {
    static const char* const kNamed[] = {"", "K", "M", "B", "T"};
    if (n >= 0 && n <= 4) return kNamed[n];
    if (n >= 5 && n <= 30) return std::string("A") + static_cast<char>('a' + (n - 5));
    return "";
}

std::string VT::StringTransformation(double value) {
    // Negative amounts leave here as well, so -5000 is written out in full without a suffix.
    if (!std::isfinite(value) || value < 1000) return core::NumberFormat::Custom(value, "0");
    int n = 0;
    while (value >= 1000) {
        value /= 1000;
        ++n;
    }
    return core::NumberFormat::Custom(value, "0.##") + Suffix(n);
}

}  // namespace presentation
