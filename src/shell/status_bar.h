// The main window's status bar as the commands see it: one named setter per panel use.
#pragma once

#include <cstdint>
#include <string>

namespace tarvek {

// The four panels of the main window's status bar by what they show: the
// wide message panel, the atom radius, the atom count and the bond count.
// The tools write two of them through MainWindowServices, which cannot see
// this header.
class StatusBar {
public:
  virtual ~StatusBar() = default;

  // The message panel.
  virtual void showMessage(const std::string& text) = 0;
  // The message panel, drawn at once, for progress within a command.
  virtual void showMessageNow(const std::string& text) = 0;
  // "Saved <path>" in the message panel.
  virtual void showSaved(const std::string& path) = 0;
  // The user declined to overwrite a file: an earlier "Saved …" in the
  // message panel becomes "Not saved".
  virtual void showNotSaved() = 0;
  // "Atom Radius 50%" from the display settings.
  virtual void showAtomRadius() = 0;
  // "<count> Atoms", or "<count> Sites" for the sites of a virus cage.
  virtual void showAtomCount(std::int64_t count) = 0;
  virtual void showSiteCount(std::int64_t count) = 0;
  // "<count> Bonds", or a text in its place ("No Bonds", the elements of an
  // imported part).
  virtual void showBondCount(std::int64_t count) = 0;
  virtual void showBondText(const std::string& text) = 0;
};

} // namespace tarvek
