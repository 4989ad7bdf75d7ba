#pragma once
// The form of a damage or heal number that floats over a character (amounts
// elsewhere use the game's short form, presentation::VT).

#include <string>

namespace combat {

class CombatNumbers {
  public:
    // A floating amount: one decimal below 10 ("4.1"), whole above ("27"), the
    // short form from 1000 on.
    static std::string Amount(double value);
};

}  // namespace combat
