// The editor object as a host drives it: the base class's calling order and
// references against a small effect of three parameters, then Velmora's own
// GUI object from the real module.

#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"
#include "AAX_CLinearTaperDelegate.h"
#include "AAX_CNumberDisplayDelegate.h"
#include "AAX_CParameter.h"
#include "AAX_CString.h"
#include "HostEffectGUI.h"
#include "HostRef.h"
#include "HostViewContainer.h"
#include "VelmoraHostFixture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// An effect with the parameters it is given, added as it initialises.
class SmallEffect : public AAX_CEffectParameters
{
public:
    // Keeps the ID pointers, not copies of the strings, so they must outlive the effect; the tests
    // pass string literals.
    explicit SmallEffect (std::vector<const char*> ids) : parameterIDs (std::move (ids)) {}

    // Run during Initialize: adds one float parameter per ID in the given order, named by its ID,
    // defaulting to 0.5, with a linear taper and a three-decimal display; the GUI base updates
    // them in that same order.
    AAX_Result EffectInit() override
    {
        for (auto* id : parameterIDs)
            mParameterManager.AddParameter (new AAX_CParameter<float> (id, AAX_CString (id), 0.5f,
                                                                       AAX_CLinearTaperDelegate<float, 0>(),
                                                                       AAX_CNumberDisplayDelegate<float, 3u, 0u>(), true));
        return resultSuccess;
    }

private:
    const std::vector<const char*> parameterIDs;
};

// Writes down the hooks as the base calls them.
class RecordingGUI : public AAX_CEffectGUI
{
public:
    // Public so a test can read the record and clear it between steps.
    std::vector<std::string> calls;

    // The base calls this once per parameter after a container is set, and the record keeps the
    // order.
    AAX_Result ParameterUpdated (AAX_CParamID id) override
    {
        calls.push_back (std::string ("ParameterUpdated ") + id);
        return resultSuccess;
    }

    using AAX_CEffectGUI::GetEffectParameters;
    using AAX_CEffectGUI::GetViewContainer;
    using AAX_CEffectGUI::GetViewContainerPtr;
    using AAX_CEffectGUI::GetViewContainerType;

private:
    // The base calls this from Initialize, before any container exists.
    void CreateViewContents() override { calls.push_back ("CreateViewContents"); }

    void CreateViewContainer() override
    {
        // Records the type the base has already stored when it calls this hook.
        calls.push_back ("CreateViewContainer type " + std::to_string (GetViewContainerType()));
    }

    void DeleteViewContainer() override
    {
        // The tests expect "without", showing the base has cleared the native view by the time
        // this hook runs.
        calls.push_back (std::string ("DeleteViewContainer ") + (GetViewContainerPtr() != nullptr ? "with" : "without")
                         + " a view");
    }
};

// Holds the one reference a host holds to a plug-in object.
template <class Object>
struct Held
{
    // Takes one reference on construction and releases it on destruction, as a host would.
    explicit Held (Object* o) : object (o) { object->AddRef(); }
    ~Held() { object->Release(); }
    Object* operator->() const { return object; }

    Object* const object;
};

// The references to an object other than the one `Held` keeps.
template <class Object>
uint32_t OtherReferences (Object& object)
{
    // AddRef then Release returns the count as it was before; taking away one drops Held's
    // reference. With Held and the GUI holding the effect, that is 2, giving 1.
    object.AddRef();
    return object.Release() - 1;
}

using Calls = std::vector<std::string>;
// Only its address is used, as the native view pointer a container hands out.
int nativeView = 0;

// gui exists from construction; effect is made by InitializeWith, which tests with parameters must
// call first.
class EffectGUIBase : public testing::Test
{
protected:
    void InitializeWith (const std::vector<const char*>& parameterIDs)
    {
        effect = std::make_unique<Held<SmallEffect>> (new SmallEffect (parameterIDs));
        // Initialising with a null host runs EffectInit, adding the parameters before the GUI
        // reads them.
        ASSERT_EQ ((*effect)->Initialize (nullptr), resultSuccess);
        // The cast picks the AAX_IEffectParameters base pointer the GUI's Initialize takes.
        ASSERT_EQ (gui->Initialize (static_cast<AAX_IEffectParameters*> (effect->object)), resultSuccess);
    }

