#include "VelmoraEffectGUI.h"

#include "VelmoraEffectParameters.h"

VelmoraEffectGUI::VelmoraEffectGUI() = default;

VelmoraEffectGUI::~VelmoraEffectGUI()
{
    DeleteEditor();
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

    // A processor shows one editor at a time; another GUI object has it.
    auto& processor = instance->Processor();
    if (processor.getActiveEditor() != nullptr)
        return;

    editor.reset (processor.createEditorIfNeeded());
}

void VelmoraEffectGUI::CreateViewContainer()
{
    CreateViewContents();

    if (editor == nullptr)
        return;

    if (auto* nativeView = GetViewContainerPtr())
    {
        editor->setVisible (true);
        editor->addToDesktop (0, nativeView);
    }
}

void VelmoraEffectGUI::DeleteViewContainer()
{
    DeleteEditor();
}

void VelmoraEffectGUI::DeleteEditor()
{
    if (editor == nullptr)
        return;

    if (editor->isOnDesktop())
        editor->removeFromDesktop();

    editor->processor.editorBeingDeleted (editor.get());
    editor.reset();
}

AAX_Result VelmoraEffectGUI::GetViewSize (AAX_Point* size) const
{
    if (size == nullptr)
        return resultBadArgument;

    if (editor != nullptr)
    {
        size->x = static_cast<float> (editor->getWidth());
        size->y = static_cast<float> (editor->getHeight());
    }

    return resultSuccess;
}
