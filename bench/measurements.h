#pragma once

#include <string>
#include <vector>

namespace bench {

struct Figure {
    std::wstring name;
    double value = 0;
    double limit = 0;
    std::wstring basis;                // The raw figures that it comes from.
    std::vector<std::wstring> counts;  // What it is made of, one a line.
};

using Figures = std::vector<Figure>;

// Each throws when the add-in did not do the whole work: the time of a failure says nothing.
Figures MeasureScaling();
Figures MeasureOverhead();
Figures MeasureDialogs();
Figures MeasureCosts();
Figures MeasureLongValue();

}  // namespace bench