    // Declared before gui, so gui is destroyed first and drops its reference to the effect before
    // the effect's Held releases it.
    std::unique_ptr<Held<SmallEffect>> effect;
    Held<RecordingGUI> gui { new RecordingGUI() };
};
} // namespace

// Test: Initialize builds only the contents; setting a container creates it and updates a, b and c
// in the order the effect added them; clearing it deletes and releases it.
TEST_F (EffectGUIBase, OpeningAViewPlacesTheContentsThenUpdatesEveryParameterInOrder)
{
    InitializeWith ({ "a", "b", "c" });
    EXPECT_EQ (gui->calls, Calls { "CreateViewContents" });
    EXPECT_EQ (gui->GetViewContainerType(), 0) << "no container yet";
    EXPECT_EQ (gui->GetViewContainerPtr(), nullptr);

    // The second argument is the container type the record shows (5 here); nativeView is the
    // pointer it hands out.
    const auto view = MakeHostObject<HostViewContainer> (2, 5, &nativeView);
    gui->calls.clear();
    EXPECT_EQ (gui->SetViewContainer (view.Get()), resultSuccess);
    EXPECT_EQ (gui->calls, (Calls { "CreateViewContainer type 5", "ParameterUpdated a", "ParameterUpdated b",
                                    "ParameterUpdated c" }));
    EXPECT_EQ (gui->GetViewContainerPtr(), &nativeView);

    gui->calls.clear();
    EXPECT_EQ (gui->SetViewContainer (nullptr), resultSuccess);
    EXPECT_EQ (gui->calls, Calls { "DeleteViewContainer without a view" });
    EXPECT_EQ (gui->GetViewContainer(), nullptr);
    EXPECT_EQ (view->PluginReferenceCount(), 0u) << "the dropped container is released";
}

TEST_F (EffectGUIBase, WithoutParametersOpeningAViewOnlyPlacesTheContents)
{
    InitializeWith ({});
    gui->calls.clear();

    // A default container reports type 0 and there are no parameters to update.
    const auto view = MakeHostObject<HostViewContainer>();
    gui->SetViewContainer (view.Get());
    EXPECT_EQ (gui->calls, Calls { "CreateViewContainer type 0" });
}

TEST_F (EffectGUIBase, AReplacedContainerIsReleased)
{
    InitializeWith ({ "a" });

    const auto first = MakeHostObject<HostViewContainer> (2, 1, &nativeView);
    const auto second = MakeHostObject<HostViewContainer> (1, 2, nullptr);
    gui->SetViewContainer (first.Get());
    EXPECT_GT (first->PluginReferenceCount(), 0u);

    // Setting a second container releases the first without it being cleared.
    gui->SetViewContainer (second.Get());
    EXPECT_EQ (first->PluginReferenceCount(), 0u);
    // second was made with type 2.
    EXPECT_EQ (gui->GetViewContainerType(), 2);
}

TEST_F (EffectGUIBase, HoldsOneReferenceToTheInstanceUntilUninitialised)
{
    InitializeWith ({ "a" });
    ASSERT_NE (gui->GetEffectParameters(), nullptr);
    // The one other reference is the GUI's, taken in Initialize; Uninitialize gives it back.
    EXPECT_EQ (OtherReferences (*effect->object), 1u);

    EXPECT_EQ (gui->Uninitialize(), resultSuccess);
    EXPECT_EQ (gui->GetEffectParameters(), nullptr);
    EXPECT_EQ (OtherReferences (*effect->object), 0u);
}

