#pragma once
// The short form of amounts that every panel shows (gold, prices, stats).
//
//   VT::StringTransformation(999)      "999"
//   VT::StringTransformation(1500)     "1.5K"
//   VT::StringTransformation(2345678)  "2.35M"
//
// Below 1000: no decimals ("0", so 12.7 reads 13). From 1000 on the value is
// divided by 1000 until it is below 1000, written with up to two decimals
// ("0.##") and the suffix of the number of divisions: 1 K, 2 M, 3 B, 4 T,
// then Aa, Ab ... Az for 5 to 30, and none beyond. Values that are no number
// or infinite are written as NumberFormat writes them, never looped over.

#include <string>

namespace presentation {

class VT {
  public:
    static std::string StringTransformation(double value);
    // The suffix of n divisions by 1000 ("" for 0 and above 30).
    static std::string Suffix(int n);
};

}  // namespace presentation
