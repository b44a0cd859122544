/*
 * Carries out a verification scan from the parsed switches: it opens the optional report file,
 * scans, logs one summary line and turns the number of clear card numbers into an exit status.
 */
#include "app/VerifyCommand.h"

#include "log/ActivityLog.h"
#include "platform/HostFiles.h"
#include "verify/VerifyScan.h"

int RunVerifyCommand(kov::Platform& platform, const CCardCleanCommandLineInfo& cmdInfo) {
    // Stays null when no path was given; the report takes over ownership below.
    std::unique_ptr<kov::File> machineReport;
    if (!cmdInfo.m_strReportPath.empty()) {
        std::string failure;
        machineReport = kov::CreateNewPrivateFile(cmdInfo.m_strReportPath, failure);
        if (!machineReport) {
            platform.WriteErrorOutput("kov_pci_util: cannot create the report file " + cmdInfo.m_strReportPath +
                                      ": " + failure + "\n");
            return 2;
        }
    }
    kov::VerifyReport report(platform, std::move(machineReport));
    kov::RunVerifyScan(platform, cmdInfo.IsAllDrives() ? kov::ScanScope::FixedDrives : kov::ScanScope::JobPlaces,
                       report);
    kov::ActivityLog(platform).Append(report.LogLine());
    return report.clearNumbers > 0 ? 3 : 0;
}
