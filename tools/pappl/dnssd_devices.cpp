#include "dnssd_devices.h"

#include <avahi-client/client.h>
#include <avahi-common/simple-watch.h>
#include <pappl/pappl.h>

namespace qdpappl {
namespace {

bool RefuseOpen(pappl_device_t* device, const char* uri, const char*) {
  papplDeviceError(device, "Cannot open '%s': DNS-SD is off (no Avahi daemon answered when the "
                   "printer application started).", uri);
  return false;
}

void CloseNothing(pappl_device_t*) {}

ssize_t ReadNothing(pappl_device_t*, void*, size_t) { return -1; }

ssize_t WriteNothing(pappl_device_t*, const void*, size_t) { return -1; }

}  // namespace

bool DnssdDaemonAnswers() {
  AvahiSimplePoll* poll = avahi_simple_poll_new();
  if (poll == nullptr) return false;
  int error = 0;
  AvahiClient* client = avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0),
                                         nullptr, nullptr, &error);
  const bool answers = client != nullptr;
  if (client != nullptr) avahi_client_free(client);
  avahi_simple_poll_free(poll);
  return answers;
}

void DisableDnssdDevices() {
  // PAPPL registers its own schemes when it first looks one up; a scheme added before that
  // would stand alone.
  papplDeviceIsSupported("dnssd://printer._ipp._tcp.local./");
  papplDeviceAddScheme("dnssd", PAPPL_DEVTYPE_DNS_SD, nullptr, RefuseOpen, CloseNothing,
                       ReadNothing, WriteNothing, nullptr, nullptr);
}

}  // namespace qdpappl
