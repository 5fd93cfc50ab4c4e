#pragma once

// Every block diagram of namespace Tamsel::Diagrams: the filter-level blocks,
// the nested all-passes and early reflections, and the five reverbs.
#include "Gain.h"
#include "Predelay.h"
#include "Moddelay.h"
#include "BiquadFilter.h"
#include "CombFilter.h"
#include "AllpassFilter.h"
#include "LPCombFilter.h"
#include "DampingFilter.h"
#include "EarlyReflections.h"
#include "NestedallpassFilter.h"
#include "NestedtwoFilter.h"
#include "SchroederReverb.h"
#include "MoorerReverb.h"
#include "FDNReverb.h"
#include "DattorroReverb.h"
#include "GardnersmallReverb.h"
#include "GardnermediumReverb.h"
#include "GardnerlargeReverb.h"
