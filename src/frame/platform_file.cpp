// The part of the file layer that is the same on every system.
#include "frame/platform_file.h"

namespace korvel::platform {

const char* kind_name(FileKind kind) {
  switch (kind) {
    case FileKind::missing: return "missing";
    case FileKind::regular: return "a regular file";
    case FileKind::directory: return "a directory";
    case FileKind::fifo: return "a FIFO";
    case FileKind::device: return "a device";
    case FileKind::link: return "a symbolic link";
    case FileKind::other: break;
  }
  return "not a regular file";
}

}  // namespace korvel::platform
