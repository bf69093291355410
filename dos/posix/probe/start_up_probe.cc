// A stand-in for the front end in the layer's own tests: installed as
// ZUV-ISH.EXE, it prints what the DOS start-up and the layer show it.
//   (no arguments)  argument 0 and the current directory, one per line;
//                   "?" for a current directory that cannot be read
//   japanese        a Japanese text on the console error stream
//   args ...        each argument after the DOS start-up, one per line
//   words ...       each argument as a program that matches wildcards
//                   itself sees it, one per line
//   write NAME      writes 5000 bytes of text into NAME and tells whether
//                   the layer saw the write fail (for a full disk)
#include <cstring>

#include "dos/code_page.h"
#include "dos/dos_services.h"

int main(int argc, char** argv) {
  std::unique_ptr<dos::DosServices> dos = dos::make_host_dos();
  std::vector<std::string> arguments = dos::start_up_arguments(*dos, argc, argv, true);
  if (argc > 1 && std::strcmp(argv[1], "japanese") == 0) {
    dos->console_error(dos::utf8_to_cp932("復元します\n"));
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "args") == 0) {
    for (size_t i = 2; i < arguments.size(); ++i) dos->console_output(arguments[i] + "\n");
    return 0;
  }
  if (argc > 1 && std::strcmp(argv[1], "words") == 0) {
    std::vector<std::string> words = dos::start_up_words(*dos, argc, argv);
    for (size_t i = 2; i < words.size(); ++i) dos->console_output(words[i] + "\n");
    return 0;
  }
  if (argc > 2 && std::strcmp(argv[1], "write") == 0) {
    std::unique_ptr<dos::File> file = dos->open(arguments[2], dos::Mode::kWriteText);
    if (!file) {
      dos->console_output("open failed: " + dos->last_error_text() + "\n");
      return 1;
    }
    bool written = file->write(std::string(5000, 'x'));
    bool closed = file->close();
    dos->console_output(written && closed ? std::string("written\n")
                                          : "write failed: " + dos->last_error_text() + "\n");
    return written && closed ? 0 : 1;
  }
  dos->console_output(arguments[0] + "\n");
  dos->console_output(dos->current_directory().value_or("?") + "\n");
  return 0;
}
