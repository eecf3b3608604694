// Tool windows that Escape closes, as it closes a dialog.
#pragma once

class QWidget;

namespace tarvek {

// From now on an Escape that no control of the window takes (a field, a
// list, a button all pass it on) closes the window.
void closeOnEscape(QWidget& window);

} // namespace tarvek
