/*
 * Sets up the title, renderer, folder and clock before it creates the dialog, which tests then
 * drive through Run or OpenInteractive.
 */
#include "tests/support/DialogFixture.h"

#include "res/Resources.h"
#include "ui/Renderer.h"

namespace kovtest {

DialogFixture::DialogFixture() {
    ui::SetApplicationTitle("KOV_PCI_UTIL");
    ui::SetRenderer(&renderer);
    drive.MakeFolder("pos");
    platform.SetNow(kov::LocalTime{2026, 12, 15, 9, 30, 5, 1797327005});
    dialog = std::make_unique<CCardCleanDlg>(platform, drive.Settings());
    dialog->m_pCmdInfo = &cmdInfo;
}

// Runs before the members are destroyed, so the global pointer does not outlive the renderer.
DialogFixture::~DialogFixture() { ui::SetRenderer(nullptr); }

int DialogFixture::Run(const std::vector<std::string>& arguments) {
    ParseCommandLine(arguments, cmdInfo);
    return dialog->DoModal();
}

void DialogFixture::OpenInteractive() {
    ParseCommandLine({"-GUI"}, cmdInfo);
    // Queued first, because OnInitDialog brings up the logon that this answers.
    renderer.QueueModal(res::IDD_LOGON, [](ui::Dialog& logon) {
        logon.Item(res::IDC_LOGON_PASSWORD).SetWindowText("Secret1");
        logon.OnCommand(ui::IDOK);
    });
    dialog->OnInitDialog();
}

// A log not yet written reads as empty.
std::string DialogFixture::Log() const { return drive.Exists("pos/KOV_PCI.LOG") ? drive.Read("pos/KOV_PCI.LOG") : ""; }

std::vector<std::string> DialogFixture::LogLines() const { return ActivityLogLines(drive); }

}  // namespace kovtest
