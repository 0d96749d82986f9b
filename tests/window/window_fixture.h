#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QWindow>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/main_form.h"
#include "core/ini_file.h"
#include "core/number_settings.h"

namespace fs = std::filesystem;

// The main window in a home folder of its own: its documents folder, its settings folder and a
// program file in home/bin. German number and date settings, no printer unless the test runs
// under the private CUPS server.
class TWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/tarvolin-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    home_ = pattern;
    SaveEnv("HOME");
    SaveEnv("XDG_CONFIG_HOME");
    SaveEnv("CUPS_SERVER");
    setenv("HOME", home_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    // No printer unless the private server runs (whose script sets the server).
    if (!UnderPrivateCups()) setenv("CUPS_SERVER", "/nonexistent", 1);
    fs::create_directories(home_ / "bin");
    WriteText(ProgramFile(), "");
    separator_ = DecimalSeparator();
    SetDecimalSeparator(',');
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }

  void TearDown() override {
    if (home_.empty()) return;  // skipped before set-up
    form_.reset();
    SetDecimalSeparator(separator_);
    QLocale::setDefault(QLocale::c());
    for (const auto& [name, value] : env_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
    fs::remove_all(home_);
  }

  // Set by the test that runs the printer tests under tests/private-cups.sh.
  static bool UnderPrivateCups() { return std::getenv("TARVOLIN_PRIVATE_CUPS") != nullptr; }

  // Makes the window and shows it; returns once the steps of the first show have run.
  TMainForm& Start(const std::string& argument = "") {
    Make(argument);
    return Show();
  }
  TMainForm& Show() {
    form_->show();
    EXPECT_TRUE(QTest::qWaitFor([this] { return form_->Activated(); }, 5000));
    return *form_;
  }
  TMainForm& Make(const std::string& argument = "") {
    form_ = std::make_unique<TMainForm>(ProgramFile().string(), argument);
    return *form_;
  }
  // Destroys the window, which writes the settings.
  void Finish() { form_.reset(); }
  TMainForm& Form() { return *form_; }

  // Makes the window the active one, so that its shortcuts (F5, Enter) take keys.
  void Activate() {
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }

  template <typename T>
  T* Child(const char* name) {
    T* child = form_->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  QLineEdit* Field(const char* name) { return Child<QLineEdit>(name); }
  // The title as the desktop shows it, with the modified mark; as set before the first show.
  QString ShownTitle() const {
    const QWindow* window = form_->windowHandle();
    return window != nullptr ? window->title() : form_->windowTitle();
  }

  const fs::path& Home() const { return home_; }
  fs::path Documents() const { return home_ / "Documents"; }
  fs::path ProgramFile() const { return home_ / "bin" / "Tarvolin"; }
  fs::path UserIni() const { return home_ / ".config" / "Morvatek" / "Tarvolin.ini"; }

  static void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
  static TIniFile ReadIni(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return TIniFile::FromBytes(bytes.str());
  }
  // A copy of a fixture circuit.
  static void CopyCircuit(const char* fixture, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(fs::path(TARVOLIN_FIXTURES) / fixture, to, fs::copy_options::overwrite_existing);
  }

 private:
  void SaveEnv(const char* name) {
    const char* value = std::getenv(name);
    env_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }

  fs::path home_;
  std::vector<std::pair<std::string, std::optional<std::string>>> env_;
  char separator_ = ',';
  std::unique_ptr<TMainForm> form_;
};
