/*
 * Searches a drive table by letter, returning a pointer into the caller's vector that holds until
 * the vector changes, and lists the letters in table order.
 */
#include "dos/drive_mapping.h"

#include "dos/dos_rules.h"

namespace dos {

const DriveMapping* find_drive(const std::vector<DriveMapping>& drives, char letter) {
  letter = upper_ascii(letter);
  for (const DriveMapping& drive : drives) {
    if (drive.letter == letter) return &drive;
  }
  return nullptr;
}

std::string drive_letters(const std::vector<DriveMapping>& drives) {
  std::string letters;
  for (const DriveMapping& drive : drives) letters += drive.letter;
  return letters;
}

}  // namespace dos
