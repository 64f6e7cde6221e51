// The count-up's beep over libcanberra (on Linux). The library (and the sound decoders it
// brings) is loaded on the first beep, not at start-up: most runs never count a win with
// sound.
#include "alert_sound.h"

#include <QApplication>

#ifdef DRAWLET_HAVE_CANBERRA

#include <canberra.h>

#include <QLibrary>
#include <cstdint>

namespace drawlet::ui {
namespace {

struct Canberra {
  int (*create)(ca_context**);
  int (*destroy)(ca_context*);
  int (*open)(ca_context*);
  int (*changeProps)(ca_context*, ...);
  int (*play)(ca_context*, std::uint32_t, ...);
};

// nullptr when the library or one of its functions is missing.
const Canberra* Library() {
  static const Canberra* const loaded = []() -> const Canberra* {
    static QLibrary library(QStringLiteral("canberra"), 0);
    if (!library.load()) return nullptr;
    static Canberra api{
        reinterpret_cast<int (*)(ca_context**)>(library.resolve("ca_context_create")),
        reinterpret_cast<int (*)(ca_context*)>(library.resolve("ca_context_destroy")),
        reinterpret_cast<int (*)(ca_context*)>(library.resolve("ca_context_open")),
        reinterpret_cast<int (*)(ca_context*, ...)>(library.resolve("ca_context_change_props")),
        reinterpret_cast<int (*)(ca_context*, std::uint32_t, ...)>(library.resolve("ca_context_play")),
    };
    const bool complete = api.create && api.destroy && api.open && api.changeProps && api.play;
    return complete ? &api : nullptr;
  }();
  return loaded;
}

}  // namespace

AlertSound::~AlertSound() {
  if (context_ != nullptr) Library()->destroy(context_);
}

bool AlertSound::Open() {
  ++openAttempts_;
  const Canberra* ca = Library();
  if (ca == nullptr) return false;
  if (ca->create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    return false;
  }
  ca->changeProps(context_, CA_PROP_APPLICATION_NAME, "Drawlet", CA_PROP_APPLICATION_ID, "drawlet", nullptr);
  // Opening now, not inside the first play, tells at once whether any sound driver answers.
  return ca->open(context_) == CA_SUCCESS;
}

void AlertSound::GiveUp() {
  failed_ = true;
  if (context_ != nullptr) {
    Library()->destroy(context_);
    context_ = nullptr;
  }
}

void AlertSound::Play() {
  if (!failed_ && context_ == nullptr && !Open()) GiveUp();
  if (!failed_) {
    // Asynchronous: the call only starts the sound.
    const int result = Library()->play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                                       "Credit counted", nullptr);
    if (result == CA_SUCCESS) return;
    GiveUp();
  }
  QApplication::beep();
}

}  // namespace drawlet::ui

#else  // DRAWLET_HAVE_CANBERRA

namespace drawlet::ui {

// Without libcanberra (Windows, macOS) the platform's own beep: on Windows the default
// message beep.
AlertSound::~AlertSound() = default;
bool AlertSound::Open() {
  ++openAttempts_;
  return false;
}
void AlertSound::GiveUp() { failed_ = true; }
void AlertSound::Play() {
  if (!failed_ && !Open()) GiveUp();
  QApplication::beep();
}

}  // namespace drawlet::ui

#endif  // DRAWLET_HAVE_CANBERRA
