/*
 * Checks the search for known files: which paths it lists, what it counts, what it shows while it
 * works, and where it stops. Some tests run the search alone over list and field models, others
 * press the buttons of the main dialog. A recording renderer notes immediate repaints, so the
 * order of progress can be compared line by line. On Linux, further tests cover links and a tree
 * deeper than the longest path. In all of them the drive list has to be filled first, since the
 * search walks the drives listed there.
 */
#include <algorithm>
#include <filesystem>

#include "res/Resources.h"
#include "search/DriveList.h"
#include "platform/HostPlatform.h"
#include "search/KnownFileSearch.h"
#include "tests/support/DeepTree.h"
#include "tests/support/DialogFixture.h"
#include "tests/support/SearchListsModel.h"
#include "ui/Dialog.h"
#include "util/NameCompare.h"

namespace {

using Paths = std::vector<std::string>;

// Copies the rows in display order, so the comparisons below check order as well as content.
Paths Items(const ui::ListBox& list) {
    Paths items;
    for (int i = 0; i < list.GetCount(); ++i) items.push_back(list.GetText(i));
    return items;
}

// Headless windows that note every immediate repaint: the control and what
// it showed at that moment.
class RepaintRecorder : public ui::HeadlessRenderer {
public:
    std::vector<std::string> repaints;

    // Wraps the view the headless renderer would have made, so the dialog behaves as before and
    // just the repaints are noted on the way.
    std::unique_ptr<ui::DialogView> CreateView(ui::Dialog& dialog, ui::DialogView* owner) override {
        return std::make_unique<View>(HeadlessRenderer::CreateView(dialog, owner), repaints);
    }

private:
    // Passes every call on to the inner view, and RepaintNow also writes an entry to the log.
    class View : public ui::DialogView {
    public:
        View(std::unique_ptr<ui::DialogView> inner, std::vector<std::string>& log)
            : inner_(std::move(inner)), log_(log) {}
        void Show(bool visible) override { inner_->Show(visible); }
        void ControlChanged(ui::Control& control) override { inner_->ControlChanged(control); }
        // Notes the control's id and its text at this moment, for example "1004 1". The entry is
        // made during the call because later changes would overwrite the text.
        void RepaintNow(ui::Control& control) override {
            std::string shown = control.GetWindowText();
            // A list box is noted by its number of rows, which gives entries such as "1003 2
            // items".
            if (const auto* list = dynamic_cast<ui::ListBox*>(&control))
                shown = std::to_string(list->GetCount()) + " items";
            log_.push_back(std::to_string(control.GetDlgCtrlID()) + " " + shown);
            inner_->RepaintNow(control);
        }
        void EndModal() override { inner_->EndModal(); }
        void IconChanged() override { inner_->IconChanged(); }
        std::unique_ptr<ui::DrawingSurface> GetSurface(const ui::Control* control) override {
            return inner_->GetSurface(control);
        }
        ui::PixelRect GetClientRect(const ui::Control* control) override { return inner_->GetClientRect(control); }

    private:
        std::unique_ptr<ui::DialogView> inner_;
        // Refers to the recorder's own vector, so a view must not outlive its recorder.
        std::vector<std::string>& log_;
    };
};

class KnownFileSearchTest : public kovtest::DialogFixture {
protected:
    // Fills the drive list from the platform and then presses SEARCH, without running the window.
    void Search() {
        dialog->OnFindDrives();
        dialog->OnCommand(res::IDC_SEARCH);
    }

