#include "app/startup.h"

#include "app/earlier_installation.h"
#include "package/shutdown.h"
#include "form/form1.h"
#include "form/form_window.h"
#include "install/commands.h"
#include "install/install_files.h"
#include "install/install_run.h"
#include "install/run_state.h"
#include "package/cabinet.h"
#include "package/command_line.h"
#include "package/install_log.h"
#include "package/locator.h"
#include "package/package_check.h"
#include "package/workdir.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/system.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "script/languages.h"
#include "script/placeholders.h"
#include "script/setup_ini.h"
#include "script/user_choices.h"
#include "script/variables.h"
#include "sysinfo/requirements.h"
#include "sysinfo/system_info.h"
#include "wizard/destination.h"
#include "wizard/finish.h"
#include "wizard/page_flow.h"
#include "wizard/language_page.h"
#include "wizard/pages.h"
#include "wizard/run_binding.h"

bool FirstActivation = false;

namespace {

constexpr int kCopyBlock = 2048;

// Copies the configuration cabinet out of the package in whole blocks: the last block may
// reach into the next cabinet, so the copy is cut to its length afterwards.
bool CopyConfigurationCabinet(platform::File& stub, int32_t length, const std::string& target) {
  platform::File cabinet;
  if (!cabinet.Open(target, platform::File::Mode::Create)) return false;
  char block[kCopyBlock];
  int64_t count = 0, read;
  do {
    read = stub.Read(block, kCopyBlock);
    if (read < 0 || !cabinet.Write(block, read)) return false;
    count += read;
  } while (count <= length && read == kCopyBlock);
  return count >= length && cabinet.Seek(length) && cabinet.Truncate();
}

// Start-up steps 3 to 5: the package found in the stub's own file, its configuration cabinet
// copied into the new work folder and extracted there, the two pictures loaded.
bool LoadPackageConfiguration() {
  platform::File stub;
  PackageLocation package;
  if (!stub.Open(platform::ProgramPath(), platform::File::Mode::Read) || !LocatePackage(stub, package) ||
      !stub.Seek(int64_t(package.offset) + kSizeFieldLength) || !CreateWorkDir())
    return false;
  std::string cabinet = WorkDir + "\\setup.cab";
  if (!CopyConfigurationCabinet(stub, package.configLength, cabinet)) return false;
  PackageOffset = package.offset + kSizeFieldLength + package.configLength;
  stub.Close();
  return ExtractCabinet(cabinet, WorkDir) && LoadBitmapFile(WorkDir + "\\zxwizard.bmp", Form1.Image1.Picture) &&
         LoadBitmapFile(WorkDir + "\\zxheader.bmp", Form1.Image2.Picture);
}

void FillPageEnabled() {
  // A language chosen on the command line is not asked for.
  PageEnabled[kLanguagePage] = Form1.ComboLng.Items.size() > 1 && !text::SameText(Form1.ComboLng.Text, Switches.language);
  static const char* const kKeys[] = {"DialogWelcome",           "DialogLicense",      "DialogReadme",
                                      "DialogUserInfo",          "DialogDestinationFolder",
                                      "DialogProgramGroup",      "DialogReady",        "DialogFinish"};
  for (int entry = 2; entry <= 9; ++entry) PageEnabled[entry] = SetupBool(kKeys[entry - 2]);
}

// The desktop and Quick Launch check boxes appear when a shortcut asks for them; the raw
// entries are searched, with case.
void ShowShortcutCheckBoxes() {
  for (const std::string& entry : SetupIni.ReadSectionValues("Shortcuts")) {
    if (entry.find("<Desktop>") != std::string::npos) {
      Form1.CheckBox3.Visible = true;
      Form1.CheckBox3.Checked = true;
    }
    if (entry.find("<QuickLaunch>") != std::string::npos) {
      Form1.CheckBox4.Visible = true;
      Form1.CheckBox4.Checked = true;
    }
  }
}

// What an administrator reading the log first needs: which setup ran, how, and where.
void LogProgramStart(const std::vector<std::string>& args) {
  if (!InstallLogWanted()) return;
  LogCommandLine(platform::ProgramPath(), args);
  platform::OsVersion os;
  platform::ReadOsVersion(os);
  LogLine({"Windows: ", GetOSName(), " ", text::FromInt(os.major), ".", text::FromInt(os.minor), (IsWow64() ? ", 64-bit" : ", 32-bit"), (IsAdministrator() ? ", administrator" : ", not an administrator")});
}

// Every per-file cabinet's place in the package, from [Files] as the run walks it; false when
// an entry gives no length the run could walk.
bool ReadPackedCabinets(std::vector<PackedCabinet>& cabinets) {
  int64_t offset = PackageOffset;
  for (const auto& entry : SetupIni.Snapshot().ReadNumberedValues("Files", SetupInteger("FilesCount"))) {
    if (entry.second.empty()) continue;
    int32_t length = 0;
    if (!ReadPackedSize(entry.second, length) || offset + length > INT32_MAX) return false;
    cabinets.push_back({offset, length});
    offset += length;
  }
  return true;
}

// The package's cabinets checked before anything is installed: on a thread of its own while the
// wizard's pages after the first are read (the run waits for the verdict), before anything
// else in a silent installation.
void PrepareCheckingPackage() {
  std::vector<PackedCabinet> cabinets;
  if (!ReadPackedCabinets(cabinets)) FatalCorrupted();
  PreparePackageCheck(platform::ProgramPath(), std::move(cabinets));
  if (SilentInstallRequested() && !PackageCheckVerdict()) FatalCorrupted();
}

}  // namespace

