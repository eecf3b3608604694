// Paths handed to Qt's file classes as the system gives them, bytes kept.
#pragma once

#include <QFile>
#include <QString>

#include <string>

namespace tarvek {

// A name under which Qt's file classes reach the file at path, valid while
// this object lives. Qt turns its names into bytes as UTF-8, so a path whose
// bytes are no valid UTF-8 (a home folder named in another encoding) would
// name another file. Such a path is reached through its folder, opened here
// and kept open, as /proc/self/fd/N/ followed by the file's name; the folder
// is made when missing. Any other path is named as it is.
class QtFileName {
public:
  explicit QtFileName(const std::string& path);
  ~QtFileName();
  QtFileName(const QtFileName&) = delete;
  QtFileName& operator=(const QtFileName&) = delete;

  const QString& name() const { return m_name; }
  // False when the path's folder had to be opened and could not be: the
  // name is then the path as Qt reads it, which may be another file.
  bool reached() const { return m_reached; }

private:
  int m_folder = -1;
  bool m_reached = true;
  QString m_name;
};

// The path's bytes as Qt's file classes name them.
QString fromBytes(const std::string& bytes);

// Whether Qt names the path's bytes exactly.
bool qtNamesExactly(const std::string& path);

// Opens the file at path, named by its bytes, for reading into file; false,
// with errno set, when it cannot be opened.
bool openForQt(const std::string& path, QFile& file);

} // namespace tarvek
