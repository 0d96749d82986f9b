// The real program in a virtual X session: started on the low-pass, its window shows the red
// curve, F5 keeps it drawn, closing writes the settings, and a start without arguments reopens
// the file. A circuit from the recent-file menu, changed, is kept when the closing is cancelled
// on the save question, and saved when it is answered with Ja; a copied diagram can be pasted by
// another program; a part deleted and brought back with Ctrl+Z closes without a question.
// Started as the file manager starts it, with an absolute path, the file opens
// as given; the window carries the application icon.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "core/base/text_codec.h"
#include "tests/app/cli/x_session.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"
#include "tests/support/wait_until.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string kLowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
const std::string kTitle = "Tarvolin [tiefpass.nwd]";

class WindowProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!xsession::OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    fs::create_directory(home_ / "run");
    fs::permissions(home_ / "run", fs::perms::owner_all);
    display_.emplace();
    ASSERT_FALSE(display_->Name().empty()) << "Xvfb did not start";
  }

  std::unique_ptr<xsession::TProcess> Launch(const std::vector<std::string>& args) {
    std::vector<std::string> argv{TARVOLIN_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    return std::make_unique<xsession::TProcess>(
        argv, std::map<std::string, std::string>{{"HOME", home_.string()},
                                                 {"DISPLAY", display_->Name()},
                                                 {"QT_QPA_PLATFORM", "xcb"},
                                                 {"LANG", "de_DE.UTF-8"},
                                                 {"CUPS_SERVER", "/nonexistent"},
                                                 {"XDG_CONFIG_HOME", ""},
                                                 {"QT_SCALE_FACTOR", ""},
                                                 {"XDG_RUNTIME_DIR", (home_ / "run").string()}});
  }
  // Starts the program on the low-pass; the id of its window, empty when none showed.
  std::string StartLowPass(std::unique_ptr<xsession::TProcess>& program) {
    program = Launch({kLowPass});
    return program->Started() ? WaitForWindow() : std::string();
  }
  std::string WaitForWindow(const std::string& title = kTitle) {
    std::string id;
    WaitUntil([&] { return !(id = display_->Window(title)).empty(); });
    return id;
  }
  // Keys typed into the window that has the focus.
  void Keys(const std::string& keys) { ASSERT_TRUE(display_->Run("xdotool key " + keys)); }
  // An xdotool command that opens a menu; returns once the menu is up, since keys typed before
  // would reach the window instead.
  void OpenMenu(const std::string& command) {
    const int before = display_->VisibleWindows();
    ASSERT_TRUE(display_->Run("xdotool " + command));
    ASSERT_TRUE(WaitUntil([&] { return display_->VisibleWindows() > before; })) << command;
  }
  // Returns once the program has handled the keys typed so far. It handles keys in turn, so when
  // a menu opened after them has come and gone, they are done, and so is the drawing they asked
  // for.
  void WaitUntilHandled() {
    const int before = display_->VisibleWindows();
    OpenMenu("key alt+s");
    Keys("Escape");
    ASSERT_TRUE(WaitUntil([&] { return display_->VisibleWindows() == before; }));
  }
  // Red curve pixels in the left part of the window, where the diagram area lies (a thin
  // antialiased curve has some hundred).
  int CurvePixels(const std::string& window) {
    std::optional<xsession::TPicture> picture;
    WaitUntil([&] { return (picture = xsession::Capture(*display_, window)).has_value(); });
    return picture ? picture->RedPixels(0, picture->width * 6 / 10) : -1;
  }
  // The menu item "Schaltung | Ende", by keyboard.
  void Quit(const std::string& window) {
    OpenMenu("windowfocus --sync " + window + " key alt+s");
    Keys("e");
  }
  fs::path SettingsFile() const { return home_ / ".config" / "Morvatek" / "Tarvolin.ini"; }
  // Settings that give the window the size the clicks below are measured in, before `more`.
  void WriteSettings(const std::string& more = "") const {
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile(), std::ios::binary)
        << "[Form]\r\nLeft=25\r\nTop=25\r\nWidth=750\r\nHeight=550\r\n" << more;
  }
  std::string SettingsText() const { return ReadBytes(SettingsFile()); }

  TTempFolder folder_{"xsession"};
  const fs::path home_ = folder_.Path();
  std::optional<xsession::TDisplay> display_;
};