TEST_F (EffectGUIBase, InitialisedWithoutAnInstanceItRefusesAndBuildsNothing)
{
    // A null instance gives resultNullHostUnknown and runs no hook, not even CreateViewContents.
    EXPECT_EQ (gui->Initialize (nullptr), resultNullHostUnknown);
    EXPECT_TRUE (gui->calls.empty());
    EXPECT_EQ (gui->GetEffectParameters(), nullptr);

    // Opening a view all the same updates nothing.
    const auto view = MakeHostObject<HostViewContainer>();
    gui->SetViewContainer (view.Get());
    EXPECT_EQ (gui->calls, Calls { "CreateViewContainer type 0" });
}

TEST_F (EffectGUIBase, AnswersItsInterfaceAndTheDefaults)
{
    void* out = nullptr;
    EXPECT_EQ (gui->QueryInterface (IID_IAAXEffectGUIV1, &out), resultSuccess);
    // QueryInterface adds a reference, released right after so the counts stay balanced.
    EXPECT_EQ (out, static_cast<AAX_IACFEffectGUI*> (gui.object));
    static_cast<AAX_IACFEffectGUI*> (out)->Release();

    // The GUI refuses the parameters interface and sets out back to null.
    EXPECT_EQ (gui->QueryInterface (IID_IAAXEffectParametersV1, &out), resultNoInterface);
    EXPECT_EQ (out, nullptr);

    AAX_CString label;
    AAX_Point size { 1.0f, 2.0f };
    AAX_Rect area {};
    // The base has no label to give; the other defaults return resultSuccess and change nothing.
    EXPECT_EQ (gui->GetCustomLabel (AAX_ePlugInStrings_Name, &label), resultNullObject);
    EXPECT_EQ (gui->GetViewSize (&size), resultSuccess);
    EXPECT_EQ (size.x, 1.0f) << "the base leaves the size alone";
    EXPECT_EQ (gui->Draw (&area), resultSuccess);
    EXPECT_EQ (gui->TimerWakeup(), resultSuccess);
    EXPECT_EQ (gui->NotificationReceived (0, nullptr, 0), resultSuccess);
    EXPECT_EQ (gui->SetControlHighlightInfo ("a", 1, AAX_eHighlightColor_Red), resultSuccess);
}

//==============================================================================
using VelmoraGUI = VelmoraHost;

namespace
{
// The threads of this process that carry the plug-in's message loop. A
// thread the message thread starts bears its name until it names itself.
int MessageThreads()
{
    int count = 0;
    // Reads each thread's name from /proc/self/task/<id>/comm, so this count works only on Linux.
    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::string name;
        std::getline (std::ifstream (task.path() / "comm"), name);
        // A thread started by the message thread bears its name until it renames itself, so the
        // count may briefly exceed one.
        count += name == "Velmora message" ? 1 : 0;
    }
    return count;
}

// One message thread, once the threads it started have named themselves.
bool OneMessageThread()
{
    // Checks up to 100 times, 10 ms apart, for the count to settle at exactly one, and returns
    // false if it never does.
    for (int attempt = 0; attempt < 100; ++attempt, std::this_thread::sleep_for (std::chrono::milliseconds (10)))
        if (MessageThreads() == 1)
            return true;
    return false;
}
} // namespace

// Test: the first GUI starts the message thread, a second shares it, and it stops when the last
// GUI is destroyed.
TEST_F (VelmoraGUI, GUIsShareOneMessageThreadThatEndsWithTheLast)
{
    auto first = Instantiate(), second = Instantiate();
    // Instances alone start no message thread.
    EXPECT_EQ (MessageThreads(), 0);
    {
        HostEffectGUI firstGUI (session->Effect(), *first);
        EXPECT_TRUE (OneMessageThread()) << "the first GUI starts it";
        {
            HostEffectGUI secondGUI (session->Effect(), *second);
            secondGUI.OpenView (0, nullptr);
            EXPECT_TRUE (OneMessageThread()) << "a second GUI shares it";
            EXPECT_EQ (secondGUI.ViewSize().x, 850.0f);
        }
        EXPECT_TRUE (OneMessageThread()) << "it runs on for the GUI that is left";
        EXPECT_EQ (firstGUI.ViewSize().x, 850.0f);
    }
    EXPECT_EQ (MessageThreads(), 0) << "the last GUI stops it";

    // The instances are released only after both GUIs are gone.
    EXPECT_EQ (first->Release(), resultSuccess);
    EXPECT_EQ (second->Release(), resultSuccess);
}

