/*
 * Plays the user in tests of the native dialogs: it sends real mouse and key input and reads back
 * what the windows show. A thread timer calls Tick, which first deals with an open message box and
 * otherwise starts or advances the script of the innermost modal dialog, one step at a time.
 * Scripts and box checks therefore have to be queued before the window they are for opens. Steps
 * can act through methods such as Click and Type and look through Capture or ShownText. What Tick
 * finds wrong is gathered in failures_.
 */
#include "ui/win32/testing/Win32Robot.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "ui/Dialog.h"
#include "ui/win32/WideText.h"
#include "ui/win32/Win32DialogView.h"
#include "ui/win32/Win32Renderer.h"
#include "ui/win32/WindowsApi.h"

namespace ui {
namespace {

// Time for the windows to handle one step's input before the next step.
constexpr auto kSettle = std::chrono::milliseconds(250);
constexpr auto kStepLimit = std::chrono::seconds(30);
constexpr UINT kTickMilliseconds = 50;

// The one robot the timer calls back; tests make one at a time.
Win32Robot* g_robot = nullptr;

std::wstring WindowText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// #32770 is the window class of the system's dialogs, not of message boxes alone, so
// HandleMessageBox also rules out the renderer's own windows.
bool IsMessageBox(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return std::wstring(name) == L"#32770" && IsWindowVisible(window);
}

void SendKey(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof(INPUT));
}

void Tap(WORD key) {
    SendKey(key, false);
    SendKey(key, true);
}

Image CaptureScreen(RECT area) {
    Image image;
    image.width = std::max(0L, area.right - area.left);
    image.height = std::max(0L, area.bottom - area.top);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = image.width;
    // A negative height makes the bitmap's rows run from the top down, so they can be copied in
    // order.
    info.bmiHeader.biHeight = -image.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, image.width, image.height, screen, area.left, area.top, SRCCOPY);
        // GDI may still hold the BitBlt in a batch; the bits can be read only after the flush.
        GdiFlush();
        const auto* pixels = static_cast<const std::uint8_t*>(bits);
        image.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
        for (std::size_t at = 0; at < image.rgba.size(); at += 4) {
            // The bitmap's bytes come as blue, green, red and an unused one: 10 20 30 0 becomes 30
            // 20 10 255.
            image.rgba[at] = pixels[at + 2];
            image.rgba[at + 1] = pixels[at + 1];
            image.rgba[at + 2] = pixels[at];
            image.rgba[at + 3] = 255;
        }
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

Image CaptureWindow(HWND window) {
    RECT area{};
    GetWindowRect(window, &area);
    return CaptureScreen(area);
}

Image CaptureClientArea(HWND window) {
    RECT area{};
    GetClientRect(window, &area);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&area), 2);
    return CaptureScreen(area);
}

void AppendChunk(std::string& png, const char* type, const std::string& data) {
    const auto put32 = [&png](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<char>((value >> shift) & 0xFF));
    };
    // A PNG chunk starts with the length of its data alone, while the checksum covers type and
    // data. The empty IEND is thus a length of 0, the four letters and the checksum: 12 bytes.
    // Numbers go highest byte first.
    put32(static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    png += body;
    put32(static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

}  // namespace

// The timer of the thread, whose callback runs in whatever message loop the
// thread is in: a dialog's, a message box's, a menu's.
struct RobotTimer {
    static void CALLBACK Fired(HWND, UINT, UINT_PTR, DWORD) {
        // KillTimer does not take back a WM_TIMER already in the queue, so a call can come after
        // the robot is gone.
        if (g_robot) g_robot->Tick();
    }
};

Win32Robot::Win32Robot(Win32Renderer& renderer) : renderer_(renderer), ready_(renderer.CanShowWindows()) {
    if (!ready_) return;
    g_robot = this;
    timer_ = SetTimer(nullptr, 0, kTickMilliseconds, RobotTimer::Fired);
}

Win32Robot::~Win32Robot() {
    if (timer_) KillTimer(nullptr, timer_);
    if (g_robot == this) g_robot = nullptr;
}

void Win32Robot::LetWineDrawCaptions() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    static const wchar_t kNo[] = L"N";
    // Wine then draws the title bars itself instead of leaving them to the X window manager. The
    // size counts the terminator, as REG_SZ asks.
    RegSetValueExW(key, L"Decorated", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo), sizeof(kNo));
    RegCloseKey(key);
}

