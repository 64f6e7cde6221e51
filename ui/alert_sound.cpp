// The count-up's beep over libcanberra.
#include "alert_sound.h"

#include <canberra.h>

#include <QApplication>

namespace drawlet::ui {

AlertSound::~AlertSound() {
  if (context_ != nullptr) ca_context_destroy(context_);
}

bool AlertSound::Open() {
  ++openAttempts_;
  if (ca_context_create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    return false;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Drawlet", CA_PROP_APPLICATION_ID,
                          "drawlet", nullptr);
  // Opening now, not inside the first play, tells at once whether any sound driver answers.
  return ca_context_open(context_) == CA_SUCCESS;
}

void AlertSound::GiveUp() {
  failed_ = true;
  if (context_ != nullptr) {
    ca_context_destroy(context_);
    context_ = nullptr;
  }
}

void AlertSound::Play() {
  if (!failed_ && context_ == nullptr && !Open()) GiveUp();
  if (!failed_) {
    // Asynchronous: the call only queues the sound.
    const int result = ca_context_play(context_, 0, CA_PROP_EVENT_ID, "bell", CA_PROP_EVENT_DESCRIPTION,
                                       "Credit counted", nullptr);
    if (result == CA_SUCCESS) return;
    GiveUp();
  }
  QApplication::beep();
}

}  // namespace drawlet::ui
