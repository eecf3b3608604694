// The main window's parameter fields as the commands see them: named getters and the few setters.
#pragma once

#include <string>

namespace tarvek {

// The parameter column's fields by name, each read as a number the way a
// build reads it (a field that is no number reads as 0).
class ParameterPanel {
public:
  virtual ~ParameterPanel() = default;

  // Puts the fields through the checks of a build: out-of-range texts are
  // replaced, the distortions go to the model, an over-long tube is told.
  virtual void checkFields() = 0;

  virtual double chiralityN() const = 0;
  virtual double chiralityM() const = 0;
  // The tube length (or unit cells) as a number, and as typed, trimmed.
  virtual double tubeLength() const = 0;
  virtual std::string tubeLengthText() const = 0;
  virtual double bondLength() const = 0;
  virtual double wallCount() const = 0;
  virtual double wallIncrementN() const = 0;
  virtual double wallIncrementM() const = 0;
  virtual double coneHeight() const = 0;
  virtual double stackedConeCount() const = 0;
  virtual double coneTranslation() const = 0;

  // The material list's entry, as shown, and its place (0 the first).
  virtual std::string materialName() const = 0;
  virtual int materialEntry() const = 0;

  // The parameter column is shown; toggleControls hides or shows it.
  virtual bool controlsShown() const = 0;
  virtual void toggleControls() = 0;

  virtual void setChirality(int n, int m) = 0;
  virtual void setWallIncrementN(int increment) = 0;
};

} // namespace tarvek
