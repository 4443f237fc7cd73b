/*
 * Drives the setup wizard on the simulated machine. WriteWizard writes a non-silent package with a
 * fixed install path and program group, using the wizard language. StartUp connects the form
 * handlers and runs FormCreate, refusing a start-up that ends the process. StartWizard chains the
 * two, and the click helpers each run one user action until the process ends or waits again,
 * returning its exit code or kNotEnded. Tests must call StartUp or StartWizard before clicking,
 * since the clicks act on Form1 as start-up leaves it.
 */
#include "wizard_fixture.h"

#include <stdexcept>

#include "app/startup.h"
#include "form/form1.h"
#include "fresh_process.h"
#include "platform/sim/sim.h"
#include "process_run.h"
#include "wizard/page_flow.h"

namespace fixture {

// Unlike kInstallLanguage, this language also holds the page, button and title texts that the
// wizard pages show.
const char kWizardLanguage[] =
    "[Info]\nid=1033\n"
    "[Title]\n0=<AppName> Setup\n"
    "[Buttons]\n0=< Back\n1=Next >\n2=Cancel\n3=Install\n7=Browse <AppName>\n8=Finish\n11=I Agree\n"
    "[Language]\n0=Welcome to <AppName>\n1=Select the language:\n"
    "[Welcome]\n0=Welcome to the <AppName> wizard\n1=It installs <AppName>.<#>Click Next.\n"
    "[LicenseAgreement]\n0=License Agreement\n1=Read <AppName>'s terms\n2=Please read\n3=Click I Agree\n"
    "4=I accept <AppName>'s agreement\n"
    "[Readme]\n0=Readme\n1=About <AppName>\n2=Notes\n"
    "[UserInformation]\n0=User Information\n1=Who are you?\n2=Required fields: *\n3=Name:\n4=Company of <AppName>'s user:\n"
    "[DestinationFolder]\n0=Select Application Folder\n1=Choose a folder for <AppName>.\n"
    "2=Setup will install <AppName> <AppVersion> here.\n3=Click Browse.\n4=Destination folder\n"
    "5=Required free space: %s\n6=Available free space: %s\n7=Drive %s doesn't contain enough free space.\n"
    "[ShortcutsFolder]\n0=Select Programs Menu Folder\n1=Where should <AppName>'s shortcuts go?\n2=Choose a group.\n"
    "3=No program group\n4=Desktop icons for <AppName>\n5=Quick Launch icon for <AppName>\n"
    "[ReadyToInstall]\n0=Ready to Install\n1=Setup is ready.\n2=Click Install.\n"
    "[Setup]\n0=Destination directory: <AppName>\n1=Start Menu folder:\n2=Additional tasks:\n"
    "[Install]\n0=Installing\n1=Please wait while <AppName> is installed.\n2=Installing files...\n"
    "10=Finishing setup...\n"
    "[SetupComplete]\n0=Completing <AppName>\n1=<AppName> is installed.\n2=Some items failed.\n3=Click Finish.\n"
    "4=Launch <AppName>\n5=Open Readme file\n6=Restart to finish <AppName>.\n7=Restart the computer\n"
    "8=Yes, now.\n9=No, later.\n"
    "[Messages]\n0=Exit <AppName> Setup\n1=Abort <AppName>?\n12=File \"%s\" already exists.\n"
    "13=Error creating directory:<#>%s\n14=Error creating file:<#>%s\n";

void WriteWizard(const std::string& setup, const Files& extra, const std::string& sections,
                 const std::vector<PackagedFile>& files) {
  FreshProcess();
  // These keys are appended to the test's own `setup` and still come before WriteInstallPackage's
  // SilentInstall=1. Since the first occurrence wins, the wizard is shown, and a test's own
  // InstallationPath or ProgramGroup overrides these.
  WriteInstallPackage(setup + "\nSilentInstall=0\nInstallationPath=C:\\Wren\nProgramGroup=Wren\n", files, sections, {},
                      kWizardLanguage, extra);
}

void StartUp() {
  // The handlers are connected before FormCreate runs, so start-up already reaches them.
  ConnectFormHandlers();
  // An ended process cannot be clicked through, so the test is stopped with an exception instead
  // of failing later at a misleading check.
  if (RunUntilEnd(FormCreate) != kNotEnded) throw std::runtime_error("start-up ended the process");
}

void StartWizard(const std::string& setup, const Files& extra, const std::string& sections,
                 const std::vector<PackagedFile>& files) {
  WriteWizard(setup, extra, sections, files);
  StartUp();
}

// Each helper wraps a single form action in RunUntilEnd, so every message it triggers is processed
// before the result is returned.
int ClickNext() { return RunUntilEnd([] { Form1.BtnNext.Click(); }); }
int ClickBack() { return RunUntilEnd([] { Form1.BtnBack.Click(); }); }
int ClickCancel() { return RunUntilEnd([] { Form1.BtnCancel.Click(); }); }
int Activate() { return RunUntilEnd([] { Form1.Activate(); }); }

// The exit code is discarded. A refused Next leaves CurrentPage unchanged, which is what the
// caller compares.
int PageAfterNext() {
  ClickNext();
  return CurrentPage;
}

}  // namespace fixture
