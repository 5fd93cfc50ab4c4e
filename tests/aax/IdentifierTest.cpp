/*
 * Checks every ACF and AAX identifier constant against its GUID text. The text is parsed into the
 * 16 bytes it must occupy in memory, and these are compared with the constant's raw bytes. The
 * same table then shows that the equality operator matches an identifier only with itself, and
 * that a single flipped bit makes two identifiers unequal.
 */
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

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>

namespace
{
// The 16 bytes an identifier written as GUID text must have in memory: the
// three words in little-endian order, then the eight bytes as written.
std::array<uint8_t, 16> bytesOfGuidText (const std::string& text)
{
    // sscanf reads the 32-bit word, the two 16-bit words and the eight bytes. If fewer than 11
    // fields parse, the failure is reported and the unfilled values stay zero.
    unsigned word1 = 0, word2 = 0, word3 = 0, b[8] {};
    const int fields = std::sscanf (text.c_str(), "%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x",
                                    &word1, &word2, &word3, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
    EXPECT_EQ (fields, 11) << "malformed GUID text " << text;

    // The words are stored low byte first. "00EEF015-…" gives the bytes 15 F0 EE 00, while the
    // final eight bytes keep their written order.
    return { uint8_t (word1), uint8_t (word1 >> 8), uint8_t (word1 >> 16), uint8_t (word1 >> 24),
             uint8_t (word2), uint8_t (word2 >> 8), uint8_t (word3), uint8_t (word3 >> 8),
             uint8_t (b[0]), uint8_t (b[1]), uint8_t (b[2]), uint8_t (b[3]),
             uint8_t (b[4]), uint8_t (b[5]), uint8_t (b[6]), uint8_t (b[7]) };
}

std::array<uint8_t, 16> bytesOf (const _acfUID& uid)
{
    std::array<uint8_t, 16> bytes {};
    // Copies the constant's in-memory bytes as they are, so the comparison covers its layout and
    // not only its value.
    std::memcpy (bytes.data(), &uid, bytes.size());
    return bytes;
}

struct NamedIdentifier
{
    const char* name;
    // A reference to the constant itself, so each check reads the object the code uses.
    const _acfUID& uid;
    const char* guidText;
};

// name labels failures. guidText is the expected value in the usual 8-4-4-4-12 hex form.
const NamedIdentifier identifiers[] = {
    { "IID_IACFUnknown", IID_IACFUnknown, "00000000-0000-0000-C000-000000000046" },
    { "IID_IACFPluginDefinition", IID_IACFPluginDefinition, "00EEF015-7FD0-11D6-8485-00306542A024" },
    { "IID_IACFComponentFactory", IID_IACFComponentFactory, "382B6A96-7FD0-11D6-BCFE-00306542A024" },
    { "AAXCompID_HostServices", AAXCompID_HostServices, "88882C2D-EBBC-42EF-C0AB-8981B0BD0CCA" },
    { "IID_IAAXHostServicesV1", IID_IAAXHostServicesV1, "96D42C2D-EBBC-41EF-B0AB-9991A0ED0CCA" },
    { "IID_IAAXHostServicesV2", IID_IAAXHostServicesV2, "A207EE9E-B442-11E4-A71E-12E3F512A338" },
    { "AAXCompID_AAXCollection", AAXCompID_AAXCollection, "89882C2D-77BC-42EF-707B-7981B7BD0CCA" },
    { "IID_IAAXCollectionV1", IID_IAAXCollectionV1, "96D42C2D-EBBC-41DF-B1AB-9991A2EE0CCA" },
    { "AAXCompID_AAXEffectDescriptor", AAXCompID_AAXEffectDescriptor, "89872C2D-75BC-423F-401B-F9A1BAAD0CCA" },
    { "IID_IAAXEffectDescriptorV1", IID_IAAXEffectDescriptorV1, "96D42C2D-EBBC-41EF-D1CB-499442E40FDA" },
    { "IID_IAAXEffectDescriptorV2", IID_IAAXEffectDescriptorV2, "41ECCC52-416B-4072-84BD-40B05210A74C" },
    { "AAXCompID_AAXComponentDescriptor", AAXCompID_AAXComponentDescriptor, "94872C3D-95BC-413D-D0DB-D9B12AAD0CCA" },
    { "IID_IAAXComponentDescriptorV1", IID_IAAXComponentDescriptorV1, "96E42C2D-E2BC-51EF-61C7-48994AEB0CDA" },
    { "IID_IAAXComponentDescriptorV2", IID_IAAXComponentDescriptorV2, "1895259E-AAA9-4F0F-A985-149837B76F89" },
    { "AAXCompID_AAXPropertyMap", AAXCompID_AAXPropertyMap, "A587AD3D-D53C-4ADC-D0DD-D9D12DDDDCDA" },
    { "IID_IAAXPropertyMapV1", IID_IAAXPropertyMapV1, "96EE2C2D-EECC-5EFF-E2D7-E849E3E2EEEE" },
    { "IID_IAAXPropertyMapV2", IID_IAAXPropertyMapV2, "7177DF80-7C9C-11E2-B92A-0800200C9A66" },
    { "IID_IAAXAutomationDelegateV1", IID_IAAXAutomationDelegateV1, "9D5E3D3D-42DC-5EFA-2217-EEE2E8E53E2E" },
    { "IID_IAAXControllerV1", IID_IAAXControllerV1, "9D5E3E3D-52DC-5EFB-2018-DE1DE2E63F4E" },
    { "IID_IAAXControllerV2", IID_IAAXControllerV2, "4C59AA0E-D7C0-4205-8B6C-32468D42D202" },
    { "IID_IAAXControllerV3", IID_IAAXControllerV3, "DD6F168C-DA86-44F8-B864-D6CD221926E7" },
    { "IID_IAAXViewContainerV1", IID_IAAXViewContainerV1, "22DA0BBC-D550-4D5E-8CC6-734483B8837F" },
    { "IID_IAAXViewContainerV2", IID_IAAXViewContainerV2, "9143A0BE-7A79-4D02-AE25-AADBA76A50B2" },
    { "IID_IAAXEffectParametersV1", IID_IAAXEffectParametersV1, "964E333D-334C-533F-C2C7-3834C3C23E3E" },
    { "IID_IAAXEffectParametersV2", IID_IAAXEffectParametersV2, "F1F47D06-308F-4CC5-9C7C-50A83F8AB813" },
    { "IID_IAAXEffectParametersV3", IID_IAAXEffectParametersV3, "D2540E9D-9163-42BB-A6FD-81E10EA32498" },
    { "IID_IAAXEffectGUIV1", IID_IAAXEffectGUIV1, "964E323D-424C-5E1A-2227-282423222E1E" },
    { "IID_IAAXTransportV1", IID_IAAXTransportV1, "5CEE4EF4-6337-4359-B63B-FE58DC36543A" },
    { "IID_IAAXTransportV2", IID_IAAXTransportV2, "203CBD9F-982C-4FE6-A827-07480257AEC3" },
};
} // namespace

TEST (Identifiers, EachHasTheSixteenBytesOfItsGuidText)
{
    for (const auto& id : identifiers)
        EXPECT_EQ (bytesOf (id.uid), bytesOfGuidText (id.guidText)) << id.name;
}

TEST (Identifiers, MatchOnlyWhenAllSixteenBytesAreEqual)
{
    // For every ordered pair, equality must hold exactly when both are the same entry. This also
    // requires all 29 identifiers in the table to differ.
    for (const auto& a : identifiers)
        for (const auto& b : identifiers)
            EXPECT_EQ (a.uid == b.uid, &a == &b) << a.name << " against " << b.name;

    _acfUID lastByteDiffers = IID_IAAXControllerV1;
    // Flips the lowest bit of bytes[7], so identifiers that differ by a single bit there still
    // compare unequal.
    lastByteDiffers.bytes[7] ^= 1;
    EXPECT_NE (lastByteDiffers, IID_IAAXControllerV1);
}
