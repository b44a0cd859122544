/*
 * Builds working list and edit controls from the main dialog's own templates, so that searches run
 * on the same control definitions as the dialog. The model is also the controls' observer: it
 * ignores their change and repaint calls, and hands out no surface and an empty rectangle, so
 * nothing is drawn.
 */
#include "tests/support/SearchListsModel.h"

#include <stdexcept>

#include "res/Resources.h"

namespace kovtest {
namespace {

const ui::ControlTemplate& MainDialogControl(int id) {
    for (const ui::ControlTemplate& control : res::MainDialogTemplate().controls)
        if (control.id == id) return control;
    // An id missing from the template ends the test here, since the caller needs a reference.
    throw std::logic_error("no such control in the main dialog");
}

}  // namespace

// Observer() converts to the private base inside the class; make_unique has no access to that base
// and could not convert *this itself.
SearchListsModel::SearchListsModel()
    : drives_(std::make_unique<ui::ListBox>(MainDialogControl(res::IDC_DRIVE_LIST), Observer())),
      found_(std::make_unique<ui::ListBox>(MainDialogControl(res::IDC_FILES_FOUND_LIST), Observer())),
      toProcess_(std::make_unique<ui::ListBox>(MainDialogControl(res::IDC_TO_PROCESS_LIST), Observer())),
      filesRemaining_(std::make_unique<ui::Edit>(MainDialogControl(res::IDC_FILES_REMAINING), Observer())),
      foldersSearched_(std::make_unique<ui::Edit>(MainDialogControl(res::IDC_FOLDERS_SEARCHED), Observer())),
      filesFound_(std::make_unique<ui::Edit>(MainDialogControl(res::IDC_FILES_FOUND), Observer())),
      status_(std::make_unique<ui::Edit>(MainDialogControl(res::IDC_STATUS), Observer())) {}

SearchListsModel::~SearchListsModel() = default;

}  // namespace kovtest
