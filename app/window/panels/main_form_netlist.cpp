// The circuit as text in the main window: the netlist panel, in the menu "Bearbeiten".
#include <QDockWidget>

#include "app/presentation/window_messages.h"
#include "app/window/main_form.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/netlist_control.h"
#include "app/window/panels/netlist_panel.h"
#include "ui_main_form.h"

void TMainForm::SetupNetlist() {
  // A panel of its own, hidden until asked for, so that the window keeps its layout.
  auto* panel = new TNetlistPanel;
  NetlistDock_ = AddPanel(QString::fromUtf8(msg::kNetlistCaption), "dkNetlist", panel,
                          Qt::RightDockWidgetArea);
  QAction* toggle = NetlistDock_->toggleViewAction();
  toggle->setObjectName(QStringLiteral("ItemNetlist"));
  toggle->setText(QString::fromUtf8(msg::kNetlistItem));
  ui_->MenuEdit->addSeparator();
  ui_->MenuEdit->addAction(toggle);
  Netlist_ = new TNetlistControl(*panel, *NetlistDock_, *document_,
                                 [this](const TEditState& typed) {
                                   ShowEntries();
                                   KeepTypedEntries(typed);
                                 },
                                 this);
}

bool TMainForm::TakeNetlist(bool showPanel) { return Netlist_->Take(showPanel); }

void TMainForm::KeepTypedEntries(const TEditState& typed) {
  const TCircuitState& before = typed.circuit;
  TScaleEntries scales = typed.scales;
  if (Circuit().ScFreq != before.ScFreq) {
    // "von" and "bis" of the frequency come first.
    const TScaleEntries shown = Settings()->ScaleEntries();
    scales.linearFrequency = shown.linearFrequency;
    scales.ranges[0] = shown.ranges[0];
    scales.ranges[1] = shown.ranges[1];
  }
  Settings()->ShowScaleEntries(scales);
  if (Circuit().InNode == before.InNode && Circuit().ONodeCount == before.ONodeCount &&
      Circuit().OutNodes == before.OutNodes) {
    ui_->edInput->setText(typed.nodes.value(0));
    ui_->edOutputs->setText(typed.nodes.value(1));
  }
}