    // Logs on and presses SEARCH in the main window; returns the repaints
    // the search made.
    std::vector<std::string> SearchInWindow() {
        // Lives just for this call, so the fixture's renderer has to be set again before it goes
        // away.
        RepaintRecorder recorder;
        ui::SetRenderer(&recorder);
        // Both handlers are queued before Run(), which opens the logon and then the main dialog
        // and calls them from inside.
        recorder.QueueModal(res::IDD_LOGON, [](ui::Dialog& logon) {
            logon.Item(res::IDC_LOGON_PASSWORD).SetWindowText("Secret1");
            logon.OnCommand(ui::IDOK);
        });
        recorder.QueueModal(res::IDD_CARDCLEAN_DIALOG, [&](ui::Dialog& main) {
            // Drops the repaints made while the dialog opened, so the log begins with the search.
            recorder.repaints.clear();
            main.OnCommand(res::IDC_SEARCH);
        });
        Run({"-GUI"});
        ui::SetRenderer(&renderer);
        return recorder.repaints;
    }
};

struct TreeCase {
    const char* name;
    Paths files;    // relative to the drive root
    Paths folders;  // empty folders
    // Full paths in name order, ignoring case, which is the order the list shows. That is why a
    // file in C:\a\b comes before one in C:\a, and the root's own file comes last.
    Paths found;
    // A single blank when nothing was found: the search sets the field to a blank and writes a
    // number once there is a match.
    std::string filesFoundField;
    std::string foldersSearchedField;  // empty: never written
    // One more than the field shows. The field is written before the last folder is counted, so
    // with pos, a and b it reads "2" while the count is 3.
    int foldersSearched;
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.name; }

// The search alone, over bare list and field models.
class SearchTreeTest : public ::testing::TestWithParam<TreeCase> {
protected:
    // Gives each tree at least one subfolder, so the field for folders searched is written in
    // these rows.
    SearchTreeTest() { drive.MakeFolder("pos"); }

    kovtest::TempDrive drive;
    kovtest::SearchListsModel lists;
    // Built from drive and lists, so both have to be declared above it.
    kov::KnownFileSearch search{drive.Platform(), lists};
};

TEST_P(SearchTreeTest, ListsMatchesAndCounts) {
    const TreeCase& c = GetParam();
    for (const std::string& file : c.files) drive.Write(file, "x");
    for (const std::string& folder : c.folders) drive.MakeFolder(folder);

    // Without this the drive list would be empty and the search would end at once, still reporting
    // that it is complete.
    kov::FindDrives(drive.Platform(), lists);
    search.Search();

    EXPECT_EQ(Items(lists.FoundList()), c.found);
    // The counter has to agree with the rows in the list, including the row where a folder's name
    // looks like a queue file and is listed as a match itself.
    EXPECT_EQ(search.filesFound, static_cast<std::int64_t>(c.found.size()));
    EXPECT_EQ(lists.FilesFoundField().GetWindowText(), c.filesFoundField);
    EXPECT_EQ(lists.FoldersSearchedField().GetWindowText(), c.foldersSearchedField);
    EXPECT_EQ(search.foldersSearched, c.foldersSearched);
    EXPECT_EQ(lists.StatusField().GetWindowText(), "Search Complete");
}

// Every tree also holds the folder pos, which the fixture makes.
INSTANTIATE_TEST_SUITE_P(
    Trees, SearchTreeTest,
    ::testing::Values(
        TreeCase{"OneFileAtTheRoot", {"qu00000042.que"}, {}, {"C:\\qu00000042.que"}, "1", "0", 1},
        TreeCase{"ThreeSubfolders", {}, {"a", "b"}, {}, " ", "2", 3},
        TreeCase{"FolderNamedLikeAQueueFile",
                 {"qu00000042.que/qu00000099.que"},
                 {},
                 {"C:\\qu00000042.que", "C:\\qu00000042.que\\qu00000099.que"},
                 "2",
                 "1",
                 2},
        TreeCase{"SwitchedOffRowsAreNotMatched",
                 {"order1.que", "credit.dat", "pmtrequest.dat", "reverse.que", "chargex.que", "chargey.que",
                  "charge1.que", "charge1u.que", "charge9.que", "post32.log", "deposit.lst", "cqedit.lst",
                  "svcrdit.lst", "rp12345678.zip", "bk12345678.que", "CHG1.zip", "back-1.zip", "rept-su.zip"},
                 {},
                 {},
                 " ",
                 "0",
                 1},
        TreeCase{"NamesMatchIgnoringCase",
                 {"QU12345678.QUE", "sub/Qu00000001.Que", "qu123456789.que", "qu12345678.quex"},
                 {},
                 {"C:\\QU12345678.QUE", "C:\\sub\\Qu00000001.Que"},
                 "2",
                 "1",
                 2},
        TreeCase{"DepthFirstThroughNestedFolders",
                 {"qu00000001.que", "a/qu00000002.que", "a/b/qu00000003.que", "c/qu00000004.que"},
                 {},
                 {"C:\\a\\b\\qu00000003.que", "C:\\a\\qu00000002.que", "C:\\c\\qu00000004.que",
                  "C:\\qu00000001.que"},
                 "4",
                 "3",
                 4}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return std::string(info.param.name); });

TEST_F(KnownFileSearchTest, DriveWithoutSubfoldersLeavesFoldersSearchedUnwritten) {
    // The drive comes with the folder pos, which would otherwise count as a subfolder.
    std::filesystem::remove_all(drive.Host("pos"));
    drive.Write("qu00000042.que", "x");
    const std::vector<std::string> repaints = SearchInWindow();

    EXPECT_EQ(Items(dialog->m_listFound), Paths{"C:\\qu00000042.que"});
    EXPECT_EQ(dialog->m_editFilesFound.GetWindowText(), "1");
    // Empty, not "0": the field is written when a subfolder is met, and the root itself is not
    // counted.
    EXPECT_EQ(dialog->m_editFoldersSearched.GetWindowText(), "");
    EXPECT_EQ(dialog->m_nFoldersSearched, 0);
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(), "Search Complete");
    // The numbers are control ids: 1003 is the list of found files, 1004 the files found and 1000
    // the status. The field for folders searched, 1012, is missing because it is never written
    // here.
    EXPECT_EQ(repaints, (Paths{"1003 0 items", "1004  ", "1000 Searching Folder C:\\", "1004 1",
                                        "1003 1 items"}));
}

