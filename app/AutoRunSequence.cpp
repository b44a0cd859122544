#include "app/CardCleanDlg.h"
#include "app/ElapsedTime.h"
#include "dialogs/ProcessingDlg.h"

// Runs every folder job in the fixed order between a start and an end line.
// From the command line there is no progress window and nothing is shown.
// The progress lines are repainted at once, since no window message is
// handled until the sequence is over.
void CCardCleanDlg::RunAutoSequence() {
    const kov::LocalTime start = m_platform.Now();
    // A progress window that could not be made shows nothing this run; the
    // next run tries again.
    if (m_pProgressDlg && !m_bProgressWndCreated) m_bProgressWndCreated = m_pProgressDlg->Create(this);
    const bool showsProgress = m_pProgressDlg && m_bProgressWndCreated;
    if (showsProgress) {
        m_pProgressDlg->m_listProgress.AddString("Processing Files...");
        m_pProgressDlg->ShowWindow(true);
        m_pProgressDlg->m_listProgress.Invalidate();
        m_pProgressDlg->m_listProgress.UpdateWindow();
    }
    AppendLog(kov::kActivityLog, "[AutoRun Processing Start by user] \r\n");

    ProcessBDriveQueJob();
    ProcessZBackJob();
    ProcessDDriveJob();
    ProcessDDriveChgJob();
    ProcessDepositsJob();
    ProcessRunDirJob();
    ProcessReportJob();

    const kov::LocalTime end = m_platform.Now();
    AppendLog(kov::kActivityLog, "[AutoRun Processing End] Processing Time: " +
                                FormatElapsedTime(end.epochSeconds - start.epochSeconds) + " \r\n");
    WriteTotals();
    if (showsProgress) {
        m_pProgressDlg->m_listProgress.AddString("Processing Complete...");
        m_pProgressDlg->m_listProgress.Invalidate();
        m_pProgressDlg->m_listProgress.UpdateWindow();
    }
    m_platform.Sleep(3000);
    if (showsProgress) m_pProgressDlg->ShowWindow(false);
}
