// A platform home of one's own for the life of a process: a fresh directory under $TMPDIR
// (else /tmp) that $QD5293_HOME names while the object lives, removed with everything in it
// afterwards. The CUPS filter keeps its printer there, and the PPD generator its scratch.
#pragma once

#include <string>

namespace qdcups {

class PrivateHome {
 public:
  // Throws qd5293::CommandError when the directory cannot be made.
  PrivateHome();
  ~PrivateHome();
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// $TMPDIR when it names a directory, else /tmp.
std::string TemporaryDirectory();

}  // namespace qdcups
