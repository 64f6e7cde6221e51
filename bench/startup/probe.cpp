// Start-up probe: starts a program on the X display and reports when its window is mapped,
// when the window shows its first painted picture, how much memory it holds a moment later
// and how much CPU it uses while it idles.
//
//   drawlet_startup_probe [--paint X,Y,RRGGBB [--shot FILE]] [--rss-at S] [--idle S] [--timeout S]
//                         -- PROGRAM [ARGS...]
//
// It selects SubstructureNotify on the root window before it forks, so the MapNotify of the
// program's top-level window reaches it as the server sends it; the time is taken from just
// before the fork to the arrival of that event (CLOCK_MONOTONIC). Polling tools such as
// xdotool only resolve to a good part of a second.
//
// With --paint it then reads the window's pixel at X,Y back from the server (GetImage, every
// 0.25 ms) until it has the colour RRGGBB: the moment the program's first paint of that part
// reached the screen. A negative Y counts from the window's bottom edge (-1 is the last
// row), so a place in the client area below the menu bar needs no menu height. With --shot
// it then reads the whole window back at once and writes it to FILE as a binary PPM: the
// first painted picture, taken before anything later (the emblem's first step at 800 ms)
// can change it.
//
// Prints one line:  map_ms=<ms> map_cpu_ms=<ms> paint_ms=<ms> paint_cpu_ms=<ms> rss_kb=<kB>
//                   hwm_kb=<kB> cpu_ticks_ms=<ms> cpu_ns=<ns>
//   map_ms        exec to MapNotify of the first top-level window whose _NET_WM_PID is the child
//   map_cpu_ms    CPU time the program had used by then (schedstat, see below): unlike the
//                 wall time it hardly changes when other work shares the machine
//   paint_ms      exec to the first read-back with the --paint colour (-1 without --paint)
//   paint_cpu_ms  CPU time the program had used by then
//   rss_kb        VmRSS at --rss-at seconds after the fork (/proc/PID/status), hwm_kb its peak
//   cpu_ticks_ms  utime+stime over the --idle seconds after that (/proc/PID/stat, clock ticks)
//   cpu_ns        the same from the scheduler's per-thread run time (/proc/PID/task/*/schedstat),
//                 which counts nanoseconds where the ticks above count 10 ms steps
// Exit status 0 on success; 2 on bad arguments; 1 when the program failed or no window came.
#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_arg(const char *text) {
  char *end = nullptr;
  double v = std::strtod(text, &end);
  if (end == text || *end != '\0' || v < 0) {
    std::fprintf(stderr, "probe: not a number of seconds: %s\n", text);
    std::exit(2);
  }
  return v;
}

long status_kb(pid_t pid, const char *key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  const std::string prefix = std::string(key) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
  }
  return -1;
}

// utime + stime of the whole process, in clock ticks.
long long cpu_ticks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name is in parentheses and may hold blanks: count fields after the last ')'.
  auto close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  long long utime = -1, stime = -1;
  for (int i = 3; rest >> field; ++i) {  // field 3 is the state
    if (i == 14) utime = std::stoll(field);
    if (i == 15) { stime = std::stoll(field); break; }
  }
  return (utime < 0 || stime < 0) ? -1 : utime + stime;
}

// Run time of every live thread of the process, in nanoseconds.
long long cpu_ns(pid_t pid) {
  long long sum = 0;
  std::error_code ec;
  for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    long long ns = 0;
    if (in >> ns) sum += ns;
  }
  return ec ? -1 : sum;
}

bool child_alive(pid_t pid, int *status) {
  pid_t r = waitpid(pid, status, WNOHANG);
  return r == 0;
}

xcb_atom_t intern(xcb_connection_t *c, const char *name) {
  auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, cookie, nullptr);
  xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  std::free(reply);
  return atom;
}

long window_pid(xcb_connection_t *c, xcb_window_t w, xcb_atom_t net_wm_pid) {
  auto cookie = xcb_get_property(c, 0, w, net_wm_pid, XCB_ATOM_CARDINAL, 0, 1);
  xcb_get_property_reply_t *reply = xcb_get_property_reply(c, cookie, nullptr);
  long pid = -1;
  if (reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4) {
    pid = *static_cast<uint32_t *>(xcb_get_property_value(reply));
  }
  std::free(reply);
  return pid;
}

void sleep_until(Clock::time_point t) { std::this_thread::sleep_until(t); }

}  // namespace

