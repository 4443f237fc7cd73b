// Reporting a failed item: the box the run shows and the error it remembers.
#include <gtest/gtest.h>

#include "install/item_kit.h"
#include "install/run_state.h"
#include "platform/sim/sim.h"
#include "script/languages.h"
#include "install_fixture.h"
#include "fresh_process.h"

namespace {

// The test expects a failed item to set InstallErrors and to show exactly one Ok error box,
// captioned "Setup" and owned by the main window.
TEST(ItemKitTest, AFailedItemIsReportedAsTheRunReportsItsItems) {
  fixture::FreshProcess();
  sim::WriteFile("C:\\English.lng", fixture::kInstallLanguage);
  // The box text is read from the language file, so LangIni has to be opened before
  // ReportItemFailure runs.
  LangIni = IniFile("C:\\English.lng");
  ReportItemFailure(Message::ShortcutError, "C:\\Menu\\Wren.lnk");
  EXPECT_TRUE(InstallErrors);
  ASSERT_EQ(sim::Machine().messageBoxes.size(), 1u);
  const platform::MessageBoxRequest& box = sim::Machine().messageBoxes[0].request;
  // The text is the message from the language file, then CR LF, then the item's path.
  EXPECT_EQ(box.text, "Error creating shortcut:\r\nC:\\Menu\\Wren.lnk");
  EXPECT_EQ(box.caption, "Setup");
  EXPECT_EQ(box.icon, platform::Icon::Error);
  EXPECT_EQ(box.buttons, platform::Buttons::Ok);
  EXPECT_EQ(box.owner, platform::Owner::MainWindow);
}

}  // namespace
