/*
 * Adapts a PAPPL device to the JobOutput interface, passing each block straight on and keeping the
 * text of a failed write for LastError.
 */
#include "device_output.h"

#include <string>

namespace qdpappl {
namespace {

class DeviceOutput : public platform::JobOutput {
 public:
  explicit DeviceOutput(pappl_device_t* device) : device_(device) {}

  bool Write(const void* data, size_t bytes) override {
    const auto* at = static_cast<const char*>(data);
    // The device may take less than it is offered: if 600 of 1000 bytes go, the next turn offers
    // 400. Zero counts as a refusal, or the loop might not end.
    while (bytes > 0) {
      const ssize_t written = papplDeviceWrite(device_, at, bytes);
      if (written <= 0) {
        error_ = "the printer's device refused the printer data";
        return false;
      }
      at += written;
      bytes -= static_cast<size_t>(written);
    }
    return true;
  }

  bool Finish(std::string*) override {
    // The flush returns no status, so failures show up through Write alone.
    papplDeviceFlush(device_);
    return true;
  }

  // What the device has taken cannot be called back; the job's state tells it failed.
  void Discard() override {}

  std::string LastError() const override { return error_; }

 private:
  pappl_device_t* device_;
  std::string error_;
};

}  // namespace

std::unique_ptr<platform::JobOutput> DeviceJobOutput(pappl_device_t* device) {
  return std::make_unique<DeviceOutput>(device);
}

}  // namespace qdpappl
