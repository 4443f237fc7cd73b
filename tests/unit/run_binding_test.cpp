// What the wizard hands the installation run: the user's entries as typed on the pages, taken
// when the user moves on, and kept as the run took them once it has begun.
#include <gtest/gtest.h>

#include <string>

#include "form/form1.h"
#include "platform/sim/sim.h"
#include "process_run.h"
#include "wizard_fixture.h"

namespace {

const char kPages[] = "DialogUserInfo=1\nDialogDestinationFolder=1\nDialogProgramGroup=1\nDialogReady=1\nDialogFinish=1\n";
// The run writes what it was given into an INI file of the installation folder.
const char kWhoIni[] = "[INI]\n0=<InstallDir>\\who.ini*?Run*?Given*?<InstallDir>|<UserName>|<UserCompany>|<ProgramGroup>*?No*?No\n";

std::string Given(const std::string& folder) {
  return sim::ReadFile(folder + "\\who.ini");
}

TEST(RunBindingTest, WhatTheUserTypedOnThePagesIsWhatTheRunInstalls) {
  fixture::StartWizard(kPages, {}, kWhoIni, {{"<InstallDir>\\app.txt", "a"}});
  sim::Machine().shellFolders[2] = "C:\\Menu";
  fixture::Activate();
  Form1.EUser.Text = "Ann";
  Form1.ECompany.Text = "Acme";
  ASSERT_EQ(fixture::PageAfterNext(), 6);
  Form1.Edit1.Text = "C:\\Typed";
  ASSERT_EQ(fixture::PageAfterNext(), 7);
  Form1.ComboBox1.Text = "Typed Group";
  ASSERT_EQ(fixture::PageAfterNext(), 8);
  EXPECT_EQ(fixture::ClickNext(), fixture::kNotEnded);  // installs, then the finish page
  EXPECT_EQ(Given("C:\\Typed"), "[Run]\r\nGiven=C:\\Typed|Ann|Acme|C:\\Menu\\Typed Group\r\n");
}

TEST(RunBindingTest, ACancelDeclinedDuringTheRunLeavesItsChoicesAsItTookThem) {
  fixture::StartWizard(kPages, {}, kWhoIni, {{"<InstallDir>\\big.bin", std::string(300000, 'b')}});
  sim::Machine().shellFolders[2] = "C:\\Menu";
  fixture::Activate();
  ASSERT_EQ(fixture::PageAfterNext(), 6);
  Form1.Edit1.Text = "C:\\Typed  ";  // the run takes it without the blanks
  ASSERT_EQ(fixture::PageAfterNext(), 7);
  ASSERT_EQ(fixture::PageAfterNext(), 8);
  sim::Machine().onProcessMessages = [] {
    sim::Machine().onProcessMessages = nullptr;
    Form1.BtnCancel.Click();
  };
  sim::Machine().answers = {platform::Answer::No};
  EXPECT_EQ(fixture::ClickNext(), fixture::kNotEnded);
  EXPECT_EQ(sim::Machine().messageBoxes.size(), 1u);
  EXPECT_EQ(Given("C:\\Typed"), "[Run]\r\nGiven=C:\\Typed|||C:\\Menu\\Wren\r\n");
}

}  // namespace