// The colour of the window's pixel (x, y) as the server holds it, or -1.
long pixel_at(xcb_connection_t *c, xcb_window_t w, int x, int y) {
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 1,
                              ~0u);
  xcb_get_image_reply_t *reply = xcb_get_image_reply(c, cookie, nullptr);
  long rgb = -1;
  if (reply && xcb_get_image_data_length(reply) >= 4) {
    uint32_t v = 0;
    std::memcpy(&v, xcb_get_image_data(reply), 4);
    rgb = v & 0xFFFFFF;  // 24-bit TrueColor in 32-bit pixels, as Xvfb -screen WxHx24 gives
  }
  std::free(reply);
  return rgb;
}

// Writes the window's picture as the server holds it to `path` (binary PPM).
bool write_shot(xcb_connection_t *c, xcb_window_t w, const char *path) {
  xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  if (!g) return false;
  const int width = g->width, height = g->height;
  std::free(g);
  auto cookie = xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, w, 0, 0, static_cast<uint16_t>(width),
                              static_cast<uint16_t>(height), ~0u);
  xcb_get_image_reply_t *reply = xcb_get_image_reply(c, cookie, nullptr);
  if (!reply || xcb_get_image_data_length(reply) < width * height * 4) {
    std::free(reply);
    return false;
  }
  const uint8_t *data = xcb_get_image_data(reply);
  std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  for (int p = 0; p < width * height; ++p) {
    uint32_t v = 0;
    std::memcpy(&v, data + 4 * p, 4);
    ppm += static_cast<char>(v >> 16 & 0xFF);
    ppm += static_cast<char>(v >> 8 & 0xFF);
    ppm += static_cast<char>(v & 0xFF);
  }
  std::free(reply);
  std::ofstream out(path, std::ios::binary);
  out << ppm;
  return static_cast<bool>(out.flush());
}

int window_height(xcb_connection_t *c, xcb_window_t w) {
  xcb_get_geometry_reply_t *g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
  const int h = g ? g->height : -1;
  std::free(g);
  return h;
}

