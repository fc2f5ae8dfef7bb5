// Opening the page in the user's browser. The address is not handed over on a command line
// (every user of the machine can read those): a private file that sends the browser on to
// the address is opened instead, with xdg-open, when there is a desktop to show it.
#pragma once

#include <string>

namespace settings_web {

class BrowserLaunch {
 public:
  BrowserLaunch() = default;
  ~BrowserLaunch();  // removes the file
  BrowserLaunch(const BrowserLaunch&) = delete;
  BrowserLaunch& operator=(const BrowserLaunch&) = delete;

  // False with the reason when no browser was started (no desktop, no xdg-open, the file
  // could not be written); nothing else happens then.
  bool Open(const std::string& address, std::string* why);

 private:
  std::string directory_;
  std::string file_;
};

}  // namespace settings_web
