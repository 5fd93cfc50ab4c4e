#include "VelmoraEffectGUI.h"

#include "VelmoraEffectParameters.h"

VelmoraEffectGUI::VelmoraEffectGUI()
{
    if (! VelmoraMessageThread::CallerRunsMessageLoop())
        messageThread.emplace();
}

VelmoraEffectGUI::~VelmoraEffectGUI()
{
    DeleteEditor();
}

// An editor made for an instance this object was initialised with before
// goes before the reference to that instance does: the instance may be
// released at any time after, and its processor with it.
AAX_Result VelmoraEffectGUI::Initialize (IACFUnknown* instance)
{
    DeleteEditor();
    const auto result = AAX_CEffectGUI::Initialize (instance);

    // A view the host opened before shows the new instance's editor.
    if (result == resultSuccess && GetViewContainerPtr() != nullptr)
    {
        CreateViewContainer();
        UpdateAllParameters();
    }

    return result;
}

// The editor goes before the reference to the instance that owns its
// processor, whatever the host does next.
AAX_Result VelmoraEffectGUI::Uninitialize()
{
    DeleteEditor();
    return AAX_CEffectGUI::Uninitialize();
}

void VelmoraEffectGUI::CreateViewContents()
{
    if (editor != nullptr)
        return;

    auto* instance = dynamic_cast<VelmoraEffectParameters*> (GetEffectParameters());
    if (instance == nullptr)
        return;

    VelmoraMessageThread::Call ([this, &processor = instance->Processor()]
    {
        // A processor shows one editor at a time; another GUI object has it.
        if (processor.getActiveEditor() == nullptr)
            editor.reset (processor.createEditorIfNeeded());
    });
}

void VelmoraEffectGUI::CreateViewContainer()
{
    CreateViewContents();

    auto* nativeView = GetViewContainerPtr();
    if (editor == nullptr || nativeView == nullptr)
        return;

    VelmoraMessageThread::Call ([this, nativeView]
    {
        editor->setVisible (true);
        editor->addToDesktop (0, nativeView);
    });
}

void VelmoraEffectGUI::DeleteViewContainer()
{
    DeleteEditor();
}

void VelmoraEffectGUI::DeleteEditor()
{
    if (editor == nullptr)
        return;

    VelmoraMessageThread::Call ([this]
    {
        if (editor->isOnDesktop())
            editor->removeFromDesktop();

        editor->processor.editorBeingDeleted (editor.get());
        editor.reset();
    });
}

AAX_Result VelmoraEffectGUI::GetViewSize (AAX_Point* size) const
{
    if (size == nullptr)
        return resultBadArgument;
    if (editor == nullptr)
        return resultNullObject;

    VelmoraMessageThread::Call ([this, size]
    {
        size->x = static_cast<float> (editor->getWidth());
        size->y = static_cast<float> (editor->getHeight());
    });

    return resultSuccess;
}
