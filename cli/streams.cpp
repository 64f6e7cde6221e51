/*
 * Wraps file descriptors as std::streambuf. OutputBuffer gathers output in its 64 KiB array, and
 * Drain writes it out with the system write. Drain loops over partial writes and retries on EINTR.
 * The first error is kept, and after it nothing more is written. InputBuffer refills its array
 * with one read for each underflow. HoldClosedDescriptors fills any of descriptors 0–2 that are
 * closed with /dev/null, opened read-only.
 */
#include "streams.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace drawlet::cli {
namespace {

long WriteSome(int fd, const char* data, std::size_t size) {
#ifdef _WIN32
  // _write takes an unsigned count, and Drain passes at most sizeof buffer_ (65,536), which fits.
  const long n = _write(fd, data, static_cast<unsigned>(size));
  // A pipe whose reader has gone: the C library says only "invalid argument".
  if (n < 0) {
    const DWORD why = GetLastError();
    // These three pipe errors become EPIPE, as a POSIX write reports them; any other failure keeps
    // the errno the C library set.
    if (why == ERROR_NO_DATA || why == ERROR_BROKEN_PIPE || why == ERROR_PIPE_NOT_CONNECTED) errno = EPIPE;
  }
  return n;
#else
  return static_cast<long>(::write(fd, data, size));
#endif
}

long ReadSome(int fd, char* data, std::size_t size) {
#ifdef _WIN32
  return _read(fd, data, static_cast<unsigned>(size));
#else
  return static_cast<long>(::read(fd, data, size));
#endif
}

}  // namespace

OutputBuffer::OutputBuffer(int fd) : fd_(fd) { setp(buffer_, buffer_ + sizeof buffer_); }

OutputBuffer::~OutputBuffer() { Drain(); }

bool OutputBuffer::Drain() {
  const char* data = pbase();
  std::size_t left = static_cast<std::size_t>(pptr() - pbase());
  while (left > 0 && error_ == 0) {
    const long n = WriteSome(fd_, data, left);
    // An interrupted write wrote nothing, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes also counts as a failure, so the loop cannot spin, and errno 0
      // becomes EIO, so error_ is never 0 after a failure.
      error_ = n < 0 && errno != 0 ? errno : EIO;
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // The buffer is emptied even after a failure, so output that follows is dropped rather than
  // piling up.
  setp(buffer_, buffer_ + sizeof buffer_);
  return error_ == 0;
}

OutputBuffer::int_type OutputBuffer::overflow(int_type ch) {
  // Returning eof on failure makes the stream set badbit; on success ch goes into the emptied
  // buffer.
  if (!Drain()) return traits_type::eof();
  if (!traits_type::eq_int_type(ch, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int OutputBuffer::sync() { return Drain() ? 0 : -1; }

InputBuffer::InputBuffer(int fd) : fd_(fd) { setg(buffer_, buffer_, buffer_); }

InputBuffer::int_type InputBuffer::underflow() {
  for (;;) {
    const long n = ReadSome(fd_, buffer_, sizeof buffer_);
    if (n < 0 && errno == EINTR) continue;
    // Only the first error is kept; a read of 0 bytes is end of input and leaves error_ at 0.
    if (n < 0 && error_ == 0) error_ = errno != 0 ? errno : EIO;
    if (n <= 0) return traits_type::eof();
    // Only the n bytes read are exposed, so in_avail() falls to 0 once they are consumed.
    setg(buffer_, buffer_, buffer_ + n);
    return traits_type::to_int_type(buffer_[0]);
  }
}

void HoldClosedDescriptors() {
#ifndef _WIN32
  for (int fd = 0; fd <= 2; ++fd) {
    // Skips any descriptor that is open, or whose check failed for a reason other than EBADF.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open takes the lowest free descriptor, which is fd itself when every lower one is open;
    // otherwise dup2 moves it there.
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
#endif
}

}  // namespace drawlet::cli