TEST_F(KnownFileSearchTest, RepaintsShowProgressAsItHappens) {
    drive.Write("a/qu00000001.que", "x");
    drive.Write("b/qu00000002.que", "x");
    const std::vector<std::string> repaints = SearchInWindow();

    // The folder count is shown as 0 before the first subfolder and goes up after a folder is
    // finished: 1 after a, 2 after b. Nothing is repainted after pos, so the field stays at 2
    // though three folders were searched.
    EXPECT_EQ(repaints, (Paths{"1003 0 items", "1004  ", "1000 Searching Folder C:\\", "1012 0",
                                        "1000 Searching Folder C:\\a\\", "1004 1", "1003 1 items", "1012 1",
                                        "1000 Searching Folder C:\\b\\", "1004 2", "1003 2 items", "1012 2",
                                        "1000 Searching Folder C:\\pos\\"}));
}

// The matching file at the root shows that the empty result comes from the empty drive list. The
// old contents are put in to tell what a search resets from what it leaves alone.
TEST_F(KnownFileSearchTest, EmptyDriveListSearchesNothing) {
    drive.Write("qu00000042.que", "x");
    dialog->OnFindDrives();
    // An index of -1 selects all rows, so the remove command empties the list.
    dialog->m_listDrives.SetSel(-1);
    dialog->OnCommand(res::IDC_REMOVE_DRIVE);
    dialog->m_listFound.AddString("C:\\old.que");
    dialog->m_listToProcess.AddString("C:\\chosen.que");
    dialog->m_editFoldersSearched.SetWindowText("7");

    dialog->OnCommand(res::IDC_SEARCH);

    EXPECT_EQ(dialog->m_listFound.GetCount(), 0);
    EXPECT_EQ(Items(dialog->m_listToProcess), Paths{"C:\\chosen.que"});
    EXPECT_EQ(dialog->m_editFilesFound.GetWindowText(), " ");
    // The old value stays, because a search resets the list and the count of found files but not
    // this field.
    EXPECT_EQ(dialog->m_editFoldersSearched.GetWindowText(), "7");
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(), "Search Complete");
}

TEST_F(KnownFileSearchTest, PlacesThatCannotBeReadYieldNothing) {
    platform.SetDrives({{"B:\\", kov::DriveType::Fixed}, {"C:\\", kov::DriveType::Fixed}});
    platform.MakeUnreadable("C:\\locked");
    // This name matches the pattern, so its absence below is due to the folder being unreadable.
    drive.Write("locked/qu00000001.que", "x");
    drive.Write("open/qu00000002.que", "x");

    Search();

    EXPECT_EQ(Items(dialog->m_listFound), Paths{"C:\\open\\qu00000002.que"});
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(), "Search Complete");
}

