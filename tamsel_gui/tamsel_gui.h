/*
  BEGIN_JUCE_MODULE_DECLARATION

   ID:                 tamsel_gui
   vendor:             Tamsel
   version:            1.0.0
   name:               Tamsel widget and diagram toolkit
   description:        Palette, fonts, animated widgets, label markup, block diagrams and their navigator.
   license:            Proprietary
   dependencies:       juce_gui_basics

  END_JUCE_MODULE_DECLARATION
*/

#pragma once
#define TAMSEL_GUI_H_INCLUDED

#include <juce_gui_basics/juce_gui_basics.h>

#include "palette/Colours.h"
#include "palette/Fonts.h"
#include "label/LabelMarkup.h"
#include "label/FittedText.h"
#include "label/Label.h"
#include "widgets/Button.h"
#include "widgets/Slider.h"
#include "widgets/FlexBox.h"
#include "diagram/Diagram.h"
#include "diagram/Viewport.h"
