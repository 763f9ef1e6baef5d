// SPDX-License-Identifier: GPL-3.0-or-later
// One start-up of a Qt program under the current X display, timed from the outside:
//
//   startup_probe [--timeout-ms N] PROGRAM [ARGS...]
//
// prints "PAINT_MS MAP_MS PEAK_RSS_KIB" on one line: milliseconds from spawning PROGRAM to its
// top-level window being fully painted and to it being mapped, and the process's VmHWM at the
// moment it was found painted. The program is killed then. Used by bench/startup.sh.
//
// "Painted" needs no help from the program: the root window is filled with magenta, which no
// widget here draws, and Qt creates its windows with no background, so until Qt's backing
// store reaches the screen the window shows the root's magenta through it. The window counts as
// painted once an XGetImage of it holds no magenta pixel at all, polled every millisecond.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

extern char** environ;

namespace {

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A window may vanish or be unviewable between an event and a request about it; that is no
// reason to stop, and the request's result already says it failed.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

long WindowPid(Display* display, Window window, Atom net_wm_pid) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, net_wm_pid, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1)
            pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return pid;
}

// The number of pixels of `window` still showing `background`, or -1 if it cannot be read.
long UnpaintedPixels(Display* display, Window window, unsigned long background) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
        return -1;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) return -1;
    long unpainted = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x)
            if (XGetPixel(image, x, y) == background) ++unpainted;
    XDestroyImage(image);
    return unpainted;
}

long PeakRssKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

bool WaitForEvent(Display* display, int timeout_ms) {
    if (XPending(display) > 0) return true;
    pollfd descriptor{ConnectionNumber(display), POLLIN, 0};
    return poll(&descriptor, 1, timeout_ms) > 0 && XPending(display) > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    int first = 1;
    double timeout_ms = 20000;
    if (argc > 2 && std::strcmp(argv[1], "--timeout-ms") == 0) {
        timeout_ms = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: %s [--timeout-ms N] PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open display\n");
        return 2;
    }
    XSetErrorHandler(IgnoreXError);
    const Window root = DefaultRootWindow(display);
    const Atom net_wm_pid = XInternAtom(display, "_NET_WM_PID", False);

    XColor magenta{};
    magenta.red = 0xffff;
    magenta.blue = 0xffff;
    magenta.flags = DoRed | DoGreen | DoBlue;
    XAllocColor(display, DefaultColormap(display, DefaultScreen(display)), &magenta);
    XSetWindowBackground(display, root, magenta.pixel);
    XClearWindow(display, root);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, True);

    // The child's output would only get mixed into ours.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double start = NowMs();
    if (posix_spawn(&pid, argv[first], &actions, nullptr, argv + first, environ) != 0) {
        std::fprintf(stderr, "startup_probe: cannot start %s\n", argv[first]);
        return 2;
    }
    posix_spawn_file_actions_destroy(&actions);

    const auto give_up = [&](const char* why) {
        std::fprintf(stderr, "startup_probe: %s: %s\n", argv[first], why);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    };

    // Mapped: the first top-level MapNotify from a window whose _NET_WM_PID is the child's.
    Window window = None;
    double mapped = 0;
    while (window == None) {
        if (NowMs() - start > timeout_ms) return give_up("no window was mapped");
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "startup_probe: %s exited before mapping a window\n", argv[first]);
            return 1;
        }
        if (!WaitForEvent(display, 1)) continue;
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != MapNotify || event.xmap.event != root || event.xmap.override_redirect)
            continue;
        if (WindowPid(display, event.xmap.window, net_wm_pid) != pid) continue;
        mapped = NowMs();
        window = event.xmap.window;
    }

    // Painted: not a single magenta pixel left in it.
    double painted = 0;
    for (;;) {
        if (UnpaintedPixels(display, window, magenta.pixel) == 0) {
            painted = NowMs();
            break;
        }
        if (NowMs() - start > timeout_ms) return give_up("the window was never fully painted");
        usleep(1000);
    }

    const long peak_kib = PeakRssKib(pid);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);

    // The next run must not find this window's pixels still on the root.
    const double gone_by = NowMs() + 2000;
    for (bool gone = false; !gone && NowMs() < gone_by;) {
        if (!WaitForEvent(display, 10)) continue;
        XEvent event;
        XNextEvent(display, &event);
        gone = event.type == DestroyNotify && event.xdestroywindow.window == window;
    }
    XCloseDisplay(display);

    std::printf("%.2f %.2f %ld\n", painted - start, mapped - start, peak_kib);
    return 0;
}
