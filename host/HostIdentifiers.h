#pragma once

#include "ACFUID.h"

#include <string>

// The name of a known interface or component identifier, such as
// IID_IAAXControllerV2; any other is written in GUID notation.
std::string NameOfIdentifier (const _acfUID& uid);

// A four-character code as its text, such as 'Manu'.
std::string FourCharCodeText (uint32_t code);
