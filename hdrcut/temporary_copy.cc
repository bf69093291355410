/*
 * Finds a free numbered name, creates the copy there and removes it on destruction unless it was
 * kept; the caller creates, writes, finishes, renames and then calls keep.
 */
#include "hdrcut/temporary_copy.h"

#include <array>
#include <cerrno>

#include "dos/temporary_names.h"

namespace hdrcut {
namespace {

constexpr char kTemporaryStem[] = "HDRC";
constexpr int kTemporaryNumbers = 10000;

std::string temporary_name(std::string_view folder, int number) {
  std::array<char, 5> digits{};
  for (int i = 3, n = number; i >= 0; --i, n /= 10) digits[static_cast<size_t>(i)] = static_cast<char>('0' + n % 10);
  return std::string(folder) + kTemporaryStem + std::string(digits.data(), 4) + ".TMP";
}

}  // namespace

TemporaryCopy::~TemporaryCopy() {
  if (file_) file_->close();
  if (!name_.empty() && !kept_) {
    // Removed before it is forgotten, so an interrupt between the two still finds the name
    // registered.
    dos_.remove(name_);
    dos_.forget_on_interrupt(name_);
  }
}

bool TemporaryCopy::create(std::string_view folder) {
  for (int number = 0; number < kTemporaryNumbers; ++number) {
    name_ = temporary_name(folder, number);
    // Made and registered in one step; a name another run holds is
    // never registered, so never removed for this one.
    file_ = dos_.create_removed_on_interrupt(name_, dos::Mode::kCreateNewBinary);
    if (file_) return true;
    if (!dos::temporary_name_is_held(dos_, name_)) break;
  }
  // The destructor removes what name_ holds, so a name this object did not create is moved out,
  // for the report only.
  std::string tried = std::move(name_);
  name_.clear();
  failed_name_ = std::move(tried);
  return false;
}

bool TemporaryCopy::finish() {
  const bool finished = file_->close_on_disk();
  // Destroying the file may change errno, which the caller still needs.
  const int reason = errno;
  file_.reset();
  errno = reason;
  return finished;
}

void TemporaryCopy::keep() {
  kept_ = true;
  dos_.forget_on_interrupt(name_);
}

}  // namespace hdrcut
