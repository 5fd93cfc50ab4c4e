/*
 * Turns identifiers and four-character codes into text for the host's call log and reports.
 * NameOfIdentifier looks the identifier up in a fixed table of the ACF and AAX identifiers from
 * the included headers and returns the matching name. Only when nothing matches does it write the
 * raw fields in GUID notation. FourCharCodeText does not use the table and works on the bits of
 * the code alone.
 */
#include "HostIdentifiers.h"

#include "AAX_IACFAutomationDelegate.h"
#include "AAX_IACFCollection.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IACFController.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IACFEffectGUI.h"
#include "AAX_IACFEffectParameters.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IACFPropertyMap.h"
#include "AAX_IACFTransport.h"
#include "AAX_IACFViewContainer.h"
#include "IACFComponentFactory.h"
#include "IACFPluginDefinition.h"

#include <cstdio>

namespace
{
struct NamedIdentifier
{
    // A reference to the header's constant rather than a copy, so lookups compare against the
    // identifiers themselves.
    const _acfUID& uid;
    const char* name;
};

// Searched front to back and the first match wins, so an identifier listed twice would always get
// its earlier name.
const NamedIdentifier knownIdentifiers[] = {
    { IID_IACFUnknown, "IID_IACFUnknown" },
    { IID_IACFPluginDefinition, "IID_IACFPluginDefinition" },
    { IID_IACFComponentFactory, "IID_IACFComponentFactory" },
    { AAXCompID_HostServices, "AAXCompID_HostServices" },
    { IID_IAAXHostServicesV1, "IID_IAAXHostServicesV1" },
    { IID_IAAXHostServicesV2, "IID_IAAXHostServicesV2" },
    { AAXCompID_AAXCollection, "AAXCompID_AAXCollection" },
    { IID_IAAXCollectionV1, "IID_IAAXCollectionV1" },
    { AAXCompID_AAXEffectDescriptor, "AAXCompID_AAXEffectDescriptor" },
    { IID_IAAXEffectDescriptorV1, "IID_IAAXEffectDescriptorV1" },
    { IID_IAAXEffectDescriptorV2, "IID_IAAXEffectDescriptorV2" },
    { AAXCompID_AAXComponentDescriptor, "AAXCompID_AAXComponentDescriptor" },
    { IID_IAAXComponentDescriptorV1, "IID_IAAXComponentDescriptorV1" },
    { IID_IAAXComponentDescriptorV2, "IID_IAAXComponentDescriptorV2" },
    { AAXCompID_AAXPropertyMap, "AAXCompID_AAXPropertyMap" },
    { IID_IAAXPropertyMapV1, "IID_IAAXPropertyMapV1" },
    { IID_IAAXPropertyMapV2, "IID_IAAXPropertyMapV2" },
    { IID_IAAXAutomationDelegateV1, "IID_IAAXAutomationDelegateV1" },
    { IID_IAAXControllerV1, "IID_IAAXControllerV1" },
    { IID_IAAXControllerV2, "IID_IAAXControllerV2" },
    { IID_IAAXControllerV3, "IID_IAAXControllerV3" },
    { IID_IAAXViewContainerV1, "IID_IAAXViewContainerV1" },
    { IID_IAAXViewContainerV2, "IID_IAAXViewContainerV2" },
    { IID_IAAXEffectParametersV1, "IID_IAAXEffectParametersV1" },
    { IID_IAAXEffectParametersV2, "IID_IAAXEffectParametersV2" },
    { IID_IAAXEffectParametersV3, "IID_IAAXEffectParametersV3" },
    { IID_IAAXEffectGUIV1, "IID_IAAXEffectGUIV1" },
    { IID_IAAXTransportV1, "IID_IAAXTransportV1" },
    { IID_IAAXTransportV2, "IID_IAAXTransportV2" },
};
} // namespace

std::string NameOfIdentifier (const _acfUID& uid)
{
    for (const auto& known : knownIdentifiers)
        if (known.uid == uid)
            return known.name;

    // The 36 characters of GUID text plus the terminator fit in 40. For example, word1 0x1, word2
    // 0x2, word3 0x3 and all bytes zero give 00000001-0002-0003-0000-000000000000.
    char text[40];
    std::snprintf (text, sizeof (text), "%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X", uid.word1, uid.word2,
                   uid.word3, uid.bytes[0], uid.bytes[1], uid.bytes[2], uid.bytes[3], uid.bytes[4], uid.bytes[5],
                   uid.bytes[6], uid.bytes[7]);
    return text;
}

std::string FourCharCodeText (uint32_t code)
{
    std::string text = "'";
    // Shifts of 24, 16, 8 and 0 take the most significant byte first, so 0x41420A43 becomes
    // 'AB?C'.
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = static_cast<char> ((code >> shift) & 0xFF);
        // Bytes outside printable ASCII become '?'. Whether char is signed or not, a byte of 0x80
        // or more fails one of the two bounds.
        text += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return text + "'";
}
