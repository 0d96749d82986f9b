#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QWidget;
class THistoryList;
class TCircuitDocument;
class TNetlistControl;
class TShellDirDialog;
struct TCircuitState;
struct TNetlistRead;
enum class TLoadResult;
enum class TSaveMode;

// The file commands: new circuit, load, save, save as, the recent-file list, the save question
// that protects unsaved changes, the data folder, and the circuit written and loaded as a SPICE
// netlist.
class TFileCommands : public QObject {
  Q_OBJECT

 public:
  // What they ask of the window.
  struct TWindow {
    std::function<bool()> readEntries;  // the entries taken over into the circuit, checked
    std::function<void()> newCircuit;   // a new, unnamed circuit shown
    // A loaded or imported circuit shown, and then calculated.
    std::function<void(const TCircuitState&)> showLoaded;
    std::function<void()> calculate;
    std::function<void()> showTitle;
  };

  // dataPath: the data folder, which the folder command changes; recent: the recent-file list.
  TFileCommands(QWidget& window, TCircuitDocument& document, TNetlistControl& netlist,
                std::string& dataPath, THistoryList& recent, TWindow calls,
                QObject* parent = nullptr);
  ~TFileCommands() override;

  // A command that ends early (a refused entry, a cancelled dialog, a failed save, Abbrechen on
  // the save question) answers false.
  void New();
  void Load();
  bool Save();
  bool SaveAs();
  void OpenRecent(const QString& fileName);
  void ChooseDataFolder();
  void SaveSpice();
  void LoadSpice();
  // "Schaltung speichern?" on a modified circuit, after the netlist typed on its panel is taken
  // over; false when the command that asks must stop.
  bool SaveQuestion();
  // Loads the file, shows it, reports the values it could not use and computes it; a file that
  // cannot be read changes nothing. A netlist file (.cir, .sp, .net) without the circuit file's
  // section Global is imported.
  TLoadResult Open(const std::string& name);
  // Opens the circuit the program starts with and says why when it cannot: a missing file only
  // when it was `named` on the command line (the last circuit may have gone since). False when
  // none was loaded.
  bool OpenStart(const std::string& name, bool named);
  // Whether a circuit file was loaded or saved since the start.
  bool FileUsed() const { return fileUsed_; }

 private:
  bool SaveWithDialog();
  // Saves the circuit; a write error is shown and answers false.
  bool Write(const std::string& name, TSaveMode mode);
  void LoadFile(const std::string& name);
  // The box saying why a file was not loaded.
  void ShowLoadFailure(TLoadResult result, const std::string& name);
  // Loads a netlist as a new, unnamed and unsaved circuit, shows it and computes it. A netlist
  // that is refused (its message shown) or whose outputs the user does not give counts as
  // NotFound: nothing changes.
  TLoadResult Import(const std::string& name);
  bool Accept(const std::string& name, TNetlistRead& read);
  bool AskOutputs(TNetlistRead& read);

  QWidget& window_;
  TCircuitDocument& document_;
  TNetlistControl& netlist_;
  std::string& dataPath_;
  THistoryList& recent_;
  TWindow calls_;
  std::unique_ptr<TShellDirDialog> dirDialog_;  // made when first used
  bool fileUsed_ = false;
};
