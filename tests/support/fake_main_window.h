// A stand-in for the main window's services that records each call as a line of text.
#pragma once

#include "tools/main_window_services.h"

#include <string>
#include <vector>

namespace tarvek::test {

// Records every call to the main window's services, in order, as text:
// "calculate 1", "toggleProjection", "setData 0", "rebuildScene",
// "tubeLength 5", "showHelp 0", "message Stopped", "bonds 12",
// "enterVirusMode Virus Geometry #6, T=9, (h,k) = (3,0)", "showVirusCage …".
class FakeMainWindow : public MainWindowServices {
public:
  void calculate(bool resetView) override
  {
    calls.push_back(std::string("calculate ") + (resetView ? "1" : "0"));
  }
  void toggleProjection() override { calls.emplace_back("toggleProjection"); }
  void setData(bool noFill) override
  {
    calls.push_back(std::string("setData ") + (noFill ? "1" : "0"));
  }
  void rebuildScene() override { calls.emplace_back("rebuildScene"); }
  void setTubeLengthField(const std::string& text) override
  {
    calls.push_back("tubeLength " + text);
    tubeLengthField = text;
  }
  void showHelp(std::int32_t context) override { calls.push_back("showHelp " + std::to_string(context)); }

  void showMessage(const std::string& text) override { calls.push_back("message " + text); }
  void showBondCount(std::int64_t count) override { calls.push_back("bonds " + std::to_string(count)); }

  void enterVirusMode(const std::string& title) override { calls.push_back("enterVirusMode " + title); }
  void showVirusCage(const std::string& title) override { calls.push_back("showVirusCage " + title); }

  std::vector<std::string> calls;
  std::string tubeLengthField;
};

} // namespace tarvek::test