// Scripts for the same template queue up: the first window made from it takes the first, the next
// window the second.
void Win32Robot::WhenShown(int templateId, std::vector<Step> steps) { waiting_[templateId].push_back(std::move(steps)); }

void Win32Robot::WhenMessageBox(BoxCheck check) { boxChecks_.push_back(std::move(check)); }

Win32DialogView& Win32Robot::ViewOf(const Dialog& dialog) const {
    Win32DialogView* view = renderer_.ViewOf(dialog);
    if (!view) throw std::logic_error("the dialog has no window");
    return *view;
}

void Win32Robot::Fail(const std::string& what, void* close) {
    failures_.push_back(what);
    if (close) PostMessageW(static_cast<HWND>(close), WM_COMMAND, 2 /* IDCANCEL */, 0);
}

// A message box is the innermost modal window while it is open: the
// dialogs' scripts wait for it.
bool Win32Robot::HandleMessageBox() {
    HWND box = nullptr;
    // A lambda passed as a Win32 callback cannot capture, so it reaches the robot through g_robot
    // and hands the window back through the LPARAM. FALSE stops the search at the first hit.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM found) {
            if (!IsMessageBox(window) || g_robot->renderer_.ViewOfWindow(window)) return TRUE;
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (!box) {
        // Forgotten once no box is open, since Windows may give a later box the same handle.
        handledBox_ = nullptr;
        return false;
    }
    if (box == handledBox_) return true;  // closing
    handledBox_ = box;
    const std::string caption = ToUtf8(WindowText(box));
    const std::string text = ToUtf8(WindowText(GetDlgItem(box, 0xFFFF)));
    if (boxChecks_.empty()) {
        Fail("a message box the test did not expect opened: " + caption + ": " + text, box);
        return true;
    }
    // Taken out of the list before it is called, because a check may itself add checks, which can
    // move the vector's elements.
    const BoxCheck check = std::move(boxChecks_.front());
    boxChecks_.erase(boxChecks_.begin());
    check(caption, text, CaptureWindow(box));
    RECT button{};
    GetWindowRect(GetDlgItem(box, 1 /* IDOK */), &button);
    // The box handles this click later; until it closes, handledBox_ keeps the following ticks
    // from checking or clicking it again.
    ClickScreen((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    return true;
}

// The script of the innermost modal dialog goes on; the others wait for it.
void Win32Robot::Tick() {
    // A step or a check may run a message loop of its own, in which the timer fires again. That
    // inner tick must not touch running_ or the script in progress.
    if (ticking_) return;
    ticking_ = true;
    std::erase_if(running_, [this](const Script& script) {
        // Scripts of closed dialogs are dropped. The stored view may be gone by now, so here it is
        // only compared, not followed.
        const Win32DialogView* view = renderer_.ViewOfWindow(static_cast<HWND>(script.window));
        return view != script.view;
    });
    if (!HandleMessageBox()) {
        Win32DialogView* innermost = nullptr;
        // Views come in the order they were made, so the last one in a modal loop is the
        // innermost.
        for (Win32DialogView* view : renderer_.Views())
            if (view->InModalLoop()) innermost = view;
        // Before its first paint a dialog would be captured unfinished, so its script waits.
        if (innermost && innermost->PaintCount() > 0) {
            auto script = std::find_if(running_.begin(), running_.end(),
                                       [&](const Script& s) { return s.view == innermost && s.window == innermost->Window(); });
            if (script == running_.end()) {
                const int id = innermost->Model().Template().id;
                auto& queue = waiting_[id];
                Script started;
                started.view = innermost;
                started.window = innermost->Window();
                started.since = Clock::now();
                if (!queue.empty()) {
                    started.steps = std::move(queue.front());
                    queue.erase(queue.begin());
                } else {
                    Fail("a window the test did not expect opened: " + innermost->Model().Template().caption,
                         innermost->Window());
                }
                // A window without a script is recorded too, with no steps, so that it is reported
                // as unexpected once and not on every tick.
                running_.push_back(std::move(started));
            } else if (Clock::now() - script->since >= kSettle) {
                Dialog& dialog = innermost->Model();
                const std::string name = dialog.Template().caption;
                if (script->next < script->steps.size()) {
                    // A step that returns false is tried again on the next tick. The start time
                    // stays put meanwhile: the first try comes 250 ms after the last success,
                    // further ones about every 50 ms, and past 30 s the step fails.
                    if (script->steps[script->next](dialog)) {
                        ++script->next;
                        script->since = Clock::now();
                    } else if (Clock::now() - script->since > kStepLimit) {
                        Fail("step " + std::to_string(script->next + 1) + " in " + name + " timed out",
                             script->view->Window());
                        // The remaining steps are skipped. From here the dialog has another 30 s
                        // to close before it is also reported as left open.
                        script->next = script->steps.size();
                        script->since = Clock::now();
                    }
                } else if (Clock::now() - script->since > kStepLimit) {
                    Fail(name + " was left open after its steps", script->view->Window());
                    // Restarting the clock repeats the report and the Cancel about every 30 s
                    // rather than on every tick.
                    script->since = Clock::now();
                }
            }
        }
    }
    ticking_ = false;
}

void Win32Robot::ClickScreen(int x, int y) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT inputs[3] = {};
    for (INPUT& input : inputs) {
        input.type = INPUT_MOUSE;
        // Absolute mouse positions run from 0 to 65535 across the primary screen. With a width of
        // 1920, x 1919 gives 65535 and x 960 gives 32784. The product fits an int up to x 32768.
        input.mi.dx = x * 65535 / (width - 1);
        input.mi.dy = y * 65535 / (height - 1);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE;
    }
    inputs[0].mi.dwFlags |= MOUSEEVENTF_MOVE;
    inputs[1].mi.dwFlags |= MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags |= MOUSEEVENTF_LEFTUP;
    SendInput(3, inputs, sizeof(INPUT));
}

// x or y -1: the middle of the control.
void Win32Robot::ClickControl(const Win32DialogView& view, int controlId, int x, int y) {
    RECT area{};
    GetWindowRect(view.WindowOf(controlId), &area);
    ClickScreen(x < 0 ? (area.left + area.right) / 2 : area.left + x, y < 0 ? (area.top + area.bottom) / 2 : area.top + y);
}

void Win32Robot::ClickAt(const Dialog& dialog, int controlId, int x, int y) {
    ClickControl(ViewOf(dialog), controlId, x, y);
}

void Win32Robot::Click(const Dialog& dialog, int controlId) { ClickControl(ViewOf(dialog), controlId, -1, -1); }

void Win32Robot::Type(const Dialog& dialog, int controlId, const std::string& text) {
    Click(dialog, controlId);
    for (const wchar_t c : ToWide(text)) {
        INPUT inputs[2] = {};
        for (INPUT& input : inputs) {
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = static_cast<WORD>(c);
            // Each UTF-16 unit is sent as a character, not as a key, so the keyboard layout plays
            // no part. A character above U+FFFF takes two units.
            input.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, inputs, sizeof(INPUT));
    }
}

void Win32Robot::Press(Key key) {
    switch (key) {
    case Key::Enter: Tap(VK_RETURN); break;
    case Key::Escape: Tap(VK_ESCAPE); break;
    case Key::Down: Tap(VK_DOWN); break;
    case Key::Up: Tap(VK_UP); break;
    case Key::Tab: Tap(VK_TAB); break;
    case Key::AltSpace:
        SendKey(VK_MENU, false);
        Tap(VK_SPACE);
        SendKey(VK_MENU, true);
        break;
    case Key::AltF4:
        SendKey(VK_MENU, false);
        Tap(VK_F4);
        SendKey(VK_MENU, true);
        break;
    }
}

Image Win32Robot::Capture(const Dialog& dialog) { return CaptureWindow(ViewOf(dialog).Window()); }

Image Win32Robot::CaptureClient(const Dialog& dialog) { return CaptureClientArea(ViewOf(dialog).Window()); }

Image Win32Robot::Capture(const Dialog& dialog, int controlId) {
    return CaptureClientArea(ViewOf(dialog).WindowOf(controlId));
}

bool Win32Robot::SavePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::string rows;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back('\0');  // no filter
        for (int x = 0; x < image.width; ++x) {
            const std::size_t at = image.PixelOffset(x, y);
            // Three of the four bytes are kept, without alpha. A picture 2 wide and 1 high gives
            // one row of 1 + 6 = 7 bytes.
            rows.append(reinterpret_cast<const char*>(&image.rgba[at]), 3);
        }
    }
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), Z_BEST_SPEED) != Z_OK)
        return false;
    packed.resize(size);

    std::string header;
    for (const int value : {image.width, image.height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>((value >> shift) & 0xFF));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", {});

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands first in the test so that the file is closed even after a failed write; it can
    // itself fail when the last bytes are flushed.
    return std::fclose(file) == 0 && written;
}

