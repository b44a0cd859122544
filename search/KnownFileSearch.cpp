// The SEARCH command: walks every listed drive for files of known POS names.

#include <algorithm>
#include <string>
#include <string_view>

#include "app/CardCleanDlg.h"

namespace {

struct KnownFile {
    const char* pattern;
    // "0" switches the row off; any other code searches it.
    const char* code;
};

const KnownFile s_knownFiles[] = {
    {"order*.que", "0"},     {"credit.dat", "0"},     {"pmtrequest.dat", "0"}, {"reverse.que", "0"},
    {"chargex.que", "0"},    {"chargey.que", "0"},    {"charge1.que", "0"},    {"charge1u.que", "0"},
    {"charge*.que", "0"},    {"post32.log", "0"},     {"deposit.lst", "0"},    {"cqedit.lst", "0"},
    {"svcrdit.lst", "0"},    {"qu????????.que", "2"}, {"rp????????.zip", "0"}, {"bk????????.que", "0"},
    {"CHG*.zip", "0"},       {"back-*.zip", "0"},     {"rept-*.zip", "0"},
};

bool IsDotEntry(const std::string& name) { return name == "." || name == ".."; }

}  // namespace

std::string CCardCleanDlg::AddTrailingSlash(const std::string& path, int bForwardSlash) {
    if (path.empty() || path.back() == '\\' || path.back() == '/') return path;
    return path + (bForwardSlash ? '/' : '\\');
}

void CCardCleanDlg::OnSearch() {
    m_listFound.ResetContent();
    m_listFound.Invalidate();
    m_listFound.UpdateWindow();

    m_editFilesFound.SetWindowText(" ");
    m_editFilesFound.UpdateWindow();

    m_nFilesFound = 0;
    m_nFoldersSearched = 0;
    m_searchAncestry.clear();

    for (int i = 0; i < m_listDrives.GetCount(); ++i) {
        m_editStatus.SetWindowText("Searching...");
        m_searchRequest.strFolder = m_listDrives.GetText(i).substr(0, 2);
        m_searchRequest.bRecurse = 1;
        SearchFolder(m_searchRequest);
    }
    m_editStatus.SetWindowText("Search Complete");
}

int CCardCleanDlg::SearchFolder(SEARCHREQUEST& request) {
    request.strFolder = AddTrailingSlash(request.strFolder, 0);
    const std::string folder = request.strFolder;

    // Folder links are followed, but a link back into a folder the search is
    // already inside would make it run for ever: such a folder is not entered.
    // Each subfolder is remembered on the way in below; the folder a search
    // starts from is remembered here.
    const bool startsSearch = m_searchAncestry.empty();
    if (startsSearch) m_searchAncestry.push_back(m_platform.FolderIdentity(folder));

    if (request.bRecurse) {
        m_editStatus.SetWindowText("Searching Folder " + folder);
        m_editStatus.UpdateWindow();

        for (const kov::FindEntry& entry : m_platform.Find(folder + "*.*")) {
            if (IsDotEntry(entry.name) || !entry.isFolder) continue;
            SEARCHREQUEST child{folder + entry.name, request.bRecurse};
            const auto identity = m_platform.FolderIdentity(child.strFolder);
            if (identity && std::find(m_searchAncestry.begin(), m_searchAncestry.end(), identity) !=
                                m_searchAncestry.end())
                continue;

            m_editFoldersSearched.SetWindowText(std::to_string(m_nFoldersSearched));
            ++m_nFoldersSearched;
            m_editFoldersSearched.UpdateWindow();
            m_searchAncestry.push_back(identity);
            SearchFolder(child);
            m_searchAncestry.pop_back();
        }
    }

    for (const KnownFile& row : s_knownFiles) {
        if (std::string_view(row.code) == "0") continue;
        for (const kov::FindEntry& entry : m_platform.Find(folder + row.pattern)) {
            if (IsDotEntry(entry.name)) continue;
            m_listFound.AddString(folder + entry.name);
            ++m_nFilesFound;
            m_editFilesFound.SetWindowText(std::to_string(m_nFilesFound));
            m_editFilesFound.Invalidate();
            m_listFound.Invalidate();
            m_editFilesFound.UpdateWindow();
            m_listFound.UpdateWindow();
        }
    }

    if (startsSearch) m_searchAncestry.pop_back();
    return 1;
}