bool SilentInstallRequested() { return SetupBool("SilentInstall") || Switches.silent; }

void PrepareSetup() {
  FirstActivation = true;
  StartInstallLog();
  const std::vector<std::string> args = platform::CommandLineArgs();
  Switches = ParseCommandLine(args);
  SuppressBoxes = Switches.suppressBoxes;
  // A log named on the command line is opened at once; the default one needs the AppName.
  if (!Switches.logFile.empty()) OpenInstallLog("");
  LogProgramStart(args);
  // The window system starts meanwhile: the package's configuration needs no window.
  platform::StartWindowSystem();
  DrawWorkDir();
  const bool loaded = LoadPackageConfiguration();
  platform::WindowSystemStarted();
  if (!loaded) FatalCorrupted();
  SetupIni = IniFile(WorkDir + "\\setup.ini");
  AppTitle = PlaceholderValue(Placeholder::AppName) + " " + PlaceholderValue(Placeholder::AppVersion);
  OpenInstallLog(platform::TempFolder() + PlaceholderValue(Placeholder::AppName) + " Setup.log");
  LogLine({"AppName: ", PlaceholderValue(Placeholder::AppName), ", AppVersion: ", PlaceholderValue(Placeholder::AppVersion)});
  PrepareCheckingPackage();
  UserVariables.clear();
  if (!LoadLanguages()) {
    SetupIni = IniFile();
    UserVariables.clear();
    FatalCorrupted();
  }
  LogLine({"Language: ", Choices.language});
  CheckRequirements();
  for (const std::string& entry : SetupIni.ReadSectionValues("Commands")) RunCommand(CommandPhase::StartUp, entry);
  for (const std::string& entry : SetupIni.ReadSectionValues("Variables")) DefineVariable(entry);
  FillPageEnabled();
  Form1.Edit1.Text = Switches.folderGiven ? Switches.folder : ExpandPlaceholders(SetupString("InstallationPath"));
  UninstallEnabled = SetupBool("Uninstall");
  FillGroupList();
  HandleEarlierInstallation();
  ShowShortcutCheckBoxes();
  TakeChoicesFromForm();
}

void FormCreate() {
  PrepareSetup();
  if (SilentInstallRequested()) {
    RunInstall();
    EndSetup(InstallErrors ? ExitCode::InstalledWithErrors : ExitCode::Completed);
  }
}

void FormActivate() {
  if (!FirstActivation) return;
  FirstActivation = false;
  ShowPage(1, true);
}

void ConnectFormHandlers() {
  TForm1& form = Form1;
  form.OnActivate = FormActivate;
  form.OnCloseQuery = FormCloseQuery;
  form.BtnNext.OnClick = BtnNextClick;
  form.BtnBack.OnClick = BtnBackClick;
  form.BtnCancel.OnClick = BtnCancelClick;
  form.ComboLng.OnChange = ComboLngChange;
  form.ComboLng.OnKeyPress = ComboLngKeyPress;
  form.Edit1.OnKeyPress = Edit1KeyPress;
  form.CheckBox1.OnClick = CheckBox1Click;
  form.Button4.OnClick = Button4Click;
  form.CheckBox2.OnClick = CheckBox2Click;
  form.CheckLaunchFile.OnClick = form.CheckViewReadme.OnClick = form.CheckCustomRun.OnClick =
      form.RadioGroup1.OnClick = FinishControlClick;
}

void RunSetup() {
  Application.Title = "Setup";
  ConnectFormHandlers();
  FormCreate();
  // The first page is set up before the window is first drawn, so the window never shows the
  // design's state and makes only that page's controls; the installation, when it is the first
  // page, waits for the activation, as its page needs the window on the screen.
  if (AnyPageEnabled(1, kReadyPage)) FormActivate();
  ShowFormWindow();
  EndSetup(WizardExitCode());
}

int ProgramMain() noexcept {
  // A failure nothing can handle (memory exhausted) ends like a failed run, without its work
  // folder.
  platform::SetCleanupOnFailure(RemoveWorkDir);
  RunSetup();
  return static_cast<int>(ExitCode::InstallFailed);
}
