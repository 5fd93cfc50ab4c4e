#pragma once

#include "AllpassFilter.h"
#include "CombFilter.h"

namespace Tamsel::Diagrams
{
// Schroeder's reverb: eight parallel feedback combs summed into three
// all-passes in series. The editor hides the outer comb blocks that the chosen
// variant does not run.
class SchroederReverb : public Tamsel::Diagram
{
public:
    SchroederReverb();
    ~SchroederReverb() override;

    Tamsel::Label combLabel1, combLabel2, combLabel3, combLabel4,
                  combLabel5, combLabel6, combLabel7, combLabel8; // each opens the comb of its number
    Tamsel::Diagram::Junction combSum;
    Tamsel::Label allpassLabel1, allpassLabel2, allpassLabel3;   // each opens the all-pass of its number
    CombFilter comb1, comb2, comb3, comb4, comb5, comb6, comb7, comb8;
    AllpassFilter allpass1, allpass2, allpass3;
};
} // namespace Tamsel::Diagrams
