// The found and to-process lists and the four buttons that move files
// between them.

#include <string>

#include "app/CardCleanDlg.h"

namespace {

// Deletes from source every item that begins with the text of an item of
// others, ignoring case; after each deletion the search starts again from the
// top, so no such item is left.
void Purge(ui::ListBox& source, const ui::ListBox& others) {
    for (int i = 0; i < others.GetCount(); ++i) {
        const std::string text = others.GetText(i);
        for (int found = source.FindString(-1, text); found != ui::LB_ERR; found = source.FindString(-1, text))
            source.DeleteString(found);
    }
}

void ShowCount(ui::Edit& field, const ui::ListBox& list) {
    field.SetWindowText(std::to_string(list.GetCount()));
    field.UpdateWindow();
}

}  // namespace

void CCardCleanDlg::OnMoveToProcess() {
    if (m_listFound.GetSelCount() <= 0) return;
    for (const int index : m_listFound.GetSelItems()) m_listToProcess.AddString(m_listFound.GetText(index));
    ShowCount(m_editFilesRemaining, m_listToProcess);
    Purge(m_listFound, m_listToProcess);
}

void CCardCleanDlg::OnMoveToFound() {
    if (m_listToProcess.GetSelCount() <= 0) return;
    for (const int index : m_listToProcess.GetSelItems()) m_listFound.AddString(m_listToProcess.GetText(index));
    Purge(m_listToProcess, m_listFound);
    ShowCount(m_editFilesRemaining, m_listToProcess);
}

void CCardCleanDlg::OnAddAll() {
    const int count = m_listFound.GetCount();
    if (count == 0) return;
    for (int i = 0; i < count; ++i) m_listToProcess.AddString(m_listFound.GetText(i));
    ShowCount(m_editFilesRemaining, m_listToProcess);
    Purge(m_listFound, m_listToProcess);
}

void CCardCleanDlg::OnRemoveAll() {
    const int count = m_listToProcess.GetCount();
    if (count == 0) return;
    for (int i = 0; i < count; ++i) m_listFound.AddString(m_listToProcess.GetText(i));
    Purge(m_listToProcess, m_listFound);
    ShowCount(m_editFilesRemaining, m_listToProcess);
}
