// Opening addresses, files and folders through QDesktopServices.
#pragma once

#include "platform/desktop_opener.h"

namespace tarvek {

// Opens through QDesktopServices, which starts the desktop's opener without
// waiting for it (or calls a URL handler registered for the scheme).
class QtDesktopOpener : public DesktopOpener {
public:
  bool openAddress(const std::string& address) override;
  bool openFile(const std::string& path) override;
  bool openFolder(const std::string& path) override;
};

} // namespace tarvek
