// The main window's calls that other windows and the scene make, as an interface.
#pragma once

#include "tools/main_window_services.h"

namespace tarvek {

// The main window's public methods that other windows and the scene call.
class MainWindowSlots : public MainWindowServices {
public:
  // Shows the current structure again after a change of preferences.
  virtual void applyPreferences() = 0;
};

} // namespace tarvek