int main(int argc, char **argv) {
  double rss_at = 3, idle = 0, timeout = 30;
  bool paint = false;
  int paint_x = 0, paint_y = 0;
  long paint_rgb = 0;
  const char *shot = nullptr;
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--") { ++i; break; }
    if (i + 1 >= argc) { std::fprintf(stderr, "probe: %s wants a value\n", argv[i]); return 2; }
    if (a == "--rss-at") rss_at = seconds_arg(argv[++i]);
    else if (a == "--idle") idle = seconds_arg(argv[++i]);
    else if (a == "--timeout") timeout = seconds_arg(argv[++i]);
    else if (a == "--shot") shot = argv[++i];
    else if (a == "--paint") {
      unsigned long rgb = 0;
      if (std::sscanf(argv[++i], "%d,%d,%lx", &paint_x, &paint_y, &rgb) != 3 || rgb > 0xFFFFFF) {
        std::fprintf(stderr, "probe: --paint wants X,Y,RRGGBB, not %s\n", argv[i]);
        return 2;
      }
      paint = true;
      paint_rgb = static_cast<long>(rgb);
    }
    else { std::fprintf(stderr, "probe: unknown option %s\n", argv[i]); return 2; }
  }
  if (shot && !paint) { std::fprintf(stderr, "probe: --shot wants --paint\n"); return 2; }
  if (i >= argc) {
    std::fprintf(stderr, "usage: %s [--paint X,Y,RRGGBB [--shot FILE]] [--rss-at S] [--idle S] [--timeout S] -- PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }

  int screen_no = 0;
  xcb_connection_t *c = xcb_connect(nullptr, &screen_no);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "probe: cannot open the display %s\n", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "(unset)");
    return 1;
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
  for (int s = 0; s < screen_no; ++s) xcb_screen_next(&it);
  const xcb_window_t root = it.data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_void_cookie_t sel = xcb_change_window_attributes_checked(c, root, XCB_CW_EVENT_MASK, &mask);
  if (xcb_generic_error_t *err = xcb_request_check(c, sel)) {  // also a round trip: the selection holds
    std::fprintf(stderr, "probe: cannot watch the root window (X error %d)\n", err->error_code);
    std::free(err);
    return 1;
  }
  const xcb_atom_t net_wm_pid = intern(c, "_NET_WM_PID");

  const Clock::time_point t0 = Clock::now();
  pid_t pid = fork();
  if (pid < 0) { std::perror("probe: fork"); return 1; }
  if (pid == 0) {
    close(xcb_get_file_descriptor(c));
    execvp(argv[i], argv + i);
    std::fprintf(stderr, "probe: cannot run %s: %s\n", argv[i], std::strerror(errno));
    _exit(127);
  }

  auto give_up = [&](const char *why) {
    std::fprintf(stderr, "probe: %s\n", why);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return 1;
  };

  // Wait for the program's top-level window to be mapped.
  double map_ms = -1;
  long long map_cpu_ns = -1;
  xcb_window_t mapped = XCB_WINDOW_NONE;
  const Clock::time_point deadline = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(timeout));
  while (map_ms < 0) {
    while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) {
      const Clock::time_point now = Clock::now();
      if ((ev->response_type & 0x7f) == XCB_MAP_NOTIFY) {
        auto *map = reinterpret_cast<xcb_map_notify_event_t *>(ev);
        if (map->event == root && !map->override_redirect && window_pid(c, map->window, net_wm_pid) == pid) {
          map_ms = std::chrono::duration<double, std::milli>(now - t0).count();
          map_cpu_ns = cpu_ns(pid);
          mapped = map->window;
        }
      }
      std::free(ev);
      if (map_ms >= 0) break;
    }
    if (map_ms >= 0) break;
    if (xcb_connection_has_error(c)) return give_up("lost the display");
    int status = 0;
    if (!child_alive(pid, &status)) {
      std::fprintf(stderr, "probe: %s ended before its window appeared (status %d)\n", argv[i], status);
      return 1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return give_up("no window within the time-out");
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 50)));  // also notices an early exit
  }

  // Then wait for its first paint to reach the screen.
  double paint_ms = -1;
  long long paint_cpu_ns = -1;
  if (paint) {
    const int y = paint_y < 0 ? window_height(c, mapped) + paint_y : paint_y;
    while (paint_ms < 0) {
      const long rgb = pixel_at(c, mapped, paint_x, y);
      const Clock::time_point now = Clock::now();
      if (rgb == paint_rgb) {
        paint_ms = std::chrono::duration<double, std::milli>(now - t0).count();
        paint_cpu_ns = cpu_ns(pid);
        if (shot && !write_shot(c, mapped, shot)) return give_up("cannot take or write the window's picture");
        break;
      }
      while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) std::free(ev);
      if (xcb_connection_has_error(c)) return give_up("lost the display");
      int status = 0;
      if (!child_alive(pid, &status)) {
        std::fprintf(stderr, "probe: %s ended before its window was painted (status %d)\n", argv[i], status);
        return 1;
      }
      if (now >= deadline) return give_up("no paint of that colour within the time-out");
      std::this_thread::sleep_for(std::chrono::microseconds(250));
    }
  }

  sleep_until(t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(rss_at)));
  int status = 0;
  if (!child_alive(pid, &status)) { std::fprintf(stderr, "probe: the program ended (status %d)\n", status); return 1; }
  const long rss = status_kb(pid, "VmRSS"), hwm = status_kb(pid, "VmHWM");

  long long ticks = 0, ns = 0;
  if (idle > 0) {
    const long long ticks0 = cpu_ticks(pid), ns0 = cpu_ns(pid);
    const Clock::time_point i0 = Clock::now();
    // Keep reading the display so the server never blocks on this client.
    const Clock::time_point i1 = i0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idle));
    while (Clock::now() < i1) {
      while (xcb_generic_event_t *ev = xcb_poll_for_event(c)) std::free(ev);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(i1 - Clock::now()).count();
      pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
      if (left > 0) poll(&pfd, 1, static_cast<int>(std::min<long long>(left, 1000)));
    }
    if (!child_alive(pid, &status)) { std::fprintf(stderr, "probe: the program ended while idling\n"); return 1; }
    ticks = cpu_ticks(pid) - ticks0;
    ns = cpu_ns(pid) - ns0;
  }

  kill(pid, SIGTERM);
  for (int k = 0; k < 100 && child_alive(pid, &status); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (child_alive(pid, &status)) { kill(pid, SIGKILL); waitpid(pid, nullptr, 0); }
  xcb_disconnect(c);

  const long tick_hz = sysconf(_SC_CLK_TCK);
  std::printf("map_ms=%.1f map_cpu_ms=%.1f paint_ms=%.1f paint_cpu_ms=%.1f rss_kb=%ld hwm_kb=%ld cpu_ticks_ms=%lld "
              "cpu_ns=%lld\n",
              map_ms, map_cpu_ns / 1e6, paint_ms, paint_cpu_ns >= 0 ? paint_cpu_ns / 1e6 : -1.0, rss, hwm,
              ticks * 1000 / tick_hz, ns);
  return 0;
}
