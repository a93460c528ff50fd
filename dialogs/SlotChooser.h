#pragma once
// The list dialogs' view of the slot chooser: offer a code, then show the
// chooser modally. TOKBottomDlgChoiceStock implements it; tests fake it.
class SlotChooser {
public:
    virtual ~SlotChooser() = default;
    // False when the code stands in a slot already (the chooser said so).
    virtual bool PrepareAdd(const char* code) = 0;
    // Runs the chooser modally; its ModalResult (mrOk when a slot was replaced).
    virtual int ShowChooser() = 0;
};
