/*
 * Lays out the gain stage: the decibel block converts to a linear factor whose wire ends on the
 * one multiply junction, the signal's entry and exit.
 */
#include "Gain.h"
#include "DiagramBuilding.h"

namespace Tamsel::Diagrams
{
using namespace Building;

Gain::Gain()
{
    setName ("Gain");

    placeBlock (decibelLabel, "Decibel", { 0, -64, 96, 64 });
    placeBlock (linearGainLabel, "10^{(dB/20)}", { 256, -64, 128, 64 });
    placeJunction (multiplyJunction, Symbol::multiply, { 512, 64, 40, 40 });

    addDiagramInput (multiplyJunction);
    connect (decibelLabel, linearGainLabel);
    connect (linearGainLabel, multiplyJunction);
    addDiagramOutput (multiplyJunction);
}

Gain::~Gain() = default;
} // namespace Tamsel::Diagrams
