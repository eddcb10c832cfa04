// Exceptions of the run-time library. Messages are Windows-1252 byte strings.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace rtl {

// The root of every exception the system raises on purpose. It carries one message.
class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}

  const std::string& Message() const noexcept { return message_; }
  // The class name shown by the last-resort handler ("EInOutError", ...).
  virtual std::string_view ClassName() const noexcept { return "Exception"; }
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// The silent exception: the application's default display does not show it.
class EAbort : public Exception {
 public:
  using Exception::Exception;
  std::string_view ClassName() const noexcept override { return "EAbort"; }
};

// A failed checked I/O operation. Carries the I/O result that caused it.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int error_code);

  int ErrorCode() const noexcept { return error_code_; }
  std::string_view ClassName() const noexcept override { return "EInOutError"; }

 private:
  int error_code_;
};

// The message of an EInOutError for an I/O result: a fixed text for the
// well-known codes, "I/O-Fehler <code>" for every other one.
std::string InOutErrorMessage(int error_code);

}  // namespace rtl