PixelRect Win32Robot::ClientRect(const Dialog& dialog) const {
    RECT area{};
    GetClientRect(ViewOf(dialog).Window(), &area);
    return {area.left, area.top, area.right, area.bottom};
}

PixelRect Win32Robot::ToPixels(const Dialog& dialog, const Rect& rect) const {
    RECT area{rect.x, rect.y, rect.x + rect.width, rect.y + rect.height};
    // MapDialogRect scales by the dialog's font, so it needs the real window. With base units of 6
    // by 13, the corners 10, 10 and 50, 26 become 15, 16 and 75, 42.
    MapDialogRect(ViewOf(dialog).Window(), &area);
    return {area.left, area.top, area.right, area.bottom};
}

std::string Win32Robot::SystemMenuItem(const Dialog& dialog, int command) const {
    HMENU menu = GetSystemMenu(ViewOf(dialog).Window(), FALSE);
    wchar_t text[256] = {};
    if (!menu || GetMenuStringW(menu, static_cast<UINT>(command), text, 256, MF_BYCOMMAND) <= 0) return {};
    return ToUtf8(text);
}

bool Win32Robot::MasksTyping(const Dialog& dialog, int editId) const {
    HWND edit = ViewOf(dialog).WindowOf(editId);
    // The style alone is not enough: with a mask character of 0 the edit shows what is typed.
    return (GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD) && SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0) != 0;
}

