#pragma once
// Number texts of the fight: the short form of amounts (health bars, spell
// powers) and the form of a damage or heal number that floats over a character.

#include <string>

namespace combat {

class CombatNumbers {
  public:
    // Below 1000 with no decimals; above, divided by 1000 until below 1000, up to
    // two decimals and the suffix K, M, B, T, then Aa ... Az: 999 "999", 1500
    // "1.5K", 2345678 "2.35M".
    static std::string Short(double value);
    // A floating amount: one decimal below 10 ("4.1"), whole above ("27"), the
    // short form from 1000 on.
    static std::string Amount(double value);
};

}  // namespace combat
