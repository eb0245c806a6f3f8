/*
 * Keeps window classes, window records and one message queue in a single static object, and builds
 * the Win32 window and message calls on it. A class must be registered before a window can be
 * created from it. Posted messages wait in the queue until a loop fetches them and passes them to
 * DispatchMessageA; sent ones skip the queue. Both go through windowcore::sendMessage, which drops
 * messages for unknown or destroyed handles. Nothing is locked, so the calls belong on one thread.
 */
#include "platform/WindowCore.h"

#include <deque>
#include <map>
#include <memory>
#include <vector>

namespace {

struct Core {
    std::map<std::string, WNDCLASSA> classes;
    // Each record keeps its address while the vector grows, and that address is the HWND.
    // Destroyed windows stay listed until reset(), so an old handle can still be compared and its
    // record read.
    std::vector<std::unique_ptr<HWND__>> windows;
    std::deque<MSG> queue;
    windowcore::DestroyHook destroyHook = nullptr;
    windowcore::PumpHook pumpHook = nullptr;
};

Core& core() {
    static Core instance;
    return instance;
}

bool isWindow(HWND hwnd) {
    for (const auto& w : core().windows)
        if (w.get() == hwnd && !w->destroyed) return true;
    return false;
}

// Quit messages are thread messages: every filter lets them through.
bool matches(const MSG& msg, HWND filter) { return filter == nullptr || msg.message == WM_QUIT || msg.hwnd == filter; }

// WM_DESTROY goes out while the window still counts as existing, because sendMessage drops
// messages for a destroyed one. The hook runs last and can still read the record.
void destroyWindow(HWND hwnd) {
    if (!isWindow(hwnd)) return;
    windowcore::sendMessage(hwnd, WM_DESTROY, 0, 0);
    hwnd->destroyed = true;
    hwnd->visible = false;
    if (core().destroyHook) core().destroyHook(hwnd);
}

}  // namespace

namespace windowcore {

HWND activeWindow() {
    for (auto it = core().windows.rbegin(); it != core().windows.rend(); ++it)
        if (!(*it)->destroyed) return it->get();
    return nullptr;
}

void setDestroyHook(DestroyHook hook) { core().destroyHook = hook; }
void setPumpHook(PumpHook hook) { core().pumpHook = hook; }

LRESULT sendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!isWindow(hwnd) || hwnd->windowProc == nullptr) return 0;
    return hwnd->windowProc(hwnd, message, wParam, lParam);
}

// Frees the window records, so handles obtained earlier dangle afterwards. The two hooks stay
// installed.
void reset() {
    core().classes.clear();
    core().windows.clear();
    core().queue.clear();
}

}  // namespace windowcore

HINSTANCE GetModuleHandleA(const char*) {
    static char module;
    return reinterpret_cast<HINSTANCE>(&module);
}

HICON LoadIconA(HINSTANCE, const char*) { return nullptr; }
HCURSOR LoadCursorA(HINSTANCE, const char*) { return nullptr; }

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
    if (windowClass == nullptr || windowClass->lpszClassName == nullptr) return 0;
    auto& classes = core().classes;
    if (classes.count(windowClass->lpszClassName) != 0) return 0;  // already registered, as Windows reports it
    classes[windowClass->lpszClassName] = *windowClass;
    // The count serves as the atom: 1 for the first class, 2 for the second. Classes are never
    // removed singly, so atoms stay distinct, and 0 is left to mean failure.
    return static_cast<ATOM>(classes.size());
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU, HINSTANCE, void*) {
    auto found = core().classes.find(className ? className : "");
    if (found == core().classes.end()) return nullptr;
    auto window = std::make_unique<HWND__>();
    window->className = className;
    window->title = windowName ? windowName : "";
    window->windowProc = found->second.lpfnWndProc;
    window->style = style;
    window->exStyle = exStyle;
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    window->visible = (style & WS_VISIBLE) != 0;
    core().windows.push_back(std::move(window));
    return core().windows.back().get();
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT, UINT, UINT removeFlags) {
    if (core().pumpHook) core().pumpHook();
    auto& queue = core().queue;
    // Takes the oldest match, so messages skipped by the filter keep their order. Without
    // PM_REMOVE the message stays queued and the next call finds it again.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!matches(*it, hwnd)) continue;
        if (msg) *msg = *it;
        if (removeFlags & PM_REMOVE) queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT, UINT) {
    if (msg == nullptr) return -1;
    if (hwnd != nullptr && !isWindow(hwnd)) return -1;
    // The queue is only read after PeekMessageA found something; a back end
    // that waits for input would block here.
    if (!PeekMessageA(msg, hwnd, 0, 0, PM_REMOVE)) return -1;
    return msg->message == WM_QUIT ? 0 : TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr) return 0;
    return windowcore::sendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = clockMs();
    core().queue.push_back(msg);
    return TRUE;
}

void PostQuitMessage(int exitCode) { PostMessageA(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

// Replaces the procedure of this one window, not of its class. The returned value is the old
// procedure, which a subclassing procedure hands to CallWindowProcA.
LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    if (!isWindow(hwnd) || index != GWLP_WNDPROC) return 0;
    const auto previous = reinterpret_cast<LONG_PTR>(hwnd->windowProc);
    hwnd->windowProc = reinterpret_cast<WNDPROC>(value);
    return previous;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return procedure != nullptr ? procedure(hwnd, message, wParam, lParam) : 0;
}

// Closing runs in steps: Alt+F4 sends WM_SYSCOMMAND, that sends WM_CLOSE, and that destroys the
// window. Each step is sent to the window's own procedure, which can stop the chain by not passing
// the message on to here.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_CLOSE:
        destroyWindow(hwnd);
        return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_F1 + 3)  // Alt+F4
            windowcore::sendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command itself, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) == SC_CLOSE) windowcore::sendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}
