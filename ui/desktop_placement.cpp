// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop_placement.h"

#ifdef Q_OS_WIN
#include <windows.h>

#include <QGuiApplication>
#include <QScreen>
#endif

namespace quorvel {

#ifdef Q_OS_WIN
// Qt centres a window given no position on the screen, so every copy of the program would open
// on the same spot; Windows puts each new window a step further along. Its choice is asked of
// a window of its own, made and destroyed at once, which also takes the position a shortcut's
// settings ask for.
std::optional<QPoint> DesktopPlacement() {
    HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    if (probe == nullptr) return std::nullopt;
    RECT frame{};
    const bool placed = GetWindowRect(probe, &frame) != 0;
    DestroyWindow(probe);
    if (!placed) return std::nullopt;

    // From the monitor's pixels to Qt's. Qt keeps each screen's origin where the monitor's is
    // and scales only what lies beyond it.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromPoint(POINT{frame.left, frame.top}, MONITOR_DEFAULTTONEAREST),
                        &monitor) == 0)
        return std::nullopt;
    const QPoint origin(monitor.rcMonitor.left, monitor.rcMonitor.top);
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().topLeft() != origin) continue;
        const qreal ratio = screen->devicePixelRatio();
        return origin + QPoint(qRound((frame.left - origin.x()) / ratio),
                               qRound((frame.top - origin.y()) / ratio));
    }
    return std::nullopt;
}
#else
// X11 window managers and Wayland compositors place a window that does not ask for a position.
std::optional<QPoint> DesktopPlacement() {
    return std::nullopt;
}
#endif

}  // namespace quorvel
