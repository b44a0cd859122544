// Runs the DDrive archive job on a host folder that stands for drive C:; the
// bench script times this against the same archive updates made with unzip,
// zip -d and zip.
//   archive_job DRIVE_ROOT
#include <iostream>
#include <string>

#include "app/CardCleanDlg.h"
#include "bench/BenchSettings.h"
#include "platform/posix/PosixPlatform.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: archive_job DRIVE_ROOT\n";
        return 2;
    }
    const kov::Settings settings = BenchSettings(argv[1]);
    kov::PosixPlatform platform(settings.drives);
    CCardCleanCommandLineInfo noSwitch;
    CCardCleanDlg dialog(platform, settings);
    dialog.m_pCmdInfo = &noSwitch;
    dialog.DoModal();
    return dialog.ProcessDDriveJob() == 1 && dialog.m_nFilesProcessed > 0 ? 0 : 1;
}
