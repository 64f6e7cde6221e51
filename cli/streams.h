// The tool's standard streams as it uses them: output gathered in a buffer of its own and
// written with the system's write, so that a write that fails is known (a full disk, a
// closed descriptor, a pipe whose reader has gone) with the system's reason; input read in
// blocks, so that a line is never held longer than its reader lets it be.
#pragma once

#include <streambuf>

namespace drawlet::cli {

// Output to a file descriptor. After a write fails nothing more is written, and Error()
// gives the system's error number (0 while every write has gone through).
class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(int fd);
  ~OutputBuffer() override;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;
  int Error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override;
  int sync() override;

 private:
  bool Drain();
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Input from a file descriptor, a block at a time: in_avail() is 0 exactly when the next
// character waits for a read. A read that fails ends the input; Error() gives the system's
// error number (0 when the input ended as inputs do).
class InputBuffer : public std::streambuf {
 public:
  explicit InputBuffer(int fd);
  InputBuffer(const InputBuffer&) = delete;
  InputBuffer& operator=(const InputBuffer&) = delete;
  int Error() const { return error_; }

 protected:
  int_type underflow() override;

 private:
  int fd_;
  int error_ = 0;
  char buffer_[1 << 16];
};

// Descriptors 0, 1 and 2 that the tool was started without are taken by a file that can
// only be read, so that nothing the process opens later lands there: output to one fails
// as it should (a bad descriptor), input from one ends at once.
void HoldClosedDescriptors();

}  // namespace drawlet::cli