TEST_F(WindowProcessTest, ShowsTheCurveKeepsItOnF5AndReopensTheLastFile) {
  std::unique_ptr<xsession::TProcess> program;
  const std::string window = StartLowPass(program);
  ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
  EXPECT_TRUE(WaitUntil([&] { return CurvePixels(window) > 50; }));

  ASSERT_TRUE(display_->Run("xdotool windowfocus --sync " + window + " key F5"));
  WaitUntilHandled();
  EXPECT_GT(CurvePixels(window), 50);

  Quit(window);
  EXPECT_EQ(program->Wait(10s), 0);
  EXPECT_NE(SettingsText().find("Last=" + kLowPass + "\r\n"), std::string::npos) << SettingsText();

  auto again = Launch({});
  const std::string reopened = WaitForWindow();
  ASSERT_FALSE(reopened.empty()) << "started without arguments, the last file is not open";
  EXPECT_TRUE(WaitUntil([&] { return CurvePixels(reopened) > 50; }));
  Quit(reopened);
  EXPECT_EQ(again->Wait(10s), 0);
}

TEST_F(WindowProcessTest, ClosingAChangedCircuitAsksAndKeepsItOnAbbrechen) {
  const fs::path circuit = home_ / "tp.nwd";
  fs::copy_file(kLowPass, circuit);
  WriteSettings("[Files]\r\nHistory0=" + circuit.string() + "\r\n");
  auto program = Launch({});
  const std::string window = WaitForWindow("Tarvolin [unbenannt]");
  ASSERT_FALSE(window.empty());

  // "Schaltung | Dateiliste | 1", then a change typed into the description field.
  ASSERT_TRUE(display_->Run("xdotool windowfocus --sync " + window));
  OpenMenu("key alt+s");
  OpenMenu("key d");
  Keys("1");
  ASSERT_FALSE(WaitForWindow("Tarvolin [tp.nwd]").empty()) << "not loaded from the menu";
  // The description field lies at the top of the panel in a window of the default size.
  ASSERT_TRUE(display_->Run("xdotool mousemove --window " + window + " 594 63 click 1"));
  Keys("End");
  ASSERT_TRUE(display_->Run("xdotool type --delay 50 Xneu"));

  Quit(window);
  ASSERT_FALSE(WaitForWindow("Tarvolin").empty()) << "no save question";
  const int asking = display_->VisibleWindows();
  Keys("Escape");  // Abbrechen
  ASSERT_TRUE(WaitUntil([&] { return display_->VisibleWindows() < asking; })) << "still asking";
  EXPECT_FALSE(program->Wait(1s).has_value()) << "the program ended";
  EXPECT_FALSE(display_->Window("Tarvolin [tp.nwd]*").empty());
  EXPECT_EQ(ReadBytes(circuit).find("Xneu"), std::string::npos);

  Quit(window);
  ASSERT_FALSE(WaitForWindow("Tarvolin").empty()) << "no save question the second time";
  Keys("Return");  // Ja, the default
  EXPECT_EQ(program->Wait(10s), 0);
  EXPECT_NE(ReadBytes(circuit).find("Xneu"), std::string::npos) << ReadBytes(circuit);
}

// A part deleted and brought back with Ctrl+Z leaves the circuit as its file holds it: the mark
// in the title comes and goes, and closing asks nothing.
TEST_F(WindowProcessTest, DeletedPartComesBackWithCtrlZAndClosingAsksNothing) {
  const fs::path circuit = home_ / "tp.nwd";
  fs::copy_file(kLowPass, circuit);
  WriteSettings();
  auto program = Launch({circuit.string()});
  const std::string window = WaitForWindow("Tarvolin [tp.nwd]");
  ASSERT_FALSE(window.empty());
  ASSERT_TRUE(WaitUntil([&] { return CurvePixels(window) > 50; })) << "not loaded";
  // The row of C1 in the parts list of a window of the default size.
  ASSERT_TRUE(display_->Run("xdotool mousemove --window " + window + " 478 137 click 1"));
  ASSERT_TRUE(display_->Run("xdotool windowfocus --sync " + window + " key Delete"));
  // Ja on the question; the program's hidden leader window carries the same title. The box
  // goes while xdotool still speaks to it, so its answer tells nothing.
  const std::string box = "xdotool search --onlyvisible --name '^Tarvolin$'";
  ASSERT_TRUE(WaitUntil([&] { return display_->Run(box).has_value(); }))
      << "no question before deleting";
  display_->Run(box + " windowfocus --sync key Return");
  ASSERT_FALSE(WaitForWindow("Tarvolin [tp.nwd]*").empty()) << "deleted without the mark";

  ASSERT_TRUE(display_->Run("xdotool windowfocus --sync " + window + " key ctrl+z"));
  ASSERT_FALSE(WaitForWindow("Tarvolin [tp.nwd]").empty()) << "Ctrl+Z left the mark";
  Quit(window);
  EXPECT_EQ(program->Wait(10s), 0) << "closing asked or hung";
  EXPECT_EQ(ReadBytes(circuit), ReadBytes(kLowPass));
}

