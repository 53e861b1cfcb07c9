// Moving the keyboard focus the way the wizard and the equivalence editor
// need it.
#pragma once

class QWidget;

namespace tarvilo {

// Moves the focus on from the window's focus control, as a Tab key would.
void EnvioTab(QWidget& form);

// Focuses the control only when it can take the focus; otherwise nothing.
void PongoFoco(QWidget* control);

}  // namespace tarvilo