std::string Win32Robot::ShownText(const Dialog& dialog, int controlId) const {
    return ToUtf8(WindowText(ViewOf(dialog).WindowOf(controlId)));
}

Win32Robot::Selection Win32Robot::SelectionOf(const Dialog& dialog, int listId) const {
    const LONG_PTR style = GetWindowLongPtrW(ViewOf(dialog).WindowOf(listId), GWL_STYLE);
    if (style & LBS_EXTENDEDSEL) return Selection::Extended;
    if (style & LBS_MULTIPLESEL) return Selection::Multiple;
    return Selection::Single;
}

std::vector<std::string> Win32Robot::ShownLines(const Dialog& dialog, int listId) const {
    HWND list = ViewOf(dialog).WindowOf(listId);
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence one place more,
        // cut off again by the returned length.
        std::wstring line(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1,
                          L'\0');
        line.resize(static_cast<std::size_t>(
            SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line.data()))));
        lines.push_back(ToUtf8(line));
    }
    return lines;
}

std::vector<int> Win32Robot::ShownSelection(const Dialog& dialog, int listId) const {
    HWND list = ViewOf(dialog).WindowOf(listId);
    std::vector<int> selected;
    const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) selected.push_back(i);
    return selected;
}

bool Win32Robot::IsShown(const Dialog& dialog) const {
    // Asks the renderer directly, as ViewOf would throw where a dialog without a window is simply
    // not shown.
    const Win32DialogView* view = renderer_.ViewOf(dialog);
    return view && IsWindowVisible(view->Window());
}

bool Win32Robot::IsOwnedBy(const Dialog& owned, const Dialog& owner) const {
    return GetWindow(ViewOf(owned).Window(), GW_OWNER) == ViewOf(owner).Window();
}

}  // namespace ui