// The file manager passes the absolute path of the file double-clicked, spaces and all; it must
// not be taken inside the data folder.
TEST_F(WindowProcessTest, OpensAnAbsolutePathAsGiven) {
  const fs::path folder = home_ / "Schaltungen für Übungen";
  const fs::path circuit = folder / "tief pass.nwd";
  fs::create_directory(folder);
  fs::copy_file(kLowPass, circuit);
  auto program = Launch({circuit.string()});
  const std::string window = WaitForWindow("Tarvolin [tief pass.nwd]");
  ASSERT_FALSE(window.empty()) << "not opened: " << circuit;
  EXPECT_TRUE(WaitUntil([&] { return CurvePixels(window) > 50; }));

  Quit(window);
  EXPECT_EQ(program->Wait(10s), 0);
  EXPECT_NE(SettingsText().find("Last=" + EncodeFileText(circuit.string()) + "\r\n"),
            std::string::npos)
      << SettingsText();
}

// The window manager gets the icon in every size, the small ones for the title bar and the task
// list included.
TEST_F(WindowProcessTest, WindowCarriesTheApplicationIcon) {
  std::unique_ptr<xsession::TProcess> program;
  const std::string window = StartLowPass(program);
  ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
  // xprop reads no more than 64 kB of a property unless told.
  const std::string icon =
      display_->Run("xprop -len 1000000 -id " + window + " _NET_WM_ICON").value_or("");
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    const std::string dimensions = std::to_string(size) + " x " + std::to_string(size);
    EXPECT_NE(icon.find("Icon (" + dimensions + ")"), std::string::npos) << dimensions;
  }
  Quit(window);
  EXPECT_EQ(program->Wait(10s), 0);
}

// Another program (xclip) reads the page that Ctrl+C put on the clipboard, as an office
// program pastes it: the metafile, with the page's texts in an independent reader.
TEST_F(WindowProcessTest, CopiedDiagramIsPastedByAnotherProgram) {
  std::unique_ptr<xsession::TProcess> program;
  const std::string window = StartLowPass(program);
  ASSERT_FALSE(window.empty()) << "no window titled " << kTitle;
  ASSERT_TRUE(WaitUntil([&] { return CurvePixels(window) > 50; }));

  ASSERT_TRUE(display_->Run("xdotool windowfocus --sync " + window + " key ctrl+c"));
  std::string targets;
  EXPECT_TRUE(WaitUntil([&] {
    targets = display_->Run("xclip -selection clipboard -t TARGETS -o").value_or("");
    return targets.find("image/x-emf") != std::string::npos;
  }));
  for (const char* type : {"image/x-emf\n", "image/svg+xml\n", "image/png\n"}) {
    EXPECT_NE(targets.find(type), std::string::npos) << type << targets;
  }
  const fs::path emf = home_ / "eingefuegt.emf";
  const fs::path svg = home_ / "eingefuegt.svg";
  ASSERT_TRUE(display_->Run("xclip -selection clipboard -t image/x-emf -o > '" + emf.string() + "'"));
  ASSERT_TRUE(xsession::Output("emf2svg-conv -i '" + emf.string() + "' -o '" + svg.string() + "'"));
  const std::string text = ReadBytes(svg);
  for (const char* word : {"Tiefpass", "Amplitude", "Phase", "f/Hz", "tiefpass.nwd"}) {
    EXPECT_NE(text.find(word), std::string::npos) << word;
  }

  Quit(window);
  EXPECT_EQ(program->Wait(10s), 0);
}

}  // namespace
