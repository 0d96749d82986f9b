#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QWindow>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/main_form.h"
#include "core/io/ini_file.h"
#include "tests/support/files.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/separator_guard.h"
#include "tests/support/temp_home.h"

namespace fs = std::filesystem;

// The main window in a home folder of its own: its documents folder, its settings folder and a
// program file in home/bin. German number and date settings, no printer unless the test runs
// under the private CUPS server.
class TWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // No printer unless the private server runs (whose script sets the server).
    if (!UnderPrivateCups()) environment_.Set("CUPS_SERVER", "/nonexistent");
    WriteText(ProgramFile(), "");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }

  void TearDown() override {
    form_.reset();
    QLocale::setDefault(QLocale::c());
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

  // The window started on a copy of a fixture circuit in the documents folder, calculated and
  // active.
  TMainForm& StartWithFixture(const char* fixture) {
    CopyCircuit(fixture, Documents() / fixture);
    TMainForm& form = Start(fixture);
    EXPECT_TRUE(form.Calculated());
    Activate();
    return form;
  }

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

  const fs::path& Home() const { return home_.Path(); }
  fs::path Documents() const { return Home() / "Documents"; }
  fs::path ProgramFile() const { return Home() / "bin" / "Tarvolin"; }
  fs::path UserIni() const { return Home() / ".config" / "Morvatek" / "Tarvolin.ini"; }

  static void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    WriteBytes(file, text);
  }
  static TIniFile ReadIni(const fs::path& file) { return TIniFile::FromBytes(ReadBytes(file)); }
  // A copy of a fixture circuit.
  static void CopyCircuit(const char* fixture, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(fs::path(TARVOLIN_FIXTURES) / fixture, to, fs::copy_options::overwrite_existing);
  }

 private:
  TTempHome home_{"window"};
  TScopedEnvironment environment_;
  TSeparatorGuard comma_{','};
  std::unique_ptr<TMainForm> form_;
};
