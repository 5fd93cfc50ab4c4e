/*
 * Records each automation call the code under test makes as one text line in the public calls
 * vector, so a test can compare the lines with what it expects. take() hands over the lines
 * gathered so far and leaves calls empty, so each step of a test can be checked on its own.
 * GetTouchState adds no line and answers resultUnsupported.
 */
#pragma once

#include "AAX_IAutomationDelegate.h"

#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

// An automation delegate that writes every call it gets as one line of text,
// such as "set gain 0.30000001192092896" (values to 17 significant digits).
class AutomationDelegateRecorder : public AAX_IAutomationDelegate
{
public:
    using Calls = std::vector<std::string>;

    Calls calls;

    Calls take()
    {
        Calls taken;
        // Swapping with an empty vector moves the lines out in one step and leaves calls empty, so
        // two takes in a row never return the same line twice.
        taken.swap (calls);
        return taken;
    }

    AAX_Result RegisterParameter (AAX_CParamID id) override { return record ("register", id); }
    AAX_Result UnregisterParameter (AAX_CParamID id) override { return record ("unregister", id); }
    AAX_Result PostSetValueRequest (AAX_CParamID id, double value) const override { return record ("set", id, value); }
    AAX_Result PostCurrentValue (AAX_CParamID id, double value) const override { return record ("current", id, value); }
    AAX_Result PostTouchRequest (AAX_CParamID id) override { return record ("touch", id); }
    AAX_Result PostReleaseRequest (AAX_CParamID id) override { return record ("release", id); }
    AAX_Result GetTouchState (AAX_CParamID, AAX_CBoolean*) override { return resultUnsupported; }

private:
    AAX_Result record (const char* what, AAX_CParamID id) const
    {
        // The interface declares PostSetValueRequest and PostCurrentValue const, so both record
        // overloads are const and need the cast to append to calls.
        const_cast<Calls&> (calls).push_back (std::string (what) + " " + id);
        return resultSuccess;
    }

    AAX_Result record (const char* what, AAX_CParamID id, double value) const
    {
        std::ostringstream line;
        // With 17 significant digits a double's text reads back as the same double; a float
        // widened to double shows its exact binary value, so 0.3f prints as 0.30000001192092896.
        line << what << " " << id << " " << std::setprecision (17) << value;
        const_cast<Calls&> (calls).push_back (line.str());
        return resultSuccess;
    }
};
