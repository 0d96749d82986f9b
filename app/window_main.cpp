#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <memory>
#include <string>

#include "app/diagram_area.h"
#include "app/qt_main.h"
#include "core/circuit_file.h"
#include "core/float_error.h"
#include "core/message_sink.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/sweep.h"
#include "diagram/page_setup.h"
#include "widgets/system_number_settings.h"

namespace {

class TErrorBoxSink : public TMessageSink {
 public:
  void ShowError(const std::string& caption, const std::string& text) override {
    QMessageBox::critical(nullptr, QString::fromStdString(caption),
                          QString::fromStdString(msg::WithFullStop(text)));
  }
};

// Until the main window exists: the circuit named on the command line, computed and shown as
// its Bode diagram in a window of its own.
int ShowCircuit(const std::string& name) {
  const auto model = std::make_unique<TCircuitModel>();
  TCircuitView view;
  TErrorBoxSink sink;
  bool calculated = false;
  try {
    const TLoadResult loaded = LoadCircuit(name, *model, view);
    if (loaded != TLoadResult::Loaded) {
      sink.ShowError(PrgName, msg::Format(loaded == TLoadResult::NotFound ? msg::kFileNotFound
                                                                          : msg::kCannotRead,
                                          name));
      return kExitBadInput;
    }
    calculated = Calculate(*model, sink);
  } catch (const EFloatError& fault) {
    sink.ShowError(PrgName, fault.what());
  }
  const TDiagramPage page{TDiagramKind::dkBode, name, view.Description(), TodayPageDate()};
  TDiagramArea area(*model, page, DefaultPrinterPageSize());
  area.setWindowTitle(QString::fromStdString(CircuitWindowTitle(name)));
  area.resize(640, 860);
  area.SetCalculated(calculated);
  area.show();
  return QApplication::exec();
}

}  // namespace

int WindowMain(const TCommandLine& line, int argc, char* argv[]) {
  QApplication app(argc, argv);
  UseSystemNumberSettings(QLocale::system());
  return ShowCircuit(line.circuit);
}