TEST_F (VelmoraGUI, ShowsTheEditorsSizeAndFollowsTheInstance)
{
    const auto instance = Instantiate();
    {
        HostEffectGUI gui (session->Effect(), *instance);
        ASSERT_EQ (gui.InitializeResult(), resultSuccess);

        const auto size = gui.ViewSize();
        EXPECT_EQ (size.x, 850.0f);
        EXPECT_EQ (size.y, 644.0f);

        // Without a native view (a host with no window) the editor stays off screen.
        EXPECT_EQ (gui.OpenView (0, nullptr), resultSuccess);
        // A parameter can be automated while the view is open with no native window.
        EXPECT_EQ (instance->Automate ("reverbTimeKnob", 0.25), resultSuccess);
        EXPECT_EQ (gui.CloseView(), resultSuccess);

        AAX_Point unchanged { 1.0f, 2.0f };
        // The base leaves the size alone when there is no editor, as the next check shows.
        EXPECT_EQ (gui.GUI().GetViewSize (&unchanged), resultNullObject) << "closing the view deletes the editor";
        EXPECT_EQ (unchanged.x, 1.0f);

        EXPECT_EQ (gui.OpenView (0, nullptr), resultSuccess);
        EXPECT_EQ (gui.ViewSize().x, 850.0f) << "a view opened again gets a new editor";
    }

    EXPECT_EQ (instance->Release(), resultSuccess);
}

TEST_F (VelmoraGUI, ASecondGUIOfAnInstanceHasNoEditorAndSaysSo)
{
    const auto instance = Instantiate();
    {
        // Both GUIs belong to one instance; only the first gets an editor.
        HostEffectGUI first (session->Effect(), *instance), second (session->Effect(), *instance);
        AAX_Point size {};
        EXPECT_EQ (first.GUI().GetViewSize (&size), resultSuccess);
        EXPECT_EQ (size.x, 850.0f);
        EXPECT_EQ (second.GUI().GetViewSize (&size), resultNullObject) << "the instance shows one editor at a time";
    }
    EXPECT_EQ (instance->Release(), resultSuccess);
}

TEST_F (VelmoraGUI, InitialisedAgainWithAnotherInstanceItShowsThatInstanceAndOutlivesTheFirst)
{
    auto first = Instantiate();
    const auto second = Instantiate();
    HostEffectGUI gui (session->Effect(), *first);
    ASSERT_EQ (gui.OpenView (0, nullptr), resultSuccess);

    // The open GUI is initialised again over the second instance's parameters while the first
    // instance is still alive.
    EXPECT_EQ (gui.GUI().Initialize (&second->Parameters()), resultSuccess);
    EXPECT_EQ (first->Release(), resultSuccess) << "the host lets go of the first instance, and its processor goes";
    first.reset();

    // The editor's timer reads its processor's values; give it time to run.
    std::this_thread::sleep_for (std::chrono::milliseconds (120));
    EXPECT_EQ (gui.ViewSize().x, 850.0f) << "the open view shows the second instance's editor";
    EXPECT_EQ (second->Automate ("wetKnobValue", 0.5), resultSuccess);
    // The GUI is released while the second instance is still held.
    EXPECT_EQ (gui.Release(), resultSuccess);
}

TEST_F (VelmoraGUI, AnUninitialisedGUILetsGoOfTheEditorBeforeTheInstance)
{
    auto instance = Instantiate();
    HostEffectGUI gui (session->Effect(), *instance);
    gui.OpenView (0, nullptr);

    // Uninitialising drops the editor, so GetViewSize then returns resultNullObject.
    EXPECT_EQ (gui.GUI().Uninitialize(), resultSuccess);
    AAX_Point size {};
    EXPECT_EQ (gui.GUI().GetViewSize (&size), resultNullObject);
    // The instance goes only after the GUI has let go of its editor.
    instance.reset();
}
