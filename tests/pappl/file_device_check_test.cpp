// File devices may write only below their directory.
#include "file_device_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "temp_home.h"

namespace {

// The directory itself and files not yet created below it pass, as do URIs of other schemes. A
// shared text prefix is not enough: "out-other" begins like "out" but lies beside it.
TEST(FileDeviceCheck, OnlyPathsBelowTheDirectoryPass) {
  qdtest::TempDir dir;
  const std::string out = dir.File("out");
  std::filesystem::create_directories(out + "/jobs");
  // The link makes out/etc/passwd look as if it were below the directory while it leads to /etc,
  // so comparing the text alone would accept it.
  ASSERT_EQ(::symlink("/etc", (out + "/etc").c_str()), 0);
  const struct {
    std::string uri;
    bool allowed;
  } cases[] = {
      {"file://" + out, true},
      {"file://" + out + "/jobs", true},
      {"file://" + out + "/jobs/new.prn?ext=prn", true},
      {"file:" + out + "/x.prn", true},
      {"socket://printer.local:9100", true},
      {"usb://Maker/Model?serial=1", true},
      {"file://" + dir.path(), false},
      {"file://" + out + "-other", false},
      {"file://" + out + "/../x.prn", false},
      {"file://" + out + "/etc/passwd", false},  // out through a symbolic link
      {"file://host" + out, false},
      {"file://" + out + "/%2e%2e/x", false},
      {"file://", false},
  };
  for (const auto& c : cases) EXPECT_EQ(qdpappl::FileDeviceAllowed(c.uri, out), c.allowed) << c.uri;
  // With an empty directory even a path that passed above is refused.
  EXPECT_FALSE(qdpappl::FileDeviceAllowed("file://" + out, ""));
}

}  // namespace
