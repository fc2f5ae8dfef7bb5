/*
 * Tests whether Avahi can be used and replaces its browser constructor with one that tolerates a
 * missing client.
 */
#include "dnssd_devices.h"

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>
#include <avahi-common/simple-watch.h>
#include <dlfcn.h>

namespace qdpappl {

// Without the AVAHI_CLIENT_NO_FAIL flag, creating a client fails when no daemon runs, so a client
// is the answer. It is freed before the poll it uses.
bool DnssdDaemonAnswers() {
  AvahiSimplePoll* poll = avahi_simple_poll_new();
  if (poll == nullptr) return false;
  int error = 0;
  AvahiClient* client =
      avahi_client_new(avahi_simple_poll_get(poll), AvahiClientFlags(0), nullptr, nullptr, &error);
  const bool answers = client != nullptr;
  if (client != nullptr) avahi_client_free(client);
  avahi_simple_poll_free(poll);
  return answers;
}

}  // namespace qdpappl

// C linkage gives it the very symbol name that PAPPL calls.
extern "C" AvahiServiceBrowser* avahi_service_browser_new(
    AvahiClient* client, AvahiIfIndex interface, AvahiProtocol protocol, const char* type,
    const char* domain, AvahiLookupFlags flags, AvahiServiceBrowserCallback callback,
    void* userdata) {
  if (client == nullptr) return nullptr;
  using Create =
      AvahiServiceBrowser* (*)(AvahiClient*, AvahiIfIndex, AvahiProtocol, const char*, const char*,
                               AvahiLookupFlags, AvahiServiceBrowserCallback, void*);
  // RTLD_NEXT skips this definition and finds Avahi's; a plain lookup could return this function
  // and recurse forever.
  static const auto avahiCreate =
      reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "avahi_service_browser_new"));
  return avahiCreate != nullptr
             ? avahiCreate(client, interface, protocol, type, domain, flags, callback, userdata)
             : nullptr;
}
