// The file extension of a posting volume: ".I01" to ".I99", then ".ia0" to
// ".io9" and ".ip0" for volumes 100 to 250.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace frontend {

inline constexpr int16_t kLastVolumeWithExtension = 250;

/// The extension with its dot for volume n; nullopt outside 1 to 250, where
/// the scheme has no name.
std::optional<std::string> volume_extension(int16_t n);

}  // namespace frontend
