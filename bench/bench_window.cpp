// A shown main window for benchmarks, its tube fields set from the row's arguments.
#include "bench_window.h"

#include "runtime/path_util.h"
#include "scene/gl_host.h"

#include <QApplication>
#include <QLineEdit>

#include <string>

namespace tarvek::bench {

// Each layer given replaces the window's own member, and the escape watch fills two platform
// slots. m_settings opens a file in m_temp, which relies on m_temp being declared, and so built,
// before m_settings.
BenchWindow::BenchWindow(WindowLayers layers)
    : m_settings(m_temp.path("TARVEK.conf")),
      m_platform{layers.prompts != nullptr ? *layers.prompts : m_prompts,
                 layers.fileDialogs != nullptr ? *layers.fileDialogs : m_dialogs,
                 m_desktopOpener,
                 m_processes,
                 layers.escape != nullptr ? *layers.escape : m_escape,
                 layers.escape != nullptr ? *layers.escape : m_escape,
                 m_colors,
                 m_clock,
                 m_temp,
                 m_settings,
                 m_colourChooser}
{
  // Without a view, a ViewStub is made here, and the scene draws through m_gl, the recording GL.
  ViewHost* view = layers.view != nullptr ? layers.view : new ViewStub;
  GlApi& gl = layers.view != nullptr ? view->gl() : m_gl;
  StartupState startup;
  startup.styledButtonsMarker = m_temp.path("styled_buttons");
  m_mainWindow = std::make_unique<MainWindow>(m_platform, m_model, m_display, m_preferences, *view, gl,
                                   startup, findProgramFolder());
  m_mainWindow->show();
}

// range(1) nonzero means armchair, so field 1 gets n as well; zigzag gets 0. For example, the row
// {40, 1, 150} sets 40, 40 and 150.
BenchWindow::BenchWindow(const benchmark::State& state) : BenchWindow(WindowLayers{})
{
  const auto n = std::to_string(state.range(0));
  control<QLineEdit>(*m_mainWindow, QStringLiteral("parameterField0")).setText(QString::fromStdString(n));
  control<QLineEdit>(*m_mainWindow, QStringLiteral("parameterField1")).setText(QString::fromStdString(state.range(1) != 0 ? n : "0"));
  control<QLineEdit>(*m_mainWindow, QStringLiteral("parameterField2")).setText(QString::number(state.range(2)));
}

void windowTubeRows(benchmark::internal::Benchmark* bench)
{
  bench->ArgNames({"n", "armchair", "length"})
      ->Args({10, 0, 100})
      ->Args({40, 1, 150})
      ->Args({100, 1, 370});
}

int runWindowBenchmarks(int argc, char** argv)
{
  // The QApplication exists before any benchmark runs, so rows can build windows. The function
  // returns 0 whatever the results.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

} // namespace tarvek::bench