// Links on the drive are Linux's own here; Win32PlatformTest shows Windows
// following none.
#ifndef _WIN32
TEST_F(KnownFileSearchTest, FollowsNoLinkAndSearchesEachFolderOnce) {
    namespace fs = std::filesystem;
    // A chain of folders, each holding two links to the next one and one
    // back to the root: searched through its links, 2^n times.
    constexpr int kChain = 12;
    std::string chain;
    Paths expected;
    // Builds c0, c0/c1 and so on, with one matching file in each. Taking i % 10 keeps the number
    // at eight digits when i reaches 10 and 11; the names then repeat, but in different folders.
    for (int i = 0; i < kChain; ++i) {
        chain += (i ? "/c" : "c") + std::to_string(i);
        drive.Write(chain + "/qu0000000" + std::to_string(i % 10) + ".que", "x");
        expected.push_back("C:\\" + chain + "\\qu0000000" + std::to_string(i % 10) + ".que");
    }
    chain.clear();
    // Stops one folder early, because the last one has no next folder to link to.
    for (int i = 0; i + 1 < kChain; ++i) {
        chain += (i ? "/c" : "c") + std::to_string(i);
        const std::string next = drive.Host(chain + "/c" + std::to_string(i + 1));
        fs::create_directory_symlink(next, drive.Host(chain + "/toNext"));
        fs::create_directory_symlink(next, drive.Host(chain + "/toNextAgain"));
        fs::create_directory_symlink(drive.Root(), drive.Host(chain + "/up"));
    }
    // The chain was joined with forward slashes for the host, while the search reports
    // backslashes. This has to happen before sorting, since the two characters sort differently.
    for (std::string& path : expected) std::replace(path.begin(), path.end(), '/', '\\');

    Search();

    // The list orders names without regard to case, so the expected paths are sorted by the same
    // rule.
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return kov::LessIgnoreCase(a, b);
    });
    EXPECT_EQ(Items(dialog->m_listFound), expected);
    // Twelve folders of the chain and pos make 13. Following a link would raise the count and list
    // the same files again under other paths.
    EXPECT_EQ(dialog->m_nFoldersSearched, kChain + 1);  // the chain and pos
}

// Each folder is searched a few steps from the one before, whatever its
// depth; one too deep to name is said and left out.
TEST_F(KnownFileSearchTest, SearchesATenThousandDeepTreeToTheLongestPathAndSaysWhereItStopped) {
    // One file lies within reach at depth 1000 and one out of reach at depth 10000. The test
    // therefore needs a longest path between those two depths.
    const kovtest::DeepTree tree(drive.Root(), 10000,
                                 {{1000, {"qu00000001.que", "x"}}, {10000, {"qu00000002.que", "x"}}});

    Search();

    EXPECT_EQ(Items(dialog->m_listFound), Paths{kovtest::DeepTree::PathAt("C:", 1000) + "\\qu00000001.que"});
    // The drive takes two characters and a level takes two more, so depth n needs 2 + 2n. With a
    // limit of 4096, for example, that is (4096 - 2) / 2 = 2047 levels; the division drops an odd
    // character left over.
    const int deepest = static_cast<int>((kov::LongestFolderPath() - 2) / 2);
    // The folders down to the deepest one that can be named, and pos.
    EXPECT_EQ(dialog->m_nFoldersSearched, deepest + 1);
    // The message names the first folder past the limit, and it appears once because nothing below
    // that folder is tried.
    EXPECT_EQ(platform.ErrorOutput(), "Search: a folder's path is too long to follow, not searched: " +
                                          kovtest::DeepTree::PathAt("C:", deepest + 1) + "\n");
    EXPECT_EQ(dialog->m_editStatus.GetWindowText(), "Search Complete");
}
#endif

// A forward value of 0 asks for a backslash and 1 for a slash. A path that already ends in either
// one is left as it is, so "C:/" stays unchanged even with 0. An empty path stays empty and does
// not turn into a root.
TEST(AddTrailingSlashTest, AddsTheSeparatorAskedForWhenMissing) {
    const struct {
        std::string path;
        int forward;
        std::string expected;
    } cases[] = {{"C:", 0, "C:\\"},       {"C:\\", 0, "C:\\"},       {"C:/", 0, "C:/"},
                 {"", 0, ""},              {"C:\\a", 1, "C:\\a/"},    {"C:\\a/", 1, "C:\\a/"},
                 {"C:\\a\\b", 0, "C:\\a\\b\\"}};
    for (const auto& c : cases) {
        // Names the path in a failure message, as the cases share one check.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(CCardCleanDlg::AddTrailingSlash(c.path, c.forward), c.expected);
    }
}

}  // namespace
