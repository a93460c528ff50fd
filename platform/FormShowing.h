#pragma once
// Showing a form as the platform does: the form comes out of the minimised
// state, becomes visible, moves to the front of its owner's windows and takes
// the keyboard. A form that is already visible but lies behind another window
// comes back to the front the same way.
class QWidget;

void ShowForm(QWidget* form);
// The same for a dialog about to run modally: its event loop shows it, and the
// activation follows as soon as that loop runs.
void ActivateWhenShown(QWidget* form);
