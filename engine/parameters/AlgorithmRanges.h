#pragma once

#include <string>
#include <unordered_map>

/** Tuning table of the reverb algorithms: one map per algorithm index from a
    key to the bottom and top of a range, a curve centre or a limit.
    Reading an absent key through operator[] inserts it with 0.
*/
struct AlgorithmRanges
{
    using RangeMap = std::unordered_map<std::string, float>;

    AlgorithmRanges();

    RangeMap hallMap; // index 0
    RangeMap roomMap; // index 1
    RangeMap airMap;  // index 3
    RangeMap plateMap; // index 2
};
