#include <QDirIterator>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/window/main_form.h"
#include "app/window/qt_main.h"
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

// The icon's pixel sizes are built into the library; the desktop file name lets a Wayland
// desktop match the window with the menu entry.
void UseApplicationIcon() {
  QIcon icon;
  QDirIterator pictures(":/icons", QDir::Files, QDirIterator::Subdirectories);
  while (pictures.hasNext()) icon.addFile(pictures.next());
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(TARVOLIN_APP_ID);
}

}  // namespace

int WindowMain(const TCommandLine& line, int argc, char* argv[]) {
  TApplication app(argc, argv);
  UseSystemNumberSettings(QLocale::system());
  QTranslator translator;
  UseGermanQtTexts(translator);
  UseIconThemeFallback();
  UseApplicationIcon();
  TMainForm form(QCoreApplication::applicationFilePath().toStdString(), line.circuit);
  form.show();
  return QApplication::exec();
}
