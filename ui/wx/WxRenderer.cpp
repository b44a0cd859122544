#include "ui/wx/WxRenderer.h"

#include <X11/Xlib.h>
#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/dcscreen.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <algorithm>
#include <iostream>

#include "ui/Dialog.h"
#include "ui/wx/WxDialogView.h"

namespace ui {
namespace {

// A failed toolkit check is told on standard error, never in a window that
// would stop a run nobody watches.
void ReportAssertion(const wxString& file, int line, const wxString& function, const wxString& condition,
                     const wxString& message) {
    std::cerr << "toolkit check failed at " << file << ":" << line << " in " << function << ": " << condition << " "
              << message << "\n";
}

}  // namespace

WxRenderer::WxRenderer() = default;

WxRenderer::~WxRenderer() {
    if (state_ == State::Running) wxEntryCleanup();
}

bool WxRenderer::StartToolkit() {
    if (state_ != State::NotStarted) return state_ == State::Running;
    state_ = State::Failed;

    // The clip player draws from a thread of its own; Xlib must know before
    // any connection is made. The player speaks X11, so the toolkit does too
    // (through XWayland on a Wayland desktop).
    XInitThreads();
    gdk_set_allowed_backends("x11");

    wxApp::SetInstance(new wxApp);
    static char name[] = "kov_pci_util";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    if (!wxEntryStart(count, arguments)) return false;
    wxTheApp->SetExitOnFrameDelete(false);
    wxSetAssertHandler(ReportAssertion);
    delete wxLog::SetActiveTarget(new wxLogStderr);

    wxScreenDC screen;
    screen.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize letters = screen.GetTextExtent(kDialogUnitLetters);
    units_ = DialogUnits::OfFont(letters.GetWidth(), screen.GetCharHeight());
    state_ = State::Running;
    return true;
}

bool WxRenderer::CanShowWindows() { return StartToolkit(); }

std::unique_ptr<DialogView> WxRenderer::CreateView(Dialog& dialog, DialogView* owner) {
    if (!StartToolkit()) return nullptr;
    wxWindow* ownerWindow = owner ? static_cast<WxDialogView*>(owner)->Window() : nullptr;
    return std::make_unique<WxDialogView>(*this, dialog, ownerWindow);
}

void WxRenderer::RunModal(Dialog&, DialogView& view) { static_cast<WxDialogView&>(view).RunModal(); }

wxWindow* WxRenderer::TopWindow() const {
    for (auto view = views_.rbegin(); view != views_.rend(); ++view)
        if ((*view)->Window()->IsShown()) return (*view)->Window();
    return nullptr;
}

// A message box is never the reason to open the display: a run that has
// shown no window yet tells it on standard error.
int WxRenderer::MessageBox(const std::string& text, const std::string& caption, unsigned type) {
    if (state_ != State::Running) {
        WriteErrorOutput(caption + ": " + text + "\n");
        return IDOK;
    }
    long style = wxOK | wxCENTRE;
    if ((type & MB_ICONEXCLAMATION) == MB_ICONEXCLAMATION) style |= wxICON_EXCLAMATION;
    wxMessageDialog box(TopWindow(), wxString::FromUTF8(text), wxString::FromUTF8(caption), style);
    box.ShowModal();
    return IDOK;
}

void WxRenderer::PaintPendingWindows() {
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) loop->YieldFor(wxEVT_CATEGORY_UI);
}

WxDialogView* WxRenderer::ViewOf(const Dialog& dialog) const {
    for (WxDialogView* view : views_)
        if (&view->Model() == &dialog) return view;
    return nullptr;
}

void WxRenderer::Register(WxDialogView* view) { views_.push_back(view); }

void WxRenderer::Unregister(WxDialogView* view) { std::erase(views_, view); }

}  // namespace ui
