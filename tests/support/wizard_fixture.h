// The wizard on the simulated Windows: a package whose language names every page text, its
// start-up run with the window's handlers connected, and a user who clicks through it.
#pragma once
#include <string>

#include <vector>

#include "install_fixture.h"
#include "package_fixture.h"

namespace fixture {

// English texts for every page, the frame's buttons and the questions, with the installation
// run's texts.
extern const char kWizardLanguage[];

// A fresh process with C:\setup.exe (fixture::WriteInstallPackage) holding [Setup] `setup`,
// then SilentInstall=0, InstallationPath=C:\Wren and ProgramGroup=Wren, the packaged
// `files`, the further `sections`, the wizard language as English.lng and the `extra`
// configuration files; start-up run, the handlers connected. The window is not activated yet.
void StartWizard(const std::string& setup, const Files& extra = {}, const std::string& sections = "",
                 const std::vector<PackagedFile>& files = {});
// The same in two steps, for a test that prepares the machine in between.
void WriteWizard(const std::string& setup, const Files& extra = {}, const std::string& sections = "",
                 const std::vector<PackagedFile>& files = {});
void StartUp();

// The user's Next, Back and Cancel, and the window's first activation; each gives the exit
// code the process ended with, or kNotEnded.
int ClickNext();
int ClickBack();
int ClickCancel();
int Activate();

// A Next click that the page's check refuses leaves the page; the number of the page now shown.
int PageAfterNext();

}  // namespace fixture
