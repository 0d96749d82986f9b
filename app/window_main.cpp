#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/main_form.h"
#include "app/qt_main.h"
#include "widgets/application.h"
#include "widgets/system_number_settings.h"

namespace {

// The program speaks German whatever the desktop's language, Qt's own dialogs included.
void UseGermanQtTexts(QTranslator& translator) {
  if (translator.load("qtbase_de", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&translator);
  }
}

// Without a desktop session Qt knows no icon theme; the pictures then come from Adwaita where
// it is installed, else from the style.
void UseIconThemeFallback() {
  if (QIcon::fallbackThemeName().isEmpty() || QIcon::fallbackThemeName() == "hicolor") {
    QIcon::setFallbackThemeName("Adwaita");
  }
}

}  // namespace

int WindowMain(const TCommandLine& line, int argc, char* argv[]) {
  TApplication app(argc, argv);
  UseSystemNumberSettings(QLocale::system());
  QTranslator translator;
  UseGermanQtTexts(translator);
  UseIconThemeFallback();
  TMainForm form(QCoreApplication::applicationFilePath().toStdString(), line.circuit);
  form.show();
  return QApplication::exec();
}
