// Test fixture for the contract that every DOS services layer keeps alike:
// one suite of checks, run against each layer the build has (the host's own,
// and the in-memory one the other tests stand on). A layer comes with a view
// from outside it, for setting up and checking what a call left: for a host
// layer its two temporary folders, for the memory layer its own set-up and
// inspection calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "dos/dos_services.h"

namespace dos {

/// One drive of a layer seen from outside it. Paths are relative to the
/// drive's root, '/' separating, names taken exactly as written (no lookup
/// without case), as test_support::TempDrive takes them.
class OutsideDrive {
 public:
  virtual ~OutsideDrive() = default;
  /// Writes the bytes as the whole file, making missing folders on the way.
  virtual void write_file(std::string_view relative, std::string_view bytes) = 0;
  /// The bytes of the file of exactly this name, or nullopt.
  virtual std::optional<std::string> read_file(std::string_view relative) = 0;
  virtual void make_directory(std::string_view relative) = 0;
  /// True when an entry of exactly this name exists.
  virtual bool exists(std::string_view relative) = 0;
  /// The names in a folder ("" the root), in byte order.
  virtual std::vector<std::string> names(std::string_view relative = "") = 0;
  /// The modification time the entry keeps, seconds since 1970 UTC.
  virtual std::optional<int64_t> modification_time(std::string_view relative) = 0;
};

/// A layer with drives C: (current, at its root) and D:, empty, only the
/// given environment, its console captured.
class LayerUnderTest {
 public:
  virtual ~LayerUnderTest() = default;
  virtual DosServices& dos() = 0;
  /// 'C' or 'D'.
  virtual OutsideDrive& outside(char drive) = 0;
  /// The bytes that reached the console streams.
  virtual std::string console_output() = 0;
  virtual std::string console_error() = 0;
  /// How a '\n' written to the console reaches it: a host's console stream
  /// gets CR LF, as DOS writes it; the memory layer keeps the bytes as
  /// written, so that the other tests compare its console texts directly.
  virtual std::string_view console_line_end() const = 0;
};

struct LayerFactory {
  std::string name;  // "posix", "windows", "memory": the tests' last name part
  std::function<std::unique_ptr<LayerUnderTest>(std::map<std::string, std::string> environment)> make;
};

inline void PrintTo(const LayerFactory& factory, std::ostream* out) { *out << factory.name; }

/// For INSTANTIATE_TEST_SUITE_P: each test named after its layer.
inline std::string layer_name(const ::testing::TestParamInfo<LayerFactory>& info) { return info.param.name; }

class LayerContractTest : public ::testing::TestWithParam<LayerFactory> {
 protected:
  /// A fresh layer over empty drives; C: is current at its root.
  DosServices& make_dos(std::map<std::string, std::string> environment = {}) {
    layer_.reset();
    layer_ = GetParam().make(std::move(environment));
    return layer_->dos();
  }
  OutsideDrive& c() { return layer_->outside('C'); }
  OutsideDrive& d() { return layer_->outside('D'); }
  const std::string& layer() const { return GetParam().name; }
  LayerUnderTest& under_test() { return *layer_; }

 private:
  std::unique_ptr<LayerUnderTest> layer_;
};

/// The checks that need two names differing only in case side by side: only
/// for layers whose drives can hold such twins (not Windows, whose file
/// systems ignore case themselves).
class LayerCaseTwinsTest : public LayerContractTest {};

}  // namespace dos
