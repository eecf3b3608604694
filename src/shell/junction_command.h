// The Special menu's hetero-junction: two tubes joined by the outside Java program.
#pragma once

#include <QObject>

#include <string>

class QWidget;

namespace tarvek {

struct CommandContext;

// Asks for two tubes, runs the tube-joining archive lib/contub.jar of the
// program folder with Java in the Import folder and shows the coordinates
// it leaves there. The Special item is shown only when the archive is
// installed. Built with the Special menu; the window owns it.
class JunctionCommand : public QObject {
public:
  // window owns the command and its dialog; address is the dialog's link to
  // the joining program's page. programFolder ends in "/".
  JunctionCommand(CommandContext& context, QWidget& window, std::string address,
                  std::string programFolder);

  // The archive of the program folder holds at least one byte.
  bool archiveInstalled() const;

  // The command: nothing happens on Cancel; a missing archive or Java, a
  // failed run or a missing result shows its message and changes nothing; a
  // file the XYZ reader refuses throws RuntimeError with its sentence. The
  // archive's copy in the Import folder is deleted on every way out.
  void buildHeteroJunction();

private:
  void showJunction(const std::string& xyzFile, const std::string& title);

  CommandContext& m_context;
  QWidget& m_window;
  std::string m_address;
  std::string m_programFolder;
};

} // namespace tarvek
