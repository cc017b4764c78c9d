// The native splash window on Windows: class, creation, double-buffered painting, and the splash thread's message
// loop with its thread timer.
#include <windows.h>

#include <cstring>

#include "catalogue/Catalogue.h"
#include "platform/PlatformSplash.h"

namespace platform {
namespace {

const char kClassName[] = "ZeltoSplashScreen";
constexpr UINT_PTR kTimerId = 9962;  // a thread timer ignores it; kept as the window's timer name

// What the window shows. Owned by the window's thread; created with the window, never freed (the window lives
// until its thread ends, and painting may need it until then).
struct SplashState {
    SplashLook look;
    HINSTANCE module = nullptr;
    HFONT statusFont = nullptr;
    HFONT versionFont = nullptr;
};

SplashState* stateOf(HWND window) { return reinterpret_cast<SplashState*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

HFONT createFont(HDC dc, const SplashTextLook& text) {
    LOGFONTA font{};
    font.lfHeight = -MulDiv(text.points, GetDeviceCaps(dc, LOGPIXELSY), 72);
    font.lfWeight = text.weight;
    font.lfCharSet = ANSI_CHARSET;
    font.lfPitchAndFamily = FF_SWISS;
    // The face name field holds at most LF_FACESIZE - 1 characters; a longer name is cut there.
    std::strncpy(font.lfFaceName, text.face.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirectA(&font);
}

int smaller(int a, LONG b) { return a < b ? a : static_cast<int>(b); }

// Bitmap 10000 at its own size; a bitmap smaller than the window leaves the rest light grey.
void drawImage(HDC target, HDC reference, const SplashState& state) {
    HBITMAP image = static_cast<HBITMAP>(
        LoadImageA(state.module, MAKEINTRESOURCEA(resource::kSplashId), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    if (!image) return;
    BITMAP size{};
    GetObjectA(image, sizeof size, &size);
    HDC source = CreateCompatibleDC(reference);
    HGDIOBJ previous = SelectObject(source, image);
    BitBlt(target, 0, 0, smaller(state.look.width, size.bmWidth), smaller(state.look.height, size.bmHeight), source, 0,
           0, SRCCOPY);
    SelectObject(source, previous);
    DeleteObject(image);
    DeleteDC(source);
}

void drawText(HDC target, HFONT font, const SplashTextLook& text) {
    SelectObject(target, font);
    SetTextColor(target, text.colour);
    TextOutA(target, text.x, text.y, text.text.c_str(), static_cast<int>(text.text.size()));
}

void paint(HWND window, SplashState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    if (!state.statusFont) {
        state.statusFont = createFont(dc, state.look.status);
        state.versionFont = createFont(dc, state.look.version);
    }
    int width = state.look.width, height = state.look.height;
    HDC buffer = CreateCompatibleDC(dc);
    HBITMAP canvas = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ previousBitmap = SelectObject(buffer, canvas);
    RECT all{0, 0, width, height};
    FillRect(buffer, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
    drawImage(buffer, dc, state);
    SetBkMode(buffer, TRANSPARENT);
    HGDIOBJ previousFont = GetCurrentObject(buffer, OBJ_FONT);
    drawText(buffer, state.statusFont, state.look.status);
    drawText(buffer, state.versionFont, state.look.version);
    SelectObject(buffer, previousFont);
    BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
    SelectObject(buffer, previousBitmap);
    DeleteObject(canvas);
    DeleteDC(buffer);
    EndPaint(window, &paint);
}

LRESULT CALLBACK splashProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            if (SplashState* state = stateOf(window)) {
                paint(window, *state);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            return 1;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerSplashClass(HINSTANCE module) {
    WNDCLASSA windowClass{};
    windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = splashProcedure;
    windowClass.hInstance = module;
    windowClass.hIcon = LoadIconA(module, resource::kSplashIconName);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kClassName;
    RegisterClassA(&windowClass);
}

// The timer callback runs inside DispatchMessage on the loop's thread; the loop's tick travels through here.
thread_local const std::function<bool()>* tLoopTick = nullptr;
thread_local UINT_PTR tTimer = 0;

// After the last tick the thread keeps serving its (hidden) window: a thread that ends takes its windows with it,
// and with the window any message box it owns.
void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (tLoopTick && !(*tLoopTick)()) {
        tLoopTick = nullptr;
        KillTimer(nullptr, tTimer);
    }
}

}  // namespace

void* createSplashWindow(void* module, const SplashLook& look) {
    HINSTANCE instance = static_cast<HINSTANCE>(module);
    registerSplashClass(instance);
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    int x = (desktop.right - look.width - desktop.left) / 2;
    int y = (desktop.bottom - look.height - desktop.top) / 2;
    HWND window = CreateWindowExA(0, kClassName, look.title.c_str(), WS_POPUP, x, y, look.width, look.height, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return nullptr;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new SplashState{look, instance}));
    return window;
}

std::string splashWindowFailure() { return "error " + std::to_string(GetLastError()); }

void showWindow(void* window, int command) { ShowWindow(static_cast<HWND>(window), command); }

// Posted, never waited for: the splash thread may be held inside a VM that has ended and would never answer.
void hideWindowWithoutWaiting(void* window) { ShowWindowAsync(static_cast<HWND>(window), SW_HIDE); }

void makeWindowTopmost(void* window) {
    SetWindowPos(static_cast<HWND>(window), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void setSplashStatusText(void* window, const std::string& text) {
    HWND handle = static_cast<HWND>(window);
    SplashState* state = handle ? stateOf(handle) : nullptr;
    if (!state) return;
    state->look.status.text = text;
    InvalidateRect(handle, nullptr, FALSE);
    UpdateWindow(handle);
}

void runMessageLoopWithTimer(unsigned periodMs, const std::function<bool()>& tick) {
    tLoopTick = &tick;
    tTimer = SetTimer(nullptr, kTimerId, periodMs, onTimer);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    tLoopTick = nullptr;
}

void* foregroundWindow() { return GetForegroundWindow(); }

std::vector<std::string> splashLibraryCandidates(const std::string& jvmHome) {
    return {jvmHome + "\\bin\\splashscreen.dll"};
}

}  // namespace platform
