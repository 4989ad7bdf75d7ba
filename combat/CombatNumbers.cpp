/*
 * Picks between two number formats at 10; 10 itself and NaN take the short form.
 */
#include "combat/CombatNumbers.h"

#include "core/NumberFormat.h"
#include "presentation/VT.h"

namespace combat {

std::string CombatNumbers::Amount(double value) {
    if (value < 10) return core::NumberFormat::Custom(value, "0.#");
    return presentation::VT::StringTransformation(value);
}

}  // namespace combat
