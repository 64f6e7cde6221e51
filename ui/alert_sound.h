// The alert sound of the count-up: the desktop's "bell" event from its sound theme,
// played through libcanberra, or the windowing system's beep where that cannot play.
#pragma once

struct ca_context;

namespace drawlet::ui {

class AlertSound {
 public:
  AlertSound() = default;
  ~AlertSound();
  AlertSound(const AlertSound&) = delete;
  AlertSound& operator=(const AlertSound&) = delete;

  // Returns at once: the sound plays on its own. The library and the sound system are reached
  // only on the first call, and once they have failed they are not tried again in this run.
  void Play();

  bool UsesFallback() const { return failed_; }
  int OpenAttempts() const { return openAttempts_; }

 private:
  bool Open();
  void GiveUp();

  ca_context* context_ = nullptr;
  bool failed_ = false;
  int openAttempts_ = 0;
};

}  // namespace drawlet::ui
