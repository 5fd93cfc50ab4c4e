#pragma once

#include "AllpassFilter.h"
#include "EarlyReflections.h"
#include "LPCombFilter.h"

namespace Tamsel::Diagrams
{
// Moorer's reverb: the early-reflection network fans out to six low-pass
// combs, whose sum runs through three all-passes in series.
class MoorerReverb : public Tamsel::Diagram
{
public:
    MoorerReverb();
    ~MoorerReverb() override;

    Tamsel::Label earlyReflectionsLabel; // opens earlyReflections
    Tamsel::Label combLabel1, combLabel2, combLabel3,
                  combLabel4, combLabel5, combLabel6;          // each opens the comb of its number
    Tamsel::Diagram::Junction combSum;
    Tamsel::Label allpassLabel1, allpassLabel2, allpassLabel3; // each opens the all-pass of its number
    EarlyReflections earlyReflections;
    LPCombFilter comb1, comb2, comb3, comb4, comb5, comb6;
    AllpassFilter allpass1, allpass2, allpass3;
};
} // namespace Tamsel::Diagrams
