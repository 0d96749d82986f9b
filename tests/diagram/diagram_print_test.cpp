// A print job: nothing reaches the printer when the page cannot be drawn or the job not started.
#include "diagram/diagram_print.h"

#include <gtest/gtest.h>

#include <QPrinter>
#include <filesystem>
#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Prints to PDF files in a temporary folder, so no printer is needed and a job can be recognised
// by its file.
class DiagramPrintTest : public ::testing::Test {
 protected:
  void SetUp() override { printer_.setOutputFormat(QPrinter::PdfFormat); }

  QPrinter printer_{QPrinter::HighResolution};
  TTempFolder folder_{"print"};
  const fs::path dir_ = folder_.Path();
};

TEST_F(DiagramPrintTest, FaultWhileDrawingLeavesNoJob) {
  const fs::path job = dir_ / "job.pdf";
  printer_.setOutputFileName(QString::fromStdString(job.string()));
  int drawn = 0;
  // Draws before it throws, so the fault comes in the middle of a page. The single call counted
  // below shows that PrintPage tries the drawing before it starts a job, and passes the exception
  // on.
  const auto failing = [&drawn](TPlot& PrPlot) {
    ++drawn;
    PrPlot.MoveA(1, 1);
    PrPlot.DrawA(5, 5);
    throw std::runtime_error("Gleitkommaüberlauf");
  };
  EXPECT_THROW(PrintPage(printer_, "Tarvolin: x", {20.3, 28.7}, failing), std::runtime_error);
  EXPECT_EQ(drawn, 1);
  EXPECT_FALSE(fs::exists(job));
  EXPECT_NE(printer_.printerState(), QPrinter::Active);
}

TEST_F(DiagramPrintTest, JobThatCannotStartIsReported) {
  // The folder does not exist, so the output file cannot be opened and the job cannot begin.
  printer_.setOutputFileName(QString::fromStdString((dir_ / "missing" / "job.pdf").string()));
  int drawn = 0;
  EXPECT_FALSE(PrintPage(printer_, "Tarvolin: x", {20.3, 28.7}, [&drawn](TPlot&) { ++drawn; }));
  EXPECT_EQ(drawn, 1) << "only the trial drawing off the printer";
}

TEST_F(DiagramPrintTest, JobCarriesTheTitleAndDrawsFromTheTopLeftCorner) {
  const fs::path job = dir_ / "job.pdf";
  printer_.setOutputFileName(QString::fromStdString(job.string()));
  // Starts outside the page, so a drawing that never ran fails the checks. The function runs in
  // the trial and again for the job; origin keeps the value of the last run.
  TPoint origin{-1, -1};
  ASSERT_TRUE(PrintPage(printer_, "Tarvolin: ", {20.3, 28.7}, [&origin](TPlot& PrPlot) {
    // The page's top-left corner in device units of 0.1 mm, as the canvas maps it.
    origin = PrPlot.PlotCanvas->LPtoDP(TPoint{PrPlot.PaperField.Left, PrPlot.PaperField.Top});
  }));
  EXPECT_EQ(origin.X, 0);
  EXPECT_EQ(origin.Y, 0);
  EXPECT_EQ(printer_.docName(), "Tarvolin: ");
  EXPECT_GT(fs::file_size(job), 0u);
}

}  // namespace
